#include "networking/payloads/ChatMessages.h"

namespace Zelmor::Networking {

void PublicChatTextMessage::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(channel);
  p_writer.Write(sender);
  p_writer.Write(text);
}

void PublicChatTextMessage::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  channel = p_reader.ReadString();
  sender = p_reader.ReadString();
  text = p_reader.ReadString();
}

std::string PublicChatTextMessage::ToString() const { return sender + "->chan:" + channel + " - " + text; }

void PrivateChatTextMessage::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(sender);
  p_writer.Write(recipient);
  p_writer.Write(text);
}

void PrivateChatTextMessage::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  sender = p_reader.ReadString();
  recipient = p_reader.ReadString();
  text = p_reader.ReadString();
}

std::string PrivateChatTextMessage::ToString() const { return sender + "->" + recipient + " - " + text; }

}  // namespace Zelmor::Networking
