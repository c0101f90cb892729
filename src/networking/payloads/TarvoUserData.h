#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"
#include "networking/payloads/AccountInfoData.h"
#include "networking/payloads/FriendListData.h"
#include "networking/payloads/SocialUserData.h"
#include "networking/payloads/UserLookupData.h"

// Records of the game's user protocol (avatars and ratings), and the game's account and social records.
namespace Zelmor::Networking {

// Sent as a 16-bit result code (status Error, or Success for Success).
enum class TarvoUserOperationResult : std::int32_t {
  UnknownError = 0,
  Success = 1,
  NotConnected = 2,
  InvalidData = 3,
  DatabaseError = 4,
  NotLogged = 5,
  UserNotFound = 6,
};

std::string ToString(TarvoUserOperationResult p_value);

// The user asked about: the 16 GUID bytes.
class GetTarvoUserData : public UserUuidData {};

// The avatars granted beyond the standard ones.
class TarvoUserAvatarsData : public AvatarIdsData {
 public:
  std::string ToString() const { return Describe("Available Avatars :"); }
};

// The account record with the avatar shown and the rating, after the base fields.
class TarvoAccountInfoData : public AccountInfoData {
 public:
  std::int32_t avatarID = 0;
  std::int32_t eloScore = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const TarvoAccountInfoData& p_a, const TarvoAccountInfoData& p_b) {
    return static_cast<const AccountInfoData&>(p_a) == static_cast<const AccountInfoData&>(p_b) &&
           std::tie(p_a.avatarID, p_a.eloScore) == std::tie(p_b.avatarID, p_b.eloScore);
  }
};

// The social record with avatar and rating, which travel exactly when the base record carries its
// UUID and status (a user name that is not blank); otherwise they read as 0.
class TarvoSocialUserData : public SocialUserData {
 public:
  std::int32_t avatarID = 0;
  std::int32_t eloScore = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const override;

  friend bool operator==(const TarvoSocialUserData& p_a, const TarvoSocialUserData& p_b) {
    return static_cast<const SocialUserData&>(p_a) == static_cast<const SocialUserData&>(p_b) &&
           std::tie(p_a.avatarID, p_a.eloScore) == std::tie(p_b.avatarID, p_b.eloScore);
  }
};

// A friend list whose entries are read as TarvoSocialUserData.
class TarvoFriendListData : public FriendListData {
 public:
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;

  // The base comparison, and avatar and rating of entries that are game records on both sides.
  friend bool operator==(const TarvoFriendListData& p_a, const TarvoFriendListData& p_b);
};

}  // namespace Zelmor::Networking
