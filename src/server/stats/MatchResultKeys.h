#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>

#include "io/Guid.h"
#include "platform/engine/Clock.h"

namespace Zelmor::Server {

// The match results already taken into account, so that one match counts once for a pair of
// players: keyed by the online match id and the two accounts in either order. Keys are kept for a
// limited time and up to a limited number, the oldest dropped first. Main thread only.
class MatchResultKeys {
 public:
  static constexpr std::chrono::hours k_defaultLifetime{24};
  static constexpr std::size_t k_defaultCapacity = 100000;

  // The clock is not owned; the process's steady clock when none is given.
  explicit MatchResultKeys(const Engine::IClock* p_clock = nullptr,
                           Engine::IClock::Duration p_lifetime = k_defaultLifetime,
                           std::size_t p_capacity = k_defaultCapacity);

  // True the first time the key is seen (it is kept from then on), false while it is kept.
  bool TryClaim(const std::string& p_matchId, const IO::Guid& p_playerA, const IO::Guid& p_playerB);
  std::size_t Count() const { return m_order.size(); }
  void SetClock(const Engine::IClock* p_clock);

 private:
  struct Entry {
    Engine::IClock::Duration claimedAt;
    std::string key;
  };
  void DropExpired(Engine::IClock::Duration p_now);

  const Engine::IClock* m_clock;
  Engine::IClock::Duration m_lifetime;
  std::size_t m_capacity;
  std::deque<Entry> m_order;
  std::unordered_set<std::string> m_keys;
};

}  // namespace Zelmor::Server
