#include "networking/payloads/AuthRequestData.h"

#include <fmt/format.h>

#include "networking/payloads/EnumText.h"
#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

using PayloadHelpers::WriteText;

std::string ToString(PlayerLoginData::LoginType p_value) {
  static constexpr std::array<const char*, 2> k_names = {"EmailAndPassword", "UuidAndToken"};
  return EnumText(p_value, k_names);
}

void PlayerLoginData::SetEmail(const std::optional<std::string>& p_value) {
  m_email = PayloadHelpers::ToLowerCase(p_value);
}

void PlayerLoginData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(static_cast<std::int16_t>(loginType));
  switch (loginType) {
    case LoginType::EmailAndPassword:
      WriteText(p_writer, m_email);
      p_writer.Write(password);
      break;
    case LoginType::UuidAndToken:
      p_writer.Write(uuid);
      p_writer.Write(token);
      break;
  }
}

void PlayerLoginData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  const PlayerLoginData fresh;
  m_email = fresh.m_email;
  password = fresh.password;
  uuid = fresh.uuid;
  token = fresh.token;
  loginType = static_cast<LoginType>(p_reader.ReadInt16());
  switch (loginType) {
    case LoginType::EmailAndPassword:
      SetEmail(p_reader.ReadString());
      password = p_reader.ReadString();
      break;
    case LoginType::UuidAndToken:
      uuid = p_reader.ReadGuid();
      token = p_reader.ReadGuid();
      break;
  }
}

std::string PlayerLoginData::ToString() const {
  switch (loginType) {
    case LoginType::EmailAndPassword:
      return "email : '" + m_email.value_or("") + "'";
    case LoginType::UuidAndToken:
      return "uuid : '" + uuid.ToString() + "'";
  }
  return fmt::format("Unsupported LoginType : '{}'", Networking::ToString(loginType));
}

void PlayerRegistrationData::SetEmail(const std::optional<std::string>& p_value) {
  m_email = PayloadHelpers::ToLowerCase(p_value);
}

void PlayerRegistrationData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  WriteText(p_writer, m_email);
  WriteText(p_writer, password);
  WriteText(p_writer, username);
}

void PlayerRegistrationData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SetEmail(p_reader.ReadString());
  password = p_reader.ReadString();
  username = p_reader.ReadString();
}

std::string PlayerRegistrationData::ToString() const {
  return "email : '" + m_email.value_or("") + "' | Username : '" + username.value_or("") + "'";
}

std::string ToString(SetPasswordData::ResetType p_value) {
  static constexpr std::array<const char*, 2> k_names = {"Standard", "WithResetCode"};
  return EnumText(p_value, k_names);
}

void SetPasswordData::SetEmail(const std::optional<std::string>& p_value) {
  m_email = PayloadHelpers::ToLowerCase(p_value);
}

void SetPasswordData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(static_cast<std::int16_t>(resetType));
  switch (resetType) {
    case ResetType::Standard:
      WriteText(p_writer, oldPassword);
      break;
    case ResetType::WithResetCode:
      WriteText(p_writer, m_email);
      WriteText(p_writer, resetCode);
      break;
    default:
      return;
  }
  WriteText(p_writer, newPassword);
}

void SetPasswordData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  const SetPasswordData fresh;
  oldPassword = fresh.oldPassword;
  m_email = fresh.m_email;
  resetCode = fresh.resetCode;
  newPassword = fresh.newPassword;
  resetType = static_cast<ResetType>(p_reader.ReadInt16());
  switch (resetType) {
    case ResetType::Standard:
      oldPassword = p_reader.ReadString();
      break;
    case ResetType::WithResetCode:
      SetEmail(p_reader.ReadString());
      resetCode = p_reader.ReadString();
      break;
    default:
      return;
  }
  newPassword = p_reader.ReadString();
}

std::string SetPasswordData::ToString() const {
  switch (resetType) {
    case ResetType::Standard:
      return "resetType : '" + Networking::ToString(resetType) + "'";
    case ResetType::WithResetCode:
      return "email : '" + m_email.value_or("") + "'";
  }
  return fmt::format("Unsupported ResetType : '{}'", Networking::ToString(resetType));
}

}  // namespace Zelmor::Networking
