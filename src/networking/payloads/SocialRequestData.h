#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

// The small request and notification records of the social protocol.
namespace Zelmor::Networking {

class FindUserData : public SerializableData {
 public:
  // Must be set before writing.
  std::optional<std::string> username;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const FindUserData& p_a, const FindUserData& p_b) { return p_a.username == p_b.username; }
};

class FriendUUIDData : public SerializableData {
 public:
  IO::Guid targetUserUUID;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const FriendUUIDData& p_a, const FriendUUIDData& p_b) {
    return p_a.targetUserUUID == p_b.targetUserUUID;
  }
};

class FriendRequestReplyData : public SerializableData {
 public:
  IO::Guid targetUserUUID;
  bool accept = false;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const FriendRequestReplyData& p_a, const FriendRequestReplyData& p_b) {
    return std::tie(p_a.targetUserUUID, p_a.accept) == std::tie(p_b.targetUserUUID, p_b.accept);
  }
};

class GameRequestData : public SerializableData {
 public:
  IO::Guid userUUID;
  // Absent is written as the block length 0; either way it reads back as an empty dictionary.
  std::optional<IO::StringMap> requestParameters = IO::StringMap();

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const GameRequestData& p_a, const GameRequestData& p_b) {
    return std::tie(p_a.userUUID, p_a.requestParameters) == std::tie(p_b.userUUID, p_b.requestParameters);
  }
};

// The UUID and an accept flag, true on a new record; shared by the cancellation and the answer of a
// game invitation.
class GameRequestAnswerData : public SerializableData {
 public:
  IO::Guid userUUID;
  bool accept = true;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  // "userUUID : {0} accept game request." or "... refuse game request."
  std::string ToString() const;

 protected:
  bool SameFields(const GameRequestAnswerData& p_other) const {
    return std::tie(userUUID, accept) == std::tie(p_other.userUUID, p_other.accept);
  }
};

class CancelGameRequestData : public GameRequestAnswerData {
 public:
  friend bool operator==(const CancelGameRequestData& p_a, const CancelGameRequestData& p_b) {
    return p_a.SameFields(p_b);
  }
};

class GameRequestReplyData : public GameRequestAnswerData {
 public:
  friend bool operator==(const GameRequestReplyData& p_a, const GameRequestReplyData& p_b) {
    return p_a.SameFields(p_b);
  }
};

}  // namespace Zelmor::Networking
