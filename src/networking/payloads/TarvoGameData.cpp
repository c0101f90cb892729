/*
 * Writes and reads the in-match records field by field, with no field names or tags, so each
 * reader must follow its writer's order and widths. Only the container record has a variable
 * number of elements, and its reader checks the count before using it.
 */
#include "networking/payloads/TarvoGameData.h"

#include <fmt/format.h>

#include "io/IOExceptions.h"

namespace Zelmor::Networking {

void PlayerInfoData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(Elo);
  p_writer.Write(PortraitID);
  p_writer.Write(Username);
}

// Elo and PortraitID are both int32, so reading them in the wrong order would raise no error and
// just exchange them.
void PlayerInfoData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  Elo = p_reader.ReadInt32();
  PortraitID = p_reader.ReadInt32();
  Username = p_reader.ReadString();
}

std::string PlayerInfoData::ToString() const {
  return fmt::format("Username : {} | Elo : {} | Portrait : {}", Username, Elo, PortraitID);
}

void SyncContainerData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { p_writer.Write(ContainerNetworkID); }

void SyncContainerData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { ContainerNetworkID = p_reader.ReadByte(); }

std::string SyncContainerData::ToString() const { return fmt::format("Container ID : {}", ContainerNetworkID); }

void ContainerData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  // Taken from the list and not from Count, so ids changed after construction are still written
  // with a matching number.
  p_writer.Write(static_cast<std::int32_t>(NetworkIDs.size()));
  p_writer.Write(NetworkIDs);
}

void ContainerData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  const std::int32_t count = p_reader.ReadInt32();
  if (count < 0) throw IO::InvalidDataException("Negative container count " + std::to_string(count) + ".");
  // Refused before anything is allocated when the count runs past the body.
  NetworkIDs = p_reader.ReadBytesExactly(count);
  // Set last: when the count is refused or the bytes cannot be read, the exception leaves both
  // Count and NetworkIDs as they were.
  Count = count;
}

std::string ContainerData::ToString() const {
  std::string text = fmt::format("Count : {} |", Count);
  // fmt prints a uint8_t as a number, not a character: ids 3 and 7 read from the wire give "Count
  // : 2 | 3 7".
  for (const std::uint8_t id : NetworkIDs) text += fmt::format(" {}", id);
  return text;
}

void ReplyFirstPlayerData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(p_playerServerStart);
}

void ReplyFirstPlayerData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  p_playerServerStart = p_reader.ReadBoolean();
}

std::string ReplyFirstPlayerData::ToString() const {
  return std::string("Server player starts : ") + (p_playerServerStart ? "true" : "false");
}

void GameActionData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { p_writer.Write(action); }

void GameActionData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { action = p_reader.ReadInt32(); }

std::string GameActionData::ToString() const { return fmt::format("Action : {}", action); }

}  // namespace Zelmor::Networking
