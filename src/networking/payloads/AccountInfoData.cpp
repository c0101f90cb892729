#include "networking/payloads/AccountInfoData.h"

#include <fmt/format.h>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

void AccountInfoData::SetEmail(const std::optional<std::string>& p_value) {
  m_email = PayloadHelpers::ToLowerCase(p_value);
}

void AccountInfoData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(m_username);
  p_writer.Write(m_userUUID);
  p_writer.Write(m_userToken);
  p_writer.Write(m_isAdmin);
  p_writer.Write(m_isGuest);
  p_writer.Write(m_isEmailConfirmed);
  PayloadHelpers::WriteBlock(p_writer, m_properties);
  p_writer.Write(m_status);
}

void AccountInfoData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  m_username = p_reader.ReadString();
  m_userUUID = p_reader.ReadGuid();
  m_userToken = p_reader.ReadGuid();
  m_isAdmin = p_reader.ReadBoolean();
  m_isGuest = p_reader.ReadBoolean();
  m_isEmailConfirmed = p_reader.ReadBoolean();
  m_properties = IO::SerializationExtensions::ReadDictionary(p_reader);
  m_status = p_reader.ReadString();
  SetEmail(std::string());
  m_password.clear();
}

std::string AccountInfoData::ToString() const {
  return fmt::format("Username : '{}' | Email : {} | UUID : {}", m_username, m_email.value_or(""),
                     m_userUUID.ToString());
}

}  // namespace Zelmor::Networking
