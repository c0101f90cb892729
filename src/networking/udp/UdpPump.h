#pragma once

#include <memory>

#include "platform/transport/Driver.h"
#include "threading/Action.h"

namespace Zelmor::Networking {

// The per-frame work of a datagram socket on the main thread: its pump, and after the pump stops,
// the serving of goodbyes still under way (so frames sent before a disconnect still leave).
class UdpPump {
 public:
  UdpPump(Threading::Action p_process, std::shared_ptr<Transport::Driver> p_driver);
  ~UdpPump();  // stops both
  UdpPump(const UdpPump&) = delete;
  UdpPump& operator=(const UdpPump&) = delete;

  // Throws std::logic_error "Process already running." when the pump runs already.
  void Start();
  void Stop();
  bool IsRunning() const;
  // Serves the driver each frame while it has goodbyes under way; nothing when it has none.
  void ServeGoodbyes();
  void StopServingGoodbyes();
  void SetDriver(std::shared_ptr<Transport::Driver> p_driver);

 private:
  void Serve();

  Threading::Action m_process;
  std::shared_ptr<Transport::Driver> m_driver;
};

}  // namespace Zelmor::Networking
