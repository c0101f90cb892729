// The relay's reading of a datagram on its data port: shape first, then the signature.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/transport/RelayDatagram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::span<const std::uint8_t> datagram(p_data, p_size);
  const auto message = Zelmor::Transport::ParseRelayControl(datagram);
  if (message) {
    Zelmor::Transport::RelayHMACKey key;
    (void)Zelmor::Transport::VerifyRelayControl(datagram, key);
    // What parses re-encodes to the same shape.
    const auto again = Zelmor::Transport::EncodeRelayControl(*message, key);
    if (!Zelmor::Transport::ParseRelayControl(again)) __builtin_trap();
  }
  return 0;
}
