#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// What is known of an account: what a client learns of it, and what the server keeps for a logged
// player.
class IAccountInfoData {
 public:
  virtual ~IAccountInfoData() = default;

  virtual const IO::Guid& UserUUID() const = 0;
  virtual void SetUserUUID(const IO::Guid& p_value) = 0;
  virtual const std::string& Username() const = 0;
  virtual void SetUsername(std::string p_value) = 0;
  // Server side only: the stored password hash text; never sent.
  virtual const std::string& Password() const = 0;
  virtual void SetPassword(std::string p_value) = 0;
  // Lower-case; absent stays absent. Never sent.
  virtual const std::optional<std::string>& Email() const = 0;
  virtual void SetEmail(const std::optional<std::string>& p_value) = 0;
  virtual const IO::Guid& UserToken() const = 0;
  virtual void SetUserToken(const IO::Guid& p_value) = 0;
  virtual bool IsAdmin() const = 0;
  virtual void SetIsAdmin(bool p_value) = 0;
  virtual bool IsGuest() const = 0;
  virtual void SetIsGuest(bool p_value) = 0;
  virtual bool IsEmailConfirmed() const = 0;
  virtual void SetIsEmailConfirmed(bool p_value) = 0;
  // Absent and empty travel differently; both read back as an empty dictionary.
  virtual const std::optional<IO::StringMap>& Properties() const = 0;
  virtual std::optional<IO::StringMap>& Properties() = 0;
  virtual void SetProperties(std::optional<IO::StringMap> p_value) = 0;
  virtual const std::string& Status() const = 0;
  virtual void SetStatus(std::string p_value) = 0;
};

// The account record of the log-in answer. Derived records (the game's and the family's) call this
// writer and reader first and append their own fields.
class AccountInfoData : public SerializableData, public IAccountInfoData {
 public:
  AccountInfoData() = default;

  const IO::Guid& UserUUID() const override { return m_userUUID; }
  void SetUserUUID(const IO::Guid& p_value) override { m_userUUID = p_value; }
  const std::string& Username() const override { return m_username; }
  void SetUsername(std::string p_value) override { m_username = std::move(p_value); }
  const std::string& Password() const override { return m_password; }
  void SetPassword(std::string p_value) override { m_password = std::move(p_value); }
  const std::optional<std::string>& Email() const override { return m_email; }
  void SetEmail(const std::optional<std::string>& p_value) override;
  const IO::Guid& UserToken() const override { return m_userToken; }
  void SetUserToken(const IO::Guid& p_value) override { m_userToken = p_value; }
  bool IsAdmin() const override { return m_isAdmin; }
  void SetIsAdmin(bool p_value) override { m_isAdmin = p_value; }
  bool IsGuest() const override { return m_isGuest; }
  void SetIsGuest(bool p_value) override { m_isGuest = p_value; }
  bool IsEmailConfirmed() const override { return m_isEmailConfirmed; }
  void SetIsEmailConfirmed(bool p_value) override { m_isEmailConfirmed = p_value; }
  const std::optional<IO::StringMap>& Properties() const override { return m_properties; }
  std::optional<IO::StringMap>& Properties() override { return m_properties; }
  void SetProperties(std::optional<IO::StringMap> p_value) override { m_properties = std::move(p_value); }
  const std::string& Status() const override { return m_status; }
  void SetStatus(std::string p_value) override { m_status = std::move(p_value); }

  // E-mail and password stay with whoever holds them: they are not written, and reading sets both
  // to "".
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  // Name, e-mail and UUID; never the password or the token.
  std::string ToString() const;

 private:
  auto Tie() const {
    return std::tie(m_userUUID, m_username, m_password, m_email, m_userToken, m_isAdmin, m_isGuest, m_isEmailConfirmed,
                    m_properties, m_status);
  }

  IO::Guid m_userUUID;
  std::string m_username;
  std::string m_password;
  std::optional<std::string> m_email = std::string();
  IO::Guid m_userToken;
  bool m_isAdmin = false;
  bool m_isGuest = true;
  bool m_isEmailConfirmed = false;
  std::optional<IO::StringMap> m_properties = IO::StringMap();
  std::string m_status;

 public:
  // Field by field (the bases hold no state).
  friend bool operator==(const AccountInfoData& p_a, const AccountInfoData& p_b) { return p_a.Tie() == p_b.Tie(); }
};

}  // namespace Zelmor::Networking
