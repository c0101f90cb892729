// A relayed driver's intercept: only a signed answer for its own allocation is taken.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/transport/RelayDatagram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static const Zelmor::Transport::RelayServerData relay = [] {
    Zelmor::Transport::RelayServerData data;
    for (std::size_t i = 0; i < data.allocationId.value.size(); ++i)
      data.allocationId.value[i] = static_cast<std::uint8_t>(i);
    return data;
  }();
  const auto answer = Zelmor::Transport::ParseRelayAnswer(std::span<const std::uint8_t>(p_data, p_size), relay);
  if (answer && !(answer->allocationId == relay.allocationId)) __builtin_trap();
  return 0;
}
