#pragma once

#include <map>
#include <memory>
#include <vector>

#include "server/tarvo/ITarvoUsersDatabase.h"

namespace Tarvo {

class TarvoUserNoDB : public TarvoUserData {
 public:
  using TarvoUserData::TarvoUserData;
};

// The in-memory game-user store: records in creation order, never persisted. A second record for a
// GUID is appended as asked; look-ups see the first.
class NoDBTarvoUsersDatabase : public ITarvoUsersDatabase {
 public:
  void InitializeDatabase() override {}
  using ITarvoUsersDatabase::CreateUserData;
  using ITarvoUsersDatabase::GetUserData;

  void CreateUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) override;
  void GetUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) override;
  void SetUserAvatar(const Zelmor::IO::Guid& p_uuid, std::int32_t p_avatar, ErrorCallback p_callback) override;
  void GetUserElo(const Zelmor::IO::Guid& p_uuid, EloCallback p_callback) override;
  void SetUserElo(const Zelmor::IO::Guid& p_uuid, const EloMap& p_elo, ErrorCallback p_callback) override;

  // Tests and tools: the stored record itself (not a copy), or none.
  TarvoUserNoDB* Find(const Zelmor::IO::Guid& p_uuid);
  std::size_t Count() const { return m_users.size(); }

 private:
  std::vector<TarvoUserNoDB> m_users;
  // The position of each user's first record in the list.
  std::map<Zelmor::IO::Guid, std::size_t> m_first;
};

}  // namespace Tarvo
