#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/transport/Driver.h"

namespace Zelmor::Networking {

// A sample echo server on the datagram transport itself (no framework socket): every packet's first
// value, a big-endian unsigned 32-bit number v, is answered with v + 2 on the null pipeline.
class EngineServerBehavior : public Engine::Component {
 public:
  static constexpr std::uint16_t k_defaultPort = 9000;

  // Any IPv4 address by default, so a device of the local network can reach it.
  std::string m_bindAddress = "0.0.0.0";
  std::int32_t m_port = k_defaultPort;

  static void Describe(Engine::FieldList<EngineServerBehavior>& p_fields);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool IsListening() const { return m_driver && m_driver->IsListening(); }
  // The bound endpoint's port (the one picked for port 0); 0 when not bound.
  std::uint16_t BoundPort() const;
  std::size_t ConnectionCount() const { return m_connections.size(); }

 private:
  std::unique_ptr<Transport::Driver> m_driver;
  std::vector<Transport::ConnectionId> m_connections;
};

}  // namespace Zelmor::Networking
