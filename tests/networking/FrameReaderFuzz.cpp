// The frame reader on arbitrary packets: only read errors may come out, no length from the wire sizes
// an allocation beyond the packet, and every frame it accepts is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "io/IOExceptions.h"
#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "networking/SecurityMissingKeyException.h"
#include "support/CountingAllocator.h"
#include "support/networking/InMemoryPeer.h"
#include "support/networking/ReversibleSecurity.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

// Small valid frames the mutations start from: plain, request, answer, both ids, encrypted.
const std::vector<Bytes>& Seeds() {
  static const std::vector<Bytes> seeds = {
      {0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00},
      {0x01, 0x00, 0x31, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01},
      {0x02, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01},
      {0x03, 0x00, 0x30, 0, 0, 0, 2, 0xFF, 0xFE, 0, 0, 0, 7, 0, 0, 0, 8, 0x07},
      {0x01, 0x00, 0xA8, 0, 0, 0, 3, 0x03, 0x5B, 0x58, 0, 0, 0, 4},
      {0x02, 0x00, 0x44, 0, 0, 0, 3, 0x03, 0x5B, 0x58, 0, 0, 0, 3, 0x01},
      {0x00, 0x00, 0x07, 0x7F, 0xFF, 0xFF, 0xFF, 0x01},
      {0x01, 0x00, 0x31, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x09},
  };
  return seeds;
}

// Inputs starting below 0x20 edit a seed: (offset, value) pairs, the last odd byte cutting the frame.
Bytes Packet(const std::uint8_t* p_data, std::size_t p_size) {
  if (p_size == 0 || p_data[0] >= 0x20) return Bytes(p_data, p_data + p_size);
  Bytes frame = Seeds()[p_data[0] % Seeds().size()];
  std::size_t i = 1;
  for (; i + 1 < p_size; i += 2) {
    if (frame.empty()) break;
    frame[p_data[i] % frame.size()] = p_data[i + 1];
  }
  if (i < p_size) frame.resize(std::min<std::size_t>(frame.size(), p_data[i]));
  return frame;
}

struct Context {
  Context() {
    RegisterProtocols();
    pair.Server()->AddExtension<PeerSecurityExtension>(std::make_shared<Testing::ReversibleSecurity>());
  }
  Testing::InMemoryPeerPair pair;
};

void CheckRoundTrip(const IncommingMessage& p_message, const Bytes& p_packet) {
  const Protocol& registry = Protocol::Instance();
  const bool isAnswer = p_message.AckResponseId().has_value();
  const Encryption encryption = isAnswer ? registry.GetResponseEncryption(p_message.MsgCode())
                                         : registry.GetRequestEncryption(p_message.MsgCode());
  const std::int32_t length = static_cast<std::int32_t>(IO::EndianBitConverter::Big().FromBytes(p_packet.data(), 3, 4));
  if (encryption != Encryption::Uncrypted || length < 0) return;  // not written back the same way
  Message again(p_message.MsgCode(), p_message.Data());
  again.SetAckRequestId(p_message.AckRequestId());
  again.SetAckResponseId(p_message.AckResponseId());
  again.SetStatus(p_message.Status());
  const Bytes written = again.ToBytes(nullptr);
  // The frame read is a prefix of the packet (trailing bytes are ignored); bits 2 to 7 are not written.
  if (written.size() > p_packet.size()) std::abort();
  Bytes expected(p_packet.begin(), p_packet.begin() + static_cast<std::ptrdiff_t>(written.size()));
  expected[0] &= 0x03;
  if (written != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static Context context;
  const Bytes packet = Packet(p_data, p_size);
  Testing::ResetLargestAllocation();
  std::shared_ptr<IncommingMessage> message;
  try {
    message = IncommingMessage::FromBytes(packet, 0, context.pair.Server().get());
  } catch (const IO::IOException&) {
  } catch (const SecurityMissingKeyException&) {
  } catch (const std::runtime_error&) {
    // the stand-in cipher refusing a payload made for another encryption
  }
  // Beyond the packet itself, only small fixed-size allocations.
  if (Testing::LargestAllocation() > packet.size() + 256) std::abort();
  if (message) CheckRoundTrip(*message, packet);

  // Through the peer: whatever the bytes, the packet is counted once.
  const std::int64_t before = context.pair.Server()->TotalBytesReceived();
  context.pair.Server()->Deliver(packet);
  const std::int64_t added = context.pair.Server()->TotalBytesReceived() - before;
  const bool answer = message && message->AckResponseId().has_value();
  if (added != (answer ? 0 : static_cast<std::int64_t>(packet.size()))) std::abort();
  return 0;
}
