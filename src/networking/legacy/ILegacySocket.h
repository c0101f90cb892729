#pragma once

#include <cstdint>

#include "networking/ISocket.h"

namespace Zelmor::Networking {

// The socket side of legacy peers: the transport host it runs on, and (from ISocket) the channel of
// each delivery type.
class ILegacySocket : public virtual ISocket {
 public:
  // The transport host id; -1 while the socket has none.
  virtual std::int32_t SocketId() const = 0;
};

}  // namespace Zelmor::Networking
