/*
 * Names the user operation results and extends the account record with an avatar id and a current
 * game. Each override runs the base class first and then handles its own two values, in the same
 * order for writing and reading.
 */
#include "networking/payloads/SarnicUserData.h"

#include <array>

#include "networking/payloads/EnumText.h"

namespace Zelmor::Networking {

namespace {

// Kept in the enum's order, so that index and value agree: DatabaseError is 4 and stands at index
// 4.
constexpr std::array<const char*, 7> k_resultNames = {"UnknownError",  "Success",   "NotConnected", "InvalidData",
                                                      "DatabaseError", "NotLogged", "UserNotFound"};

}  // namespace

std::string ToString(SarnicUserOperationResult p_value) { return EnumText(p_value, k_resultNames); }

void SarnicAccountInfoData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  AccountInfoData::ToBinaryWriter(p_writer);
  p_writer.Write(m_avatarID);
  p_writer.Write(m_currentGame);
}

void SarnicAccountInfoData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  // The base fields come first in the stream; reading the avatar id before them would take their
  // bytes.
  AccountInfoData::FromBinaryReader(p_reader);
  m_avatarID = p_reader.ReadInt32();
  m_currentGame = p_reader.ReadString();
}

std::string SarnicAccountInfoData::ToString() const {
  return AccountInfoData::ToString() + " | Avatar : " + std::to_string(m_avatarID) +
         " | Current Game : " + m_currentGame;
}

}  // namespace Zelmor::Networking
