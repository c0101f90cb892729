#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/Guid.h"
#include "server/database/IDatabaseProvider.h"

namespace Zelmor::Server {

// The result of every family user store operation.
enum class SarnicUsersDatabaseError : std::int32_t {
  Success = 0,
  Failed = 1,
  DataBaseException = 2,
  UserNotFound = 3,
  NotImplemented = 4,
};

std::string ToString(SarnicUsersDatabaseError p_value);

// A family user's record: the avatar shown, the current game, the extra avatars owned.
class ISarnicUserData {
 public:
  virtual ~ISarnicUserData() = default;

  virtual const IO::Guid& UUID() const = 0;
  virtual std::int32_t Avatar() const = 0;
  virtual void SetAvatar(std::int32_t p_value) = 0;
  // None until first set.
  virtual const std::optional<std::string>& CurrentGame() const = 0;
  virtual void SetCurrentGame(std::optional<std::string> p_value) = 0;
  virtual const std::vector<std::int32_t>& AvailableAvatars() const = 0;
  // Change the record object only; no store operation saves them.
  virtual void AddAvailableAvatar(std::int32_t p_avatar) = 0;
  virtual bool RemoveAvailableAvatar(std::int32_t p_avatar) = 0;
};

// The record as a plain value.
class SarnicUserData : public ISarnicUserData {
 public:
  explicit SarnicUserData(const IO::Guid& p_uuid) : m_uuid(p_uuid) {}

  const IO::Guid& UUID() const override { return m_uuid; }
  std::int32_t Avatar() const override { return m_avatar; }
  void SetAvatar(std::int32_t p_value) override { m_avatar = p_value; }
  const std::optional<std::string>& CurrentGame() const override { return m_currentGame; }
  void SetCurrentGame(std::optional<std::string> p_value) override { m_currentGame = std::move(p_value); }
  const std::vector<std::int32_t>& AvailableAvatars() const override { return m_availableAvatars; }
  void AddAvailableAvatar(std::int32_t p_avatar) override {
    if (std::find(m_availableAvatars.begin(), m_availableAvatars.end(), p_avatar) == m_availableAvatars.end())
      m_availableAvatars.push_back(p_avatar);
  }
  bool RemoveAvailableAvatar(std::int32_t p_avatar) override {
    const auto found = std::find(m_availableAvatars.begin(), m_availableAvatars.end(), p_avatar);
    if (found == m_availableAvatars.end()) return false;
    m_availableAvatars.erase(found);
    return true;
  }

 private:
  IO::Guid m_uuid;
  std::int32_t m_avatar = 0;
  std::optional<std::string> m_currentGame;
  std::vector<std::int32_t> m_availableAvatars;
};

// The family user store. Main thread only; every operation completes before it returns. Driver
// failures leave an operation as an exception (the role's handler then fails).
class ISarnicUsersDatabase : public IDatabaseProvider {
 public:
  using UserPtr = std::shared_ptr<ISarnicUserData>;
  using UserCallback = std::function<void(UserPtr, SarnicUsersDatabaseError)>;
  using ErrorCallback = std::function<void(SarnicUsersDatabaseError)>;

  // A new record {avatar 0, no game, no extra avatars}; handed back whatever the result.
  virtual void CreateUserData(const IO::Guid& p_userId, UserCallback p_callback) = 0;
  virtual SarnicUsersDatabaseError CreateUserData(const IO::Guid& p_userId, UserPtr& o_user) = 0;
  // UserNotFound with none when there is no record.
  virtual void GetUserData(const IO::Guid& p_userId, UserCallback p_callback) = 0;
  virtual SarnicUsersDatabaseError GetUserData(const IO::Guid& p_userId, UserPtr& o_user) = 0;
  virtual void SetUserAvatar(const IO::Guid& p_userId, std::int32_t p_avatar, ErrorCallback p_callback) = 0;
  virtual void SetUserGame(const IO::Guid& p_userId, const std::string& p_gameId, ErrorCallback p_callback) = 0;
};

}  // namespace Zelmor::Server
