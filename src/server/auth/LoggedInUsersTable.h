#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "io/Guid.h"
#include "networking/payloads/UserExtension.h"

namespace Zelmor::Server {

// Which connection each logged-in account is bound to: account UUID -> the connection's user
// extension. Other roles read it from any thread, so every operation holds the lock for one map
// operation only, and nothing is called under it; readers get the extensions, never the map.
class LoggedInUsersTable {
 public:
  using Entry = std::shared_ptr<Networking::IUserExtension>;

  enum class RemoveResult {
    Removed,
    // No entry for the account.
    Missing,
    // The entry names another connection's extension (a later log-in): it stays.
    HeldByAnother,
  };

  bool TryGet(const IO::Guid& p_uuid, Entry& o_entry) const;
  // Adds or replaces the account's entry.
  void Set(const IO::Guid& p_uuid, Entry p_entry);
  // Removes the entry only while it still holds this extension.
  RemoveResult RemoveIfHeldBy(const IO::Guid& p_uuid, const Networking::IUserExtension* p_extension);
  std::size_t Count() const;
  // The extensions, copied under the lock.
  std::vector<Entry> Snapshot() const;

 private:
  mutable std::mutex _loggedUsersLocker;
  std::map<IO::Guid, Entry> m_loggedInUsers;
};

}  // namespace Zelmor::Server
