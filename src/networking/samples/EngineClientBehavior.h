#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldList.h"
#include "platform/transport/Driver.h"

namespace Zelmor::Networking {

// A sample client of the echo server on the datagram transport itself: once connected it sends a
// random value (80 times over, 320 bytes) and, each time an answer comes, the next one.
class EngineClientBehavior : public Engine::Component {
 public:
  // The application's frame rate while the sample runs.
  std::int32_t m_framerate = 2;
  std::string m_address = "127.0.0.1";
  std::int32_t m_port = 9000;

  static void Describe(Engine::FieldList<EngineClientBehavior>& p_fields);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool IsConnected() const { return m_connected; }

 private:
  void SendValue();
  void SendValueIn(double p_seconds);

  std::unique_ptr<Transport::Driver> m_driver;
  Transport::ConnectionId m_connection = Transport::k_nullConnection;
  bool m_connected = false;
  std::optional<double> m_sendAt;
  std::mt19937 m_random{std::random_device{}()};
};

}  // namespace Zelmor::Networking
