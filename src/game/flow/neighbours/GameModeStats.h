#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvo {

class ObelonElement;

// One player's counters of one game mode, as the profile screen shows them.
class GameModeStats {
 public:
  // A monument and how often it was built.
  class ObelonsBuilt {
   public:
    ObelonsBuilt(const ObelonElement* p_obelon, std::int32_t p_count) : m_obelon(p_obelon), m_builtCount(p_count) {}
    const ObelonElement* Obelon() const { return m_obelon; }
    std::int32_t BuiltCount() const { return m_builtCount; }

   private:
    const ObelonElement* m_obelon = nullptr;
    std::int32_t m_builtCount = 0;
  };

  GameModeStats() = default;
  // Ties; won by civil, military, science, surrender; high score; lost by civil, military, science,
  // surrender.
  GameModeStats(std::int32_t p_gamesTie, std::int32_t p_wonByCivil, std::int32_t p_wonByMilitary,
                std::int32_t p_wonByScience, std::int32_t p_wonBySurrendered, std::int32_t p_highScore,
                std::int32_t p_lostByCivil, std::int32_t p_lostByMilitary, std::int32_t p_lostByScience,
                std::int32_t p_lostBySurrendered);

  // Test data: each counter drawn uniformly from its own range.
  static GameModeStats RandomStats();

  std::int32_t GamesTie() const { return m_gamesTie; }
  void GamesTie(std::int32_t p_value) { m_gamesTie = p_value; }
  std::int32_t WonByCivil() const { return m_wonByCivil; }
  void WonByCivil(std::int32_t p_value) { m_wonByCivil = p_value; }
  std::int32_t WonByMilitary() const { return m_wonByMilitary; }
  void WonByMilitary(std::int32_t p_value) { m_wonByMilitary = p_value; }
  std::int32_t WonByScience() const { return m_wonByScience; }
  void WonByScience(std::int32_t p_value) { m_wonByScience = p_value; }
  std::int32_t WonBySurrendered() const { return m_wonBySurrendered; }
  void WonBySurrendered(std::int32_t p_value) { m_wonBySurrendered = p_value; }
  std::int32_t HighScore() const { return m_highScore; }
  void HighScore(std::int32_t p_value) { m_highScore = p_value; }
  std::int32_t LostByCivil() const { return m_lostByCivil; }
  void LostByCivil(std::int32_t p_value) { m_lostByCivil = p_value; }
  std::int32_t LostByMilitary() const { return m_lostByMilitary; }
  void LostByMilitary(std::int32_t p_value) { m_lostByMilitary = p_value; }
  std::int32_t LostByScience() const { return m_lostByScience; }
  void LostByScience(std::int32_t p_value) { m_lostByScience = p_value; }
  std::int32_t LostBySurrendered() const { return m_lostBySurrendered; }
  void LostBySurrendered(std::int32_t p_value) { m_lostBySurrendered = p_value; }

  std::int32_t GamesWon() const;
  std::int32_t GamesLost() const;
  std::int32_t GamesCount() const;

  const std::vector<ObelonsBuilt>& ObelonsBuiltList() const { return m_obelonsBuilt; }
  // A missing monument is ignored.
  void AddObelonsBuiltCount(const ObelonElement* p_obelon, std::int32_t p_count);

  // Three sections (ties, victories, defeats), one line per counter.
  std::string ToString() const;

  friend bool operator==(const GameModeStats& p_a, const GameModeStats& p_b) {
    return p_a.m_gamesTie == p_b.m_gamesTie && p_a.m_wonByCivil == p_b.m_wonByCivil &&
           p_a.m_wonByMilitary == p_b.m_wonByMilitary && p_a.m_wonByScience == p_b.m_wonByScience &&
           p_a.m_wonBySurrendered == p_b.m_wonBySurrendered && p_a.m_highScore == p_b.m_highScore &&
           p_a.m_lostByCivil == p_b.m_lostByCivil && p_a.m_lostByMilitary == p_b.m_lostByMilitary &&
           p_a.m_lostByScience == p_b.m_lostByScience && p_a.m_lostBySurrendered == p_b.m_lostBySurrendered;
  }

 private:
  std::int32_t m_gamesTie = 0;
  std::int32_t m_wonByCivil = 0;
  std::int32_t m_wonByMilitary = 0;
  std::int32_t m_wonByScience = 0;
  std::int32_t m_wonBySurrendered = 0;
  std::int32_t m_highScore = 0;
  std::int32_t m_lostByCivil = 0;
  std::int32_t m_lostByMilitary = 0;
  std::int32_t m_lostByScience = 0;
  std::int32_t m_lostBySurrendered = 0;
  std::vector<ObelonsBuilt> m_obelonsBuilt;
};

// One row of a statistics chart.
class StatData {
 public:
  struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
  };

  StatData(std::int32_t p_value, std::string p_labelID, Rgba p_color)
      : m_value(p_value), m_labelID(std::move(p_labelID)), m_color(p_color) {}

  // Test data: a value in 1..499, the label "Foo", an opaque colour of random red, green and blue.
  static StatData CreateRandom();

  std::int32_t Value() const { return m_value; }
  const std::string& Label() const { return m_labelID; }
  const Rgba& Color() const { return m_color; }

 private:
  std::int32_t m_value = 0;
  std::string m_labelID;
  Rgba m_color;
};

}  // namespace Tarvo
