/*
 * Writes and reads a single GUID, or a counted list of int32 avatar ids that is also turned into
 * text for derived classes.
 */
#include "networking/payloads/UserLookupData.h"

namespace Zelmor::Networking {

void UserUuidData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { p_writer.Write(uuid); }

void UserUuidData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { uuid = p_reader.ReadGuid(); }

std::string UserUuidData::ToString() const { return "UUID : " + uuid.ToString(); }

void AvatarIdsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  // Absent and empty lists give the same four zero bytes, so a reader cannot tell them apart.
  if (!availableAvatars) {
    p_writer.Write(std::int32_t{0});
    return;
  }
  p_writer.Write(static_cast<std::int32_t>(availableAvatars->size()));
  for (const std::int32_t avatar : *availableAvatars) p_writer.Write(avatar);
}

void AvatarIdsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  const std::int32_t count = p_reader.ReadInt32();
  // Nothing is reserved from a count off the wire: ids are read one by one.
  availableAvatars.emplace();
  // A zero or negative count runs no pass and leaves the list empty.
  for (std::int32_t i = 0; i < count; ++i) availableAvatars->push_back(p_reader.ReadInt32());
}

std::string AvatarIdsData::Describe(std::string_view p_label) const {
  std::string text(p_label);
  if (!availableAvatars || availableAvatars->empty()) return text + " No Avatars";
  // With the label "Available Avatars :" and ids 3 and 7 the text is "Available Avatars : 3 7".
  for (const std::int32_t avatar : *availableAvatars) text += " " + std::to_string(avatar);
  return text;
}

}  // namespace Zelmor::Networking
