#pragma once

#include <cstdint>

namespace Tarvo {

// The Elo calculator of rated matches. Each side's K factor falls linearly with its own number of
// rated games, from MaxKFactor with none to MinKFactor at MatchPlayedCapForMinKFactor games and
// beyond, so the two changes of one match need not cancel out. The arithmetic is single precision
// where noted, and every change is truncated toward zero.
class EloSystem {
 public:
  // Always seen from the player's side.
  enum class GameOutcome : std::int32_t { Loss = 0, Win = 1, Tie = 2 };

  static constexpr std::int32_t k_defaultMinKFactor = 10;
  static constexpr std::int32_t k_defaultMaxKFactor = 40;
  static constexpr std::int32_t k_defaultMatchPlayedCapForMinKFactor = 400;

  std::int32_t MinKFactor() const { return m_minKFactor; }
  void SetMinKFactor(std::int32_t p_value) { m_minKFactor = p_value; }
  std::int32_t MaxKFactor() const { return m_maxKFactor; }
  void SetMaxKFactor(std::int32_t p_value) { m_maxKFactor = p_value; }
  std::int32_t MatchPlayedCapForMinKFactor() const { return m_matchPlayedCapForMinKFactor; }
  // A cap of 0 or less leaves the K factor of a player without games undefined (0 / 0): refused with
  // std::invalid_argument.
  void SetMatchPlayedCapForMinKFactor(std::int32_t p_value);

  // The player's expected score, E = 1 / (10^(d / 400) + 1) with d = opponent - player, computed in
  // single precision.
  double WinProbability(std::int32_t p_playerRating, std::int32_t p_opponentRating) const;
  // 1 for a win, 0.5 for a tie, 0 for a loss; the inverted value is the opponent's.
  static float OutcomeValue(GameOutcome p_outcome);
  static float InvertedOutcomeValue(GameOutcome p_outcome);

  // One side's rating change for the outcome value p_outcomeValue, with the K factor it used.
  std::int32_t DeltaELO(std::int32_t p_playerRating, std::int32_t p_opponentRating, std::int32_t p_playedGames,
                        float p_outcomeValue, std::int32_t& o_kFactor) const;
  // Both new ratings, each change computed from the ratings before the match.
  void CalculateELO(std::int32_t& p_playerRating, std::int32_t& p_opponentRating, std::int32_t p_playerGames,
                    std::int32_t p_opponentGames, GameOutcome p_outcome) const;
  // The same, also reporting each side's K factor.
  void CalculateELO(std::int32_t& p_playerRating, std::int32_t& p_opponentRating, std::int32_t p_playerGames,
                    std::int32_t p_opponentGames, GameOutcome p_outcome, std::int32_t& o_playerKFactor,
                    std::int32_t& o_opponentKFactor) const;
  // The earlier zero-sum form: one change, computed in double precision with one K for both sides.
  [[deprecated("use CalculateELO")]] static void CalculateELO_Legacy(std::int32_t& p_playerRating,
                                                                     std::int32_t& p_opponentRating,
                                                                     GameOutcome p_outcome, std::int32_t p_kFactor);

 private:
  std::int32_t m_minKFactor = k_defaultMinKFactor;
  std::int32_t m_maxKFactor = k_defaultMaxKFactor;
  std::int32_t m_matchPlayedCapForMinKFactor = k_defaultMatchPlayedCapForMinKFactor;
};

}  // namespace Tarvo
