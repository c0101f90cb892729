#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "server/database/IDatabaseProvider.h"

namespace Tarvo {

// The result of every game-user store operation.
enum class TarvoUsersDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  UserNotFound = 3,
  NotImplemented = 4,
};

std::string ToString(TarvoUsersDatabaseError p_value);

// The per-user Elo values by key ("elo", "elomax", "elocount", "hiden").
using EloMap = Zelmor::IO::StringIntMap;

// One game user: the avatar shown, the avatars granted beyond the standard ones, the Elo map.
class ITarvoUserData {
 public:
  virtual ~ITarvoUserData() = default;

  virtual const Zelmor::IO::Guid& UUID() const = 0;
  virtual std::int32_t Avatar() const = 0;
  virtual void SetAvatar(std::int32_t p_value) = 0;
  virtual const std::vector<std::int32_t>& AvailableAvatars() const = 0;
  virtual const EloMap& Elo() const = 0;
  // Appends the id unless the list holds it already.
  virtual void AddAvailableAvatar(std::int32_t p_avatar) = 0;
  // Removes the first occurrence; true when there was one.
  virtual bool RemoveAvailableAvatar(std::int32_t p_avatar) = 0;
  virtual void SetEloValue(const std::string& p_key, std::int32_t p_value) = 0;
  // False and 0 when the key is absent.
  virtual bool TryGetEloValue(const std::string& p_key, std::int32_t& o_value) const = 0;
};

// The fields as plain values; a new record has avatar 0, no granted avatars and an empty Elo map.
class TarvoUserData : public ITarvoUserData {
 public:
  TarvoUserData() = default;
  explicit TarvoUserData(const Zelmor::IO::Guid& p_uuid) : m_uuid(p_uuid) {}

  const Zelmor::IO::Guid& UUID() const override { return m_uuid; }
  std::int32_t Avatar() const override { return m_avatar; }
  void SetAvatar(std::int32_t p_value) override { m_avatar = p_value; }
  const std::vector<std::int32_t>& AvailableAvatars() const override { return m_availableAvatars; }
  const EloMap& Elo() const override { return m_elo; }
  void AddAvailableAvatar(std::int32_t p_avatar) override;
  bool RemoveAvailableAvatar(std::int32_t p_avatar) override;
  void SetEloValue(const std::string& p_key, std::int32_t p_value) override { m_elo[p_key] = p_value; }
  bool TryGetEloValue(const std::string& p_key, std::int32_t& o_value) const override;

  // For the stores, which rebuild records from what they keep.
  void SetAvailableAvatars(std::vector<std::int32_t> p_value) { m_availableAvatars = std::move(p_value); }
  void SetElo(EloMap p_value) { m_elo = std::move(p_value); }

 private:
  Zelmor::IO::Guid m_uuid;
  std::int32_t m_avatar = 0;
  std::vector<std::int32_t> m_availableAvatars;
  EloMap m_elo;
};

// The game-user store. Main thread only. Each operation takes its callback last, may be given none,
// and calls it exactly once before it returns (unless an exception leaves the operation first).
// Records and maps handed out are the caller's own copies: nothing changes in the store until
// SetUserAvatar or SetUserElo is called.
class ITarvoUsersDatabase : public Zelmor::Server::IDatabaseProvider {
 public:
  using UserCallback = std::function<void(std::shared_ptr<ITarvoUserData>, TarvoUsersDatabaseError)>;
  using EloCallback = std::function<void(std::shared_ptr<EloMap>, TarvoUsersDatabaseError)>;
  using ErrorCallback = std::function<void(TarvoUsersDatabaseError)>;

  // A new record for the GUID; the record is reported whatever the result.
  virtual void CreateUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) = 0;
  TarvoUsersDatabaseError CreateUserData(const Zelmor::IO::Guid& p_uuid, std::shared_ptr<ITarvoUserData>& o_record);
  // UserNotFound (and none) when there is no record.
  virtual void GetUserData(const Zelmor::IO::Guid& p_uuid, UserCallback p_callback) = 0;
  TarvoUsersDatabaseError GetUserData(const Zelmor::IO::Guid& p_uuid, std::shared_ptr<ITarvoUserData>& o_record);
  // Failed when there is no record.
  virtual void SetUserAvatar(const Zelmor::IO::Guid& p_uuid, std::int32_t p_avatar, ErrorCallback p_callback) = 0;
  virtual void GetUserElo(const Zelmor::IO::Guid& p_uuid, EloCallback p_callback) = 0;
  // Replaces the whole map; Failed when there is no record.
  virtual void SetUserElo(const Zelmor::IO::Guid& p_uuid, const EloMap& p_elo, ErrorCallback p_callback) = 0;
};

}  // namespace Tarvo
