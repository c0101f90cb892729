/*
 * Adds an avatar and a rating to the base account and social records, and names the user operation
 * results. Each override runs the base method first, so the two extra int32 values follow the base
 * fields on the wire. Friend lists create their entries as the game's social record, which lets
 * list equality reach the extra fields through dynamic_cast.
 */
#include "networking/payloads/TarvoUserData.h"

#include <array>

#include <fmt/format.h>

#include "networking/payloads/EnumText.h"
#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

namespace {

// Listed in the order of the enum values, 0 to 6, so entry 5 is NotLogged; a new result needs its
// name at the matching position.
constexpr std::array<const char*, 7> k_resultNames = {"UnknownError",  "Success",   "NotConnected", "InvalidData",
                                                      "DatabaseError", "NotLogged", "UserNotFound"};

// Compares pairs up to the end of the shorter list: with 3 and 2 entries it checks 2 pairs and
// does not report the difference in length. A pair in which neither entry is a game record passes.
bool SameGameFields(const SocialUserList& p_a, const SocialUserList& p_b) {
  for (std::size_t i = 0; i < p_a.size() && i < p_b.size(); ++i) {
    const auto* a = dynamic_cast<const TarvoSocialUserData*>(p_a[i].get());
    const auto* b = dynamic_cast<const TarvoSocialUserData*>(p_b[i].get());
    if ((a == nullptr) != (b == nullptr)) return false;
    if (a != nullptr && (a->avatarID != b->avatarID || a->eloScore != b->eloScore)) return false;
  }
  return true;
}

}  // namespace

std::string ToString(TarvoUserOperationResult p_value) { return EnumText(p_value, k_resultNames); }

void TarvoAccountInfoData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  AccountInfoData::ToBinaryWriter(p_writer);
  p_writer.Write(avatarID);
  p_writer.Write(eloScore);
}

void TarvoAccountInfoData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  AccountInfoData::FromBinaryReader(p_reader);
  avatarID = p_reader.ReadInt32();
  eloScore = p_reader.ReadInt32();
}

std::string TarvoAccountInfoData::ToString() const {
  return fmt::format("{} | avatar : {} | elo : {}", AccountInfoData::ToString(), avatarID, eloScore);
}

void TarvoSocialUserData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  SocialUserData::ToBinaryWriter(p_writer);
  // The reader makes this same test on the name it has just read. If the two tests differed, the
  // reader would be off by the 8 bytes of these fields.
  if (PayloadHelpers::IsBlank(username())) return;
  p_writer.Write(avatarID);
  p_writer.Write(eloScore);
}

void TarvoSocialUserData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SocialUserData::FromBinaryReader(p_reader);
  if (PayloadHelpers::IsBlank(username())) {
    // Clears values left from an earlier read when the record is reused.
    avatarID = 0;
    eloScore = 0;
    return;
  }
  avatarID = p_reader.ReadInt32();
  eloScore = p_reader.ReadInt32();
}

std::string TarvoSocialUserData::ToString() const {
  return fmt::format("{} | avatar : {} | elo : {}", SocialUserData::ToString(), avatarID, eloScore);
}

void TarvoFriendListData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  FriendListData::FromBinaryReader<TarvoSocialUserData>(p_reader);
}

bool operator==(const TarvoFriendListData& p_a, const TarvoFriendListData& p_b) {
  // The casts select the base comparison; without them this operator would call itself without
  // end.
  return static_cast<const FriendListData&>(p_a) == static_cast<const FriendListData&>(p_b) &&
         SameGameFields(p_a.friends(), p_b.friends()) &&
         SameGameFields(p_a.receivedFriendRequests(), p_b.receivedFriendRequests()) &&
         SameGameFields(p_a.sentFriendRequests(), p_b.sentFriendRequests());
}

}  // namespace Zelmor::Networking
