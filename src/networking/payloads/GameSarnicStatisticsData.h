/*
 * Describes one finished game as a read-only interface and stores it in a plain class that adds
 * one setter for each value. Code handed the interface can read a record but has no way to change
 * it; code that builds one needs the concrete class. The setters may be called in any order, and
 * SarnicGameValues::CopyInto calls them all but the timestamp's. Values are kept as given: no
 * range is checked, and none is compared with another, such as the position with the player count.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Zelmor::Networking {

// One player's record of one finished family game, as the family statistics role and store take it.
class IGameSarnicStatisticsData {
 public:
  // Virtual so that a record owned through a pointer to the interface is destroyed as its real
  // type, which frees the texts of the derived class.
  virtual ~IGameSarnicStatisticsData() = default;

  // Expansions is a bit set; GameMode 0 quick match, 1 local, 3 custom; Position 1 for the first;
  // ScoreMilitaire and ScoreTresor may be negative; Timestamp in milliseconds since 1970-01-01 UTC.
  virtual const std::optional<std::string>& ClientVersion() const = 0;
  // Absent and empty are different answers here: a caller must test the optional before it uses
  // the text.
  virtual const std::optional<std::string>& GameID() const = 0;
  // Several bits can be set at once, so test a single one with a mask: the value 5 holds the bits
  // 1 and 4, and comparing it with 4 would miss the second.
  virtual std::int32_t Expansions() const = 0;
  // A plain number and not an enum, so a reader has to cope with values outside the listed ones.
  virtual std::int32_t GameMode() const = 0;
  virtual std::int32_t PlayerCount() const = 0;
  // Counted from 1, so it needs 1 taken off before it can serve as an index.
  virtual std::int32_t Position() const = 0;
  virtual std::int32_t Obelon() const = 0;
  virtual const std::optional<std::string>& ObelonFace() const = 0;
  // The sign has to survive wherever this score is stored or summed, so an unsigned type will not
  // do; the same holds for ScoreTresor.
  virtual std::int32_t ScoreMilitaire() const = 0;
  virtual std::int32_t ScoreTresor() const = 0;
  virtual std::int32_t ScoreObelon() const = 0;
  virtual std::int32_t ScoreCivil() const = 0;
  virtual std::int32_t ScoreCommerce() const = 0;
  virtual std::int32_t ScoreGuildes() const = 0;
  virtual std::int32_t ScoreScientifique() const = 0;
  virtual std::int32_t ScoreQuorvel() const = 0;
  virtual std::int32_t ScoreDremma() const = 0;
  virtual std::int32_t ObelonStepBuilt() const = 0;
  virtual std::int32_t Shields() const = 0;
  virtual std::int32_t DefeatToken() const = 0;
  virtual std::int32_t WarToken1() const = 0;
  virtual std::int32_t WarToken3() const = 0;
  virtual std::int32_t WarToken5() const = 0;
  virtual std::int32_t Gold() const = 0;
  virtual std::int32_t Debts() const = 0;
  // An int32 of milliseconds would overflow after about 24.8 days (2,147,483,647 / 86,400,000),
  // while a double keeps whole milliseconds exact up to 2^53.
  virtual double Timestamp() const = 0;
};

// Plain implementation: a new one holds absent texts and zeros.
class GameSarnicStatisticsData : public IGameSarnicStatisticsData {
 public:
  // Hands out a reference to the field and no copy: it is valid only while the record lives, and a
  // later SetClientVersion changes the text seen through it. GameID and ObelonFace behave the same
  // way.
  const std::optional<std::string>& ClientVersion() const override { return m_clientVersion; }
  const std::optional<std::string>& GameID() const override { return m_gameID; }
  std::int32_t Expansions() const override { return m_expansions; }
  std::int32_t GameMode() const override { return m_gameMode; }
  std::int32_t PlayerCount() const override { return m_playerCount; }
  std::int32_t Position() const override { return m_position; }
  std::int32_t Obelon() const override { return m_obelon; }
  const std::optional<std::string>& ObelonFace() const override { return m_obelonFace; }
  std::int32_t ScoreMilitaire() const override { return m_scoreMilitaire; }
  std::int32_t ScoreTresor() const override { return m_scoreTresor; }
  std::int32_t ScoreObelon() const override { return m_scoreObelon; }
  std::int32_t ScoreCivil() const override { return m_scoreCivil; }
  std::int32_t ScoreCommerce() const override { return m_scoreCommerce; }
  std::int32_t ScoreGuildes() const override { return m_scoreGuildes; }
  std::int32_t ScoreScientifique() const override { return m_scoreScientifique; }
  std::int32_t ScoreQuorvel() const override { return m_scoreQuorvel; }
  std::int32_t ScoreDremma() const override { return m_scoreDremma; }
  std::int32_t ObelonStepBuilt() const override { return m_obelonStepBuilt; }
  std::int32_t Shields() const override { return m_shields; }
  std::int32_t DefeatToken() const override { return m_defeatToken; }
  std::int32_t WarToken1() const override { return m_warToken1; }
  std::int32_t WarToken3() const override { return m_warToken3; }
  std::int32_t WarToken5() const override { return m_warToken5; }
  std::int32_t Gold() const override { return m_gold; }
  std::int32_t Debts() const override { return m_debts; }
  double Timestamp() const override { return m_timestamp; }

  // Taken by value and moved in, so a temporary costs no copy of the text. Passing std::nullopt
  // makes the text absent again.
  void SetClientVersion(std::optional<std::string> p_value) { m_clientVersion = std::move(p_value); }
  void SetGameID(std::optional<std::string> p_value) { m_gameID = std::move(p_value); }
  // Stores the whole bit set and replaces the former one; to add a bit, combine it with
  // Expansions() first.
  void SetExpansions(std::int32_t p_value) { m_expansions = p_value; }
  void SetGameMode(std::int32_t p_value) { m_gameMode = p_value; }
  void SetPlayerCount(std::int32_t p_value) { m_playerCount = p_value; }
  void SetPosition(std::int32_t p_value) { m_position = p_value; }
  void SetObelon(std::int32_t p_value) { m_obelon = p_value; }
  void SetObelonFace(std::optional<std::string> p_value) { m_obelonFace = std::move(p_value); }
  void SetScoreMilitaire(std::int32_t p_value) { m_scoreMilitaire = p_value; }
  void SetScoreTresor(std::int32_t p_value) { m_scoreTresor = p_value; }
  void SetScoreObelon(std::int32_t p_value) { m_scoreObelon = p_value; }
  void SetScoreCivil(std::int32_t p_value) { m_scoreCivil = p_value; }
  void SetScoreCommerce(std::int32_t p_value) { m_scoreCommerce = p_value; }
  void SetScoreGuildes(std::int32_t p_value) { m_scoreGuildes = p_value; }
  void SetScoreScientifique(std::int32_t p_value) { m_scoreScientifique = p_value; }
  void SetScoreQuorvel(std::int32_t p_value) { m_scoreQuorvel = p_value; }
  void SetScoreDremma(std::int32_t p_value) { m_scoreDremma = p_value; }
  void SetObelonStepBuilt(std::int32_t p_value) { m_obelonStepBuilt = p_value; }
  void SetShields(std::int32_t p_value) { m_shields = p_value; }
  void SetDefeatToken(std::int32_t p_value) { m_defeatToken = p_value; }
  void SetWarToken1(std::int32_t p_value) { m_warToken1 = p_value; }
  void SetWarToken3(std::int32_t p_value) { m_warToken3 = p_value; }
  void SetWarToken5(std::int32_t p_value) { m_warToken5 = p_value; }
  void SetGold(std::int32_t p_value) { m_gold = p_value; }
  void SetDebts(std::int32_t p_value) { m_debts = p_value; }
  // SarnicGameValues::CopyInto does not reach this one: a record filled that way keeps its earlier
  // timestamp until this is called.
  void SetTimestamp(double p_value) { m_timestamp = p_value; }

 private:
  std::optional<std::string> m_clientVersion;
  std::optional<std::string> m_gameID;
  // The class declares no constructor, so these initializers are what gives a new record its
  // zeros; a number added without one would start indeterminate.
  std::int32_t m_expansions = 0;
  std::int32_t m_gameMode = 0;
  std::int32_t m_playerCount = 0;
  // The starting 0 is no real place, since places count from 1: it shows that no position was set.
  std::int32_t m_position = 0;
  std::int32_t m_obelon = 0;
  // Absent until set. After SarnicGameValues::CopyInto it is present even when empty, because the
  // source there is a plain string.
  std::optional<std::string> m_obelonFace;
  std::int32_t m_scoreMilitaire = 0;
  std::int32_t m_scoreTresor = 0;
  std::int32_t m_scoreObelon = 0;
  std::int32_t m_scoreCivil = 0;
  std::int32_t m_scoreCommerce = 0;
  std::int32_t m_scoreGuildes = 0;
  std::int32_t m_scoreScientifique = 0;
  std::int32_t m_scoreQuorvel = 0;
  std::int32_t m_scoreDremma = 0;
  std::int32_t m_obelonStepBuilt = 0;
  std::int32_t m_shields = 0;
  std::int32_t m_defeatToken = 0;
  std::int32_t m_warToken1 = 0;
  std::int32_t m_warToken3 = 0;
  std::int32_t m_warToken5 = 0;
  std::int32_t m_gold = 0;
  std::int32_t m_debts = 0;
  // Left unset, it reads as the very start of 1970 and not as a missing time.
  double m_timestamp = 0.0;
};

}  // namespace Zelmor::Networking
