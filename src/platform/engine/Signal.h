#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zelmor::Engine {

// Engine notification list. Add returns an id that Remove takes. Invoke calls a snapshot of the
// listeners in the order they were added, so a listener may add or remove listeners while called;
// one removed during the call is not called afterwards.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  std::int64_t Add(Listener p_listener) {
    auto entry = std::make_shared<Entry>(Entry{++m_nextId, std::move(p_listener), true});
    m_entries.push_back(entry);
    return entry->id;
  }

  bool Remove(std::int64_t p_id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if ((*it)->id == p_id) {
        (*it)->live = false;
        m_entries.erase(it);
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... p_args) const {
    auto snapshot = m_entries;
    for (const auto& e : snapshot)
      if (e->live) e->listener(p_args...);
  }

  std::size_t Count() const { return m_entries.size(); }
  void Clear() {
    for (auto& e : m_entries) e->live = false;
    m_entries.clear();
  }

 private:
  struct Entry {
    std::int64_t id;
    Listener listener;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  std::int64_t m_nextId = 0;
};

}  // namespace Zelmor::Engine
