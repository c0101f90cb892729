#pragma once

#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// A player as the social protocol shows him. Entries of friend lists are written and read through
// this interface, so a derived record carries its own fields.
class ISocialUserData {
 public:
  virtual ~ISocialUserData() = default;

  virtual void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const = 0;
  virtual void FromBinaryReader(IO::EndianBinaryReader& p_reader) = 0;
  virtual std::string ToString() const = 0;

  virtual const std::string& username() const = 0;
  virtual void SetUsername(std::string p_value) = 0;
  virtual const IO::Guid& uuid() const = 0;
  virtual void SetUuid(const IO::Guid& p_value) = 0;
  virtual const std::string& status() const = 0;
  virtual void SetStatus(std::string p_value) = 0;
};

// The user name, then the UUID and the status only when the name is not blank. A derived record
// (the game's) calls this writer and reader first and appends its fields under the same condition.
class SocialUserData : public SerializableData, public ISocialUserData {
 public:
  SocialUserData() = default;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  // A blank name reads with the empty UUID and an empty status.
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const override;

  const std::string& username() const override { return m_username; }
  void SetUsername(std::string p_value) override { m_username = std::move(p_value); }
  const IO::Guid& uuid() const override { return m_uuid; }
  void SetUuid(const IO::Guid& p_value) override { m_uuid = p_value; }
  const std::string& status() const override { return m_status; }
  void SetStatus(std::string p_value) override { m_status = std::move(p_value); }

 private:
  auto Tie() const { return std::tie(m_username, m_uuid, m_status); }

  std::string m_username;
  IO::Guid m_uuid;
  std::string m_status;

 public:
  friend bool operator==(const SocialUserData& p_a, const SocialUserData& p_b) { return p_a.Tie() == p_b.Tie(); }
};

}  // namespace Zelmor::Networking
