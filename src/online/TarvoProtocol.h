#pragma once

#include <cstdint>

#include "networking/Protocol.h"

namespace Tarvo {

// The in-match messages between the two devices of an online match. None is encrypted. 504 and 507
// are reserved names: nothing sends them and no handler takes them.
#define TARVO_IN_MATCH_PROTOCOL(X) \
  X(ClientReady, 500)              \
  X(ServerReadyToPlay, 501)        \
  X(RequestDataContainer, 502)     \
  X(ClientSynched, 503)            \
  X(StartNetGame, 504)             \
  X(RequestFirstPlayer, 505)       \
  X(GameAction, 506)               \
  X(GameActionTimeOut, 507)
ZLM_DECLARE_PROTOCOL(TarvoProtocol, "Tarvo.TarvoProtocol", TARVO_IN_MATCH_PROTOCOL)

constexpr std::int16_t Code(TarvoProtocol p_code) { return static_cast<std::int16_t>(p_code); }

// Registers the in-match family in the process-wide registry; the application does it once at load,
// before the first scene. Calling it again changes nothing.
class TarvoProtocolAdder {
 public:
  static void AddProtocol();
};

}  // namespace Tarvo
