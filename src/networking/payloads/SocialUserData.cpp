/*
 * Writes and reads a player whose UUID and status travel only when the name is not blank.
 */
#include "networking/payloads/SocialUserData.h"

#include <fmt/format.h>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

void SocialUserData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(username());
  // The reader makes the same test on the name it has just read; if the two differed, the
  // following fields would be misread.
  if (PayloadHelpers::IsBlank(username())) return;
  p_writer.Write(uuid());
  p_writer.Write(status());
}

void SocialUserData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SetUsername(p_reader.ReadString());
  if (PayloadHelpers::IsBlank(username())) {
    // Clears values left from an earlier read into the same object.
    SetUuid(IO::Guid());
    SetStatus(std::string());
    return;
  }
  SetUuid(p_reader.ReadGuid());
  SetStatus(p_reader.ReadString());
}

std::string SocialUserData::ToString() const {
  return fmt::format("username : {} | UUID : {} | status : {}", username(), uuid().ToString(), status());
}

}  // namespace Zelmor::Networking
