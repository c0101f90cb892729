/*
 * Writes two optional texts to the binary stream in a fixed order and takes them back in that
 * order; the readable form shows an absent text just like an empty one.
 */
#include "networking/payloads/ExempleMessage.h"

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

void ExempleMessage::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  PayloadHelpers::WriteText(p_writer, mavar);
  PayloadHelpers::WriteText(p_writer, mavar2);
}

void ExempleMessage::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  mavar = p_reader.ReadString();
  mavar2 = p_reader.ReadString();
}

std::string ExempleMessage::ToString() const {
  return "var1 : '" + mavar.value_or("") + "' - var2 : '" + mavar2.value_or("") + "'";
}

}  // namespace Zelmor::Networking
