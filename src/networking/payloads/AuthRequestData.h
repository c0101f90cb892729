#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"

// The request records of the log-in, registration and password codes. Their texts travel in clear
// inside an RSA block, so none of their text forms shows a password, a token or a reset code.
namespace Zelmor::Networking {

class PlayerLoginData : public SerializableData {
 public:
  enum class LoginType : std::int16_t { EmailAndPassword = 0, UuidAndToken = 1 };

  LoginType loginType = LoginType::EmailAndPassword;
  std::string password;
  IO::Guid uuid;
  IO::Guid token;

  // Stored lower-cased; absent stays absent.
  const std::optional<std::string>& Email() const { return m_email; }
  void SetEmail(const std::optional<std::string>& p_value);

  // The type, then the e-mail and password (type 0) or the UUID and token (type 1); any other type
  // is the type alone. Reading leaves the fields its type does not carry as a new record has them.
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

 private:
  auto Tie() const { return std::tie(loginType, m_email, password, uuid, token); }

  std::optional<std::string> m_email = std::string();

 public:
  friend bool operator==(const PlayerLoginData& p_a, const PlayerLoginData& p_b) { return p_a.Tie() == p_b.Tie(); }
};

std::string ToString(PlayerLoginData::LoginType p_value);

class PlayerRegistrationData : public SerializableData {
 public:
  // Both must be set before writing.
  std::optional<std::string> password;
  std::optional<std::string> username;

  const std::optional<std::string>& Email() const { return m_email; }
  void SetEmail(const std::optional<std::string>& p_value);

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

 private:
  auto Tie() const { return std::tie(m_email, password, username); }

  std::optional<std::string> m_email = std::string();

 public:
  friend bool operator==(const PlayerRegistrationData& p_a, const PlayerRegistrationData& p_b) {
    return p_a.Tie() == p_b.Tie();
  }
};

class SetPasswordData : public SerializableData {
 public:
  enum class ResetType : std::int16_t { Standard = 0, WithResetCode = 1 };

  ResetType resetType = ResetType::Standard;
  std::optional<std::string> oldPassword;
  std::optional<std::string> resetCode;
  std::optional<std::string> newPassword;

  const std::optional<std::string>& Email() const { return m_email; }
  void SetEmail(const std::optional<std::string>& p_value);

  // The type, then the old password (type 0) or the e-mail and reset code (type 1), then the new
  // password; any other type is the type alone.
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

 private:
  auto Tie() const { return std::tie(resetType, oldPassword, m_email, resetCode, newPassword); }

  std::optional<std::string> m_email = std::string();

 public:
  friend bool operator==(const SetPasswordData& p_a, const SetPasswordData& p_b) { return p_a.Tie() == p_b.Tie(); }
};

std::string ToString(SetPasswordData::ResetType p_value);

}  // namespace Zelmor::Networking
