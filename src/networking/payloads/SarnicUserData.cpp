#include "networking/payloads/SarnicUserData.h"

#include <array>

#include "networking/payloads/EnumText.h"

namespace Zelmor::Networking {

namespace {

constexpr std::array<const char*, 7> k_resultNames = {"UnknownError",  "Success",   "NotConnected", "InvalidData",
                                                      "DatabaseError", "NotLogged", "UserNotFound"};

}  // namespace

std::string ToString(SarnicUserOperationResult p_value) { return EnumText(p_value, k_resultNames); }

void GetSarnicUserData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { p_writer.Write(uuid); }

void GetSarnicUserData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { uuid = p_reader.ReadGuid(); }

std::string GetSarnicUserData::ToString() const { return "UUID : " + uuid.ToString(); }

void SarnicUserAvatarsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  const std::vector<std::int32_t> none;
  const std::vector<std::int32_t>& avatars = availableAvatars ? *availableAvatars : none;
  p_writer.Write(static_cast<std::int32_t>(avatars.size()));
  for (const std::int32_t avatar : avatars) p_writer.Write(avatar);
}

void SarnicUserAvatarsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  const std::int32_t count = p_reader.ReadInt32();
  // Grown as the ids are read: a count off the wire reserves nothing.
  availableAvatars.emplace();
  for (std::int32_t i = 0; i < count; ++i) availableAvatars->push_back(p_reader.ReadInt32());
}

std::string SarnicUserAvatarsData::ToString() const {
  std::string text = "Available Avatars : ";
  if (!availableAvatars || availableAvatars->empty()) return text + " No Avatars";
  for (const std::int32_t avatar : *availableAvatars) text += " " + std::to_string(avatar);
  return text;
}

void SarnicAccountInfoData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  AccountInfoData::ToBinaryWriter(p_writer);
  p_writer.Write(m_avatarID);
  p_writer.Write(m_currentGame);
}

void SarnicAccountInfoData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  AccountInfoData::FromBinaryReader(p_reader);
  m_avatarID = p_reader.ReadInt32();
  m_currentGame = p_reader.ReadString();
}

std::string SarnicAccountInfoData::ToString() const {
  return AccountInfoData::ToString() + " | Avatar : " + std::to_string(m_avatarID) +
         " | Current Game : " + m_currentGame;
}

}  // namespace Zelmor::Networking
