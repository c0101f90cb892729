/*
 * Keeps the win, loss and tie counters of a game mode and derives totals and a text listing from
 * them. The totals are computed on each call from the single counters, so there is no stored sum
 * to keep in step when a setter changes one. The random factories fill the same types with test
 * data.
 */
#include "game/flow/neighbours/GameModeStats.h"

#include <fmt/format.h>

#include "platform/engine/Random.h"

namespace Tarvo {

using Zelmor::Engine::Random;

// Ten integers of one type follow each other, so the compiler cannot notice two swapped arguments;
// callers must keep the declared order. The list of monuments starts empty.
GameModeStats::GameModeStats(std::int32_t p_gamesTie, std::int32_t p_wonByCivil, std::int32_t p_wonByMilitary,
                             std::int32_t p_wonByScience, std::int32_t p_wonBySurrendered, std::int32_t p_highScore,
                             std::int32_t p_lostByCivil, std::int32_t p_lostByMilitary, std::int32_t p_lostByScience,
                             std::int32_t p_lostBySurrendered)
    : m_gamesTie(p_gamesTie),
      m_wonByCivil(p_wonByCivil),
      m_wonByMilitary(p_wonByMilitary),
      m_wonByScience(p_wonByScience),
      m_wonBySurrendered(p_wonBySurrendered),
      m_highScore(p_highScore),
      m_lostByCivil(p_lostByCivil),
      m_lostByMilitary(p_lostByMilitary),
      m_lostByScience(p_lostByScience),
      m_lostBySurrendered(p_lostBySurrendered) {}

GameModeStats GameModeStats::RandomStats() {
  // One draw per counter, in field order.
  const std::int32_t ties = Random::Range(0, 40);
  // The integer range leaves out its upper bound, so this gives 0 to 199. Separate statements fix
  // the order of the draws, which C++ would leave open for calls written as constructor arguments.
  const std::int32_t civil = Random::Range(0, 200);
  const std::int32_t military = Random::Range(0, 100);
  const std::int32_t science = Random::Range(0, 80);
  const std::int32_t surrendered = Random::Range(0, 50);
  const std::int32_t highScore = Random::Range(50, 110);
  const std::int32_t lostCivil = Random::Range(0, 200);
  const std::int32_t lostMilitary = Random::Range(0, 100);
  const std::int32_t lostScience = Random::Range(0, 80);
  const std::int32_t lostSurrendered = Random::Range(0, 50);
  return GameModeStats(ties, civil, military, science, surrendered, highScore, lostCivil, lostMilitary, lostScience,
                       lostSurrendered);
}

// Sums wrap like the 32-bit counters they add up instead of overflowing.
namespace {
// Adding as unsigned makes the wrap well defined, where signed overflow would not be: 2147483647
// and 1 give -2147483648.
std::int32_t Sum(std::initializer_list<std::int32_t> p_values) {
  std::uint32_t total = 0;
  for (const std::int32_t value : p_values) total += static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(total);
}
}  // namespace

std::int32_t GameModeStats::GamesWon() const {
  return Sum({m_wonByCivil, m_wonByMilitary, m_wonByScience, m_wonBySurrendered});
}
std::int32_t GameModeStats::GamesLost() const {
  return Sum({m_lostByCivil, m_lostByMilitary, m_lostByScience, m_lostBySurrendered});
}
// Adding sums that may already have wrapped gives the same result as adding the nine counters
// directly. The high score is not a number of games and stays out.
std::int32_t GameModeStats::GamesCount() const { return Sum({GamesWon(), GamesLost(), m_gamesTie}); }

void GameModeStats::AddObelonsBuiltCount(const ObelonElement* p_obelon, std::int32_t p_count) {
  if (p_obelon == nullptr) return;
  // Entries are appended without a search, so adding the same monument twice leaves two entries
  // rather than one with a summed count.
  m_obelonsBuilt.emplace_back(p_obelon, p_count);
}

// Prints the stored counters only; the derived totals and the monuments do not appear.
std::string GameModeStats::ToString() const {
  std::string text = "--- Ties ---\n";
  text += fmt::format("   Tie : {0}\n", m_gamesTie);
  text += "--- Victories ---\n";
  text += fmt::format("   Civil : {0}\n", m_wonByCivil);
  text += fmt::format("   Military : {0}\n", m_wonByMilitary);
  text += fmt::format("   Science : {0}\n", m_wonByScience);
  text += fmt::format("   Surrendered : {0}\n", m_wonBySurrendered);
  text += fmt::format("   HighScore : {0}\n", m_highScore);
  text += "--- Defeats ---\n";
  text += fmt::format("   Civil : {0}\n", m_lostByCivil);
  text += fmt::format("   Military : {0}\n", m_lostByMilitary);
  text += fmt::format("   Science : {0}\n", m_lostByScience);
  text += fmt::format("   Surrendered : {0}\n", m_lostBySurrendered);
  return text;
}

StatData StatData::CreateRandom() {
  const std::int32_t value = Random::Range(1, 500);
  Rgba color;
  color.r = Random::Range(0.0f, 1.0f);
  color.g = Random::Range(0.0f, 1.0f);
  color.b = Random::Range(0.0f, 1.0f);
  color.a = 1.0f;
  return StatData(value, "Foo", color);
}

}  // namespace Tarvo
