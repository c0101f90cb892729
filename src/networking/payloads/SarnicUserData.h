#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/UserLookupData.h"

namespace Zelmor::Networking {

// The family user role's answer codes, sent as 16-bit values.
enum class SarnicUserOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  InvalidData = 3,
  DatabaseError = 4,
  NotLogged = 5,
  UserNotFound = 6,
};

std::string ToString(SarnicUserOperationResult p_value);

// Body of codes 600 and 602: the user whose record is asked for (16 bytes).
class GetSarnicUserData : public UserUuidData {};

// Answer of code 602: an int32 count, then the avatar ids. A missing list travels as a zero count;
// reading always gives a list.
class SarnicUserAvatarsData : public AvatarIdsData {
 public:
  std::string ToString() const { return Describe("Available Avatars : "); }
};

// The family's account record: the account fields, then the avatar id (int32) and the current game
// (text; a missing one travels, and stays, as the empty text).
class SarnicAccountInfoData : public AccountInfoData {
 public:
  std::int32_t AvatarID() const { return m_avatarID; }
  void SetAvatarID(std::int32_t p_value) { m_avatarID = p_value; }
  const std::string& CurrentGame() const { return m_currentGame; }
  void SetCurrentGame(const std::optional<std::string>& p_value) { m_currentGame = p_value.value_or(std::string()); }

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const SarnicAccountInfoData& p_a, const SarnicAccountInfoData& p_b) {
    return static_cast<const AccountInfoData&>(p_a) == static_cast<const AccountInfoData&>(p_b) &&
           p_a.m_avatarID == p_b.m_avatarID && p_a.m_currentGame == p_b.m_currentGame;
  }

 private:
  std::int32_t m_avatarID = 0;
  std::string m_currentGame;
};

}  // namespace Zelmor::Networking
