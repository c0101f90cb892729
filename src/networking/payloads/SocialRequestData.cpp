/*
 * Implements the stream and text forms of the social protocol's small requests. Each writer has a
 * reader that takes the same fields in the same order, and the text forms are separate from the
 * wire format. The cancellation and the answer of a game invitation inherit one implementation, so
 * their bodies have the same layout.
 */
#include "networking/payloads/SocialRequestData.h"

#include <fmt/format.h>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

void FindUserData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  PayloadHelpers::WriteText(p_writer, username);
}

void FindUserData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { username = p_reader.ReadString(); }

// An absent name prints as empty text here, although it must be set before writing.
std::string FindUserData::ToString() const { return "username : " + username.value_or(""); }

void FriendUUIDData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { p_writer.Write(targetUserUUID); }

void FriendUUIDData::FromBinaryReader(IO::EndianBinaryReader& p_reader) { targetUserUUID = p_reader.ReadGuid(); }

std::string FriendUUIDData::ToString() const { return "targetUserGuid : " + targetUserUUID.ToString(); }

// The UUID goes first and the flag second; the reader relies on that order.
void FriendRequestReplyData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(targetUserUUID);
  p_writer.Write(accept);
}

void FriendRequestReplyData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  targetUserUUID = p_reader.ReadGuid();
  accept = p_reader.ReadBoolean();
}

std::string FriendRequestReplyData::ToString() const {
  return fmt::format("targetUserGuid : {} | accept invitation : {}", targetUserUUID.ToString(),
                     PayloadHelpers::BoolText(accept));
}

void GameRequestData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(userUUID);
  PayloadHelpers::WriteBlock(p_writer, requestParameters);
}

// Replaces the whole dictionary, so parameters held before the read are not merged with the new
// ones.
void GameRequestData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  userUUID = p_reader.ReadGuid();
  requestParameters = IO::SerializationExtensions::ReadDictionary(p_reader);
}

// Gives only the number of parameters, not their keys or values; an absent dictionary counts as 0.
std::string GameRequestData::ToString() const {
  return fmt::format("userUUID : {} | parameters count : {}", userUUID.ToString(),
                     requestParameters ? requestParameters->size() : 0);
}

// The bytes do not say whether this is a cancellation or an answer, so the receiver must know the
// type before reading.
void GameRequestAnswerData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(userUUID);
  p_writer.Write(accept);
}

void GameRequestAnswerData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  userUUID = p_reader.ReadGuid();
  accept = p_reader.ReadBoolean();
}

std::string GameRequestAnswerData::ToString() const {
  return fmt::format("userUUID : {} {} game request.", userUUID.ToString(), accept ? "accept" : "refuse");
}

}  // namespace Zelmor::Networking
