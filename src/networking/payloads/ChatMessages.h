#pragma once

#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

class PublicChatTextMessage : public SerializableData {
 public:
  std::string channel;
  std::string sender;
  std::string text;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  // "sender->chan:channel - text"
  std::string ToString() const;

  friend bool operator==(const PublicChatTextMessage& p_a, const PublicChatTextMessage& p_b) {
    return std::tie(p_a.channel, p_a.sender, p_a.text) == std::tie(p_b.channel, p_b.sender, p_b.text);
  }
};

class PrivateChatTextMessage : public SerializableData {
 public:
  std::string sender;
  // The addressee's user name.
  std::string recipient;
  std::string text;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  // "sender->recipient - text"
  std::string ToString() const;

  friend bool operator==(const PrivateChatTextMessage& p_a, const PrivateChatTextMessage& p_b) {
    return std::tie(p_a.sender, p_a.recipient, p_a.text) == std::tie(p_b.sender, p_b.recipient, p_b.text);
  }
};

}  // namespace Zelmor::Networking
