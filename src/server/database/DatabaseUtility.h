#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// The process-wide registry of role stores, keyed by the store's concrete class: every role registers
// the store it opened and finds it again by its store interface.
class DatabaseUtility {
 public:
  struct DatabaseTypes {
    static constexpr const char* NoDB = "nodb";
    static constexpr const char* Mongo = "mongo";
    static constexpr const char* SQlite = "sqlite";
  };

  DatabaseUtility() = delete;

  // Registers the store under its concrete class, then calls its InitializeDatabase. A second store of
  // the same class raises std::logic_error "A data provider already exists : {class}"; a null store
  // std::invalid_argument.
  static void AddDataProvider(const std::shared_ptr<IDatabaseProvider>& p_store);

  // The store registered under exactly T; otherwise the first registered store that is a T; otherwise
  // none.
  template <class T>
  static std::shared_ptr<T> DataProvider() {
    const std::vector<Entry> stores = Snapshot();
    for (const auto& [type, store] : stores)
      if (type == std::type_index(typeid(T))) return std::dynamic_pointer_cast<T>(store);
    for (const auto& [type, store] : stores)
      if (auto found = std::dynamic_pointer_cast<T>(store)) return found;
    return nullptr;
  }

  // Forgets every store (tests: one registry per process otherwise).
  static void Reset();

 private:
  using Entry = std::pair<std::type_index, std::shared_ptr<IDatabaseProvider>>;
  static std::vector<Entry> Snapshot();
};

}  // namespace Zelmor::Server

namespace Zelmor::Server {

// A role's store as its getter keeps it: looked up on first use and kept once found; while none is
// registered every use asks again (and the role logs its missing-store line).
template <class I>
class KeptStore {
 public:
  template <class OnMissing>
  std::shared_ptr<I> Get(OnMissing&& p_onMissing) {
    if (!m_store) m_store = DatabaseUtility::DataProvider<I>();
    if (!m_store) p_onMissing();
    return m_store;
  }

 private:
  std::shared_ptr<I> m_store;
};

}  // namespace Zelmor::Server
