/*
 * Serves many clients from one datagram driver, answering numbers inside the engine's frame loop.
 * Start binds and listens; if binding fails, the driver exists but does not listen, and Update
 * does nothing. Each Update pumps the driver, drops ended connections, accepts new ones, answers
 * their events and flushes, in that order. Accepting before reading lets a new connection's
 * waiting events be handled in the same frame.
 */
#include "networking/samples/EngineServerBehavior.h"

#include <algorithm>

#include "networking/samples/SampleValues.h"
#include "platform/engine/Log.h"

namespace Zelmor::Networking {

void EngineServerBehavior::Describe(Engine::FieldList<EngineServerBehavior>& p_fields) {
  p_fields.Field("m_bindAddress", &EngineServerBehavior::m_bindAddress);
  p_fields.Field("m_port", &EngineServerBehavior::m_port);
}

std::uint16_t EngineServerBehavior::BoundPort() const {
  const auto local = m_driver ? m_driver->LocalEndpoint() : std::nullopt;
  return local ? local->port : 0;
}

void EngineServerBehavior::Start() {
  m_driver = std::make_unique<Transport::Driver>(Transport::TransportSettings{});
  m_connections.reserve(16);
  const auto endpoint = Transport::Endpoint::Parse(m_bindAddress, m_port);
  if (!endpoint || !m_driver->Bind(*endpoint)) {
    Engine::Log::Error("Failed to bind to port " + std::to_string(m_port));
    return;
  }
  m_driver->Listen();
  Engine::Log::Message("Listening on " + m_driver->LocalEndpoint()->ToString());
}

void EngineServerBehavior::Update() {
  if (!m_driver || !m_driver->IsListening()) return;
  m_driver->Update();
  // A connection that ended leaves its place to the last one.
  for (std::size_t i = 0; i < m_connections.size();) {
    if (m_driver->GetConnectionState(m_connections[i]) == Transport::ConnectionState::Disconnected) {
      // The index stays put so that the moved entry is checked too: if A has ended in [A, B, C],
      // the list becomes [C, B] and C is examined next.
      m_connections[i] = m_connections.back();
      m_connections.pop_back();
    } else {
      ++i;
    }
  }
  for (auto accepted = m_driver->Accept(); accepted != Transport::k_nullConnection; accepted = m_driver->Accept())
    m_connections.push_back(accepted);
  // The loop variable must be a reference, because a disconnect overwrites the stored id through
  // it. Until the next cleanup, ConnectionCount still includes that entry.
  for (auto& connection : m_connections) {
    for (auto event = m_driver->PopEventForConnection(connection); event.type != Transport::EventType::Empty;
         event = m_driver->PopEventForConnection(connection)) {
      if (event.type == Transport::EventType::Data) {
        if (const auto value = SampleValues::Read(event.data)) {
          // Unsigned addition wraps, so 4294967295 is answered with 1.
          m_driver->Send(Transport::Pipeline(), connection, SampleValues::Write(*value + 2u, 1));
        }
      } else if (event.type == Transport::EventType::Disconnect) {
        connection = Transport::k_nullConnection;  // removed at the next frame
        break;
      }
    }
  }
  m_driver->Flush();
}

void EngineServerBehavior::OnDestroy() {
  if (m_driver) m_driver->Dispose();
  m_driver.reset();
  m_connections.clear();
}

}  // namespace Zelmor::Networking
