/*
 * Runs the client half of a ping-pong over a datagram driver, all from engine callbacks. Awake
 * must create the driver before OnEnable can connect with it. Update then pumps the driver, turns
 * its events into a single pending send time, and sends once that time has passed. Disabling drops
 * the connection but keeps the driver, so enabling again can reconnect; destroying disposes of the
 * driver.
 */
#include "networking/samples/EngineClientBehavior.h"

#include "networking/samples/SampleValues.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Zelmor::Networking {

void EngineClientBehavior::Describe(Engine::FieldList<EngineClientBehavior>& p_fields) {
  p_fields.Field("m_framerate", &EngineClientBehavior::m_framerate);
  p_fields.Field("m_address", &EngineClientBehavior::m_address);
  p_fields.Field("m_port", &EngineClientBehavior::m_port);
}

void EngineClientBehavior::Awake() {
  Engine::Application::SetTargetFrameRate(m_framerate);
  m_driver = std::make_unique<Transport::Driver>(Transport::TransportSettings{});
  m_connection = Transport::k_nullConnection;
}

void EngineClientBehavior::OnEnable() {
  if (!m_driver) return;
  const auto endpoint = Transport::Endpoint::Parse(m_address, m_port);
  if (!endpoint) {
    Engine::Log::Error("Not an IPv4 endpoint: " + m_address + ":" + std::to_string(m_port));
    return;
  }
  m_connection = m_driver->Connect(*endpoint);
  Engine::Log::Message("Connecting to " + endpoint->AddressText());
}

void EngineClientBehavior::SendValueIn(double p_seconds) {
  // There is one slot, so a newer request replaces a send still pending.
  m_sendAt = Engine::Time::RealtimeSinceStartup() + p_seconds;
}

void EngineClientBehavior::Update() {
  if (!m_driver) return;
  m_driver->Update();
  if (m_connection != Transport::k_nullConnection) {
    for (auto event = m_driver->PopEventForConnection(m_connection); event.type != Transport::EventType::Empty;
         event = m_driver->PopEventForConnection(m_connection)) {
      if (event.type == Transport::EventType::Connect) {
        Engine::Log::Message("We are now connected to the server");
        m_connected = true;
        SendValueIn(0.2);
      } else if (event.type == Transport::EventType::Data) {
        if (const auto value = SampleValues::Read(event.data)) Engine::Log::Message("<< " + std::to_string(*value));
        SendValueIn(0.1);
        // Events left in the queue wait for a later Update.
        break;  // one answer a frame
      } else if (event.type == Transport::EventType::Disconnect) {
        Engine::Log::Message("Client got disconnected from server");
        // Clearing the id here keeps OnDisable from disconnecting a connection that has already
        // ended.
        m_connection = Transport::k_nullConnection;
        m_connected = false;
        m_sendAt.reset();
        break;
      }
    }
  }
  // The delays are lower bounds, since the time is checked once per Update: at 2 frames a second,
  // a 0.1 s delay is met about 0.5 s later. Sending does not set a new time; a Connect or Data
  // event does.
  if (m_sendAt && Engine::Time::RealtimeSinceStartup() >= *m_sendAt) {
    m_sendAt.reset();
    SendValue();
  }
  m_driver->Flush();
}

void EngineClientBehavior::SendValue() {
  if (!m_connected) return;
  // Both bounds are inclusive, so the value spans the whole unsigned 32-bit range except 0.
  const std::uint32_t value = std::uniform_int_distribution<std::uint32_t>(1, 4294967295u)(m_random);
  Engine::Log::Message(">> " + std::to_string(value));
  m_driver->Send(Transport::Pipeline(), m_connection, SampleValues::Write(value, 80));
}

void EngineClientBehavior::OnDisable() {
  if (m_driver && m_connection != Transport::k_nullConnection) m_driver->Disconnect(m_connection);
  m_connection = Transport::k_nullConnection;
  m_connected = false;
  m_sendAt.reset();
}

void EngineClientBehavior::OnDestroy() {
  if (m_driver) m_driver->Dispose();
  m_driver.reset();
  m_connection = Transport::k_nullConnection;
}

}  // namespace Zelmor::Networking
