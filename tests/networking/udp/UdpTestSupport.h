/*
 * Runs datagram sockets inside the test process: a fixture boots an engine and steps it frame by
 * frame, and two recorders keep what the sockets' callbacks and events carried. A test listens on
 * loopback, connects a client, pumps frames until a condition holds, then reads the recorders.
 * These lock around their data, as calls may come from other threads. A journal must outlive the
 * callbacks it handed out and the watches that write to it, and a watched socket must outlive its
 * watch.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "common/Singleton.h"
#include "networking/ISocket.h"
#include "networking/ProtocolFamilies.h"
#include "networking/udp/UdpClientSocket.h"
#include "networking/udp/UdpServerSocket.h"
#include "platform/engine/EngineHarness.h"
#include "threading/DispatcherReset.h"
#include "threading/ZLMThread.h"

namespace Zelmor::Testing {

using namespace std::chrono_literals;

// Settings that fail a silent peer within 2 s instead of 30.
inline Transport::TransportSettings QuickSettings(int p_peerCapacity = 64) {
  Transport::TransportSettings settings = Networking::UdpNetSettings::BuildDefaultNetworkSetting();
  settings.disconnectTimeoutMs = 2000;
  settings.peerCapacity = p_peerCapacity;
  return settings;
}

// An engine stepped by hand with the main-thread dispatcher, so the sockets' pumps run; between
// frames the test waits on the transport rather than spinning.
class UdpTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the protocols are registered after the harness has
  // booted. gtest makes a new fixture for each test, so this repeats within one process.
  UdpTest() { Networking::RegisterProtocols(); }

  // Static, since the harness's initializer calls it while the fixture is still being built.
  static Engine::EngineConfig Config() {
    Engine::EngineConfig config;
    config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
    return config;
  }

  void Frame() {
    harness.Step();
    Transport::Driver::WaitForAny(1);
  }
  // Tests the condition before each frame, so one that already holds returns true without stepping
  // the engine. p_done runs many times and should bear being repeated.
  bool PumpUntil(const std::function<bool()>& p_done, std::chrono::milliseconds p_limit = 5000ms) {
    const auto giveUp = std::chrono::steady_clock::now() + p_limit;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (p_done()) return true;
      Frame();
    }
    // The last frame may have met the condition just as the time ran out, so it is tested once
    // more. With a limit of 0 this is the one test made.
    return p_done();
  }
  void PumpFor(std::chrono::milliseconds p_time) {
    PumpUntil([] { return false; }, p_time);
  }

  // A listening server on 127.0.0.1 and its port.
  static std::uint16_t ListenOnLoopback(Networking::UdpServerSocket& p_server) {
    // Port 0 has the system pick a free port, so tests running side by side do not collide.
    // EXPECT_TRUE does not stop the test: after a failed listen the next line still runs, and
    // returns 0 if there is no endpoint.
    EXPECT_TRUE(p_server.Listen("127.0.0.1", 0, {}));
    return p_server.LocalEndpoint() ? p_server.LocalEndpoint()->port : 0;
  }
  // Connects the client and waits until both ends see the connection.
  bool ConnectTo(Networking::UdpClientSocket& p_client, Networking::UdpServerSocket& p_server, std::uint16_t p_port,
                 std::size_t p_serverPeers = 1) {
    p_client.Connect("127.0.0.1", p_port, {});
    // p_serverPeers is the total the server must hold, not the number added. For a second client
    // pass 2, as the first client's peer already satisfies 1.
    return PumpUntil([&] {
      return p_client.Status() == Networking::ConnectionStatus::Connected && p_server.Peers().size() >= p_serverPeers;
    });
  }

  ZlmTest::DispatcherReset dispatcherReset;  // before the harness: reset before its boot and after its shutdown
  Engine::EngineHarness harness{Config()};
};

// Keeps what callbacks and events carried, from any thread, in arrival order.
class Journal {
 public:
  using Response = std::tuple<Networking::ResponseStatus, Networking::IncommingMessagePtr, Networking::NetworkError>;

  // The callback keeps this journal and o_into by reference, so both must live until the last
  // call. While calls may still come, read the list through SizeOf or Copy, which take the same
  // lock.
  Networking::ResponseCallback ResponseTo(std::vector<Response>& o_into) {
    return [this, &o_into](Networking::ResponseStatus p_status, const Networking::IncommingMessagePtr& p_message,
                           Networking::NetworkError p_error) {
      std::lock_guard lock(m_mutex);
      o_into.emplace_back(p_status, p_message, p_error);
    };
  }
  // Success is stored like failure, so the list's size is the number of calls and a callback run
  // twice shows as 2.
  Networking::ResultCallback ResultTo(std::vector<Networking::NetworkError>& o_into) {
    return [this, &o_into](Networking::NetworkError p_error) {
      std::lock_guard lock(m_mutex);
      o_into.push_back(p_error);
    };
  }
  void Note(std::string p_entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(p_entry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
  }
  // The list is the caller's but the lock is this journal's, so it protects a list filled through
  // this same journal.
  template <class T>
  std::size_t SizeOf(const std::vector<T>& p_list) const {
    std::lock_guard lock(m_mutex);
    return p_list.size();
  }
  template <class T>
  std::vector<T> Copy(const std::vector<T>& p_list) const {
    std::lock_guard lock(m_mutex);
    return p_list;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_entries;
};

// Listens to a socket's four events and notes them ("Connected", "Disconnected:Timeout", ...), and
// keeps its log lines.
class SocketWatch {
 public:
  explicit SocketWatch(Networking::ISocket& p_socket, Journal& p_journal) : m_socket(p_socket), m_journal(p_journal) {
    m_socket.Connected() += Networking::ISocket::ConnectedEvent::DelegateType(this, &SocketWatch::OnConnected);
    m_socket.Disconnected() += Networking::ISocket::DisconnectedEvent::DelegateType(this, &SocketWatch::OnDisconnected);
    m_socket.Error() += Networking::ISocket::ErrorEvent::DelegateType(this, &SocketWatch::OnError);
    m_socket.LogMessage() += Networking::ISocket::LogMessageEvent::DelegateType(this, &SocketWatch::OnLog);
  }
  // Each delegate is rebuilt from the same object and method as in the constructor to name the
  // subscription to drop. Left in place, a later event would call into a destroyed watch.
  ~SocketWatch() {
    m_socket.Connected() -= Networking::ISocket::ConnectedEvent::DelegateType(this, &SocketWatch::OnConnected);
    m_socket.Disconnected() -= Networking::ISocket::DisconnectedEvent::DelegateType(this, &SocketWatch::OnDisconnected);
    m_socket.Error() -= Networking::ISocket::ErrorEvent::DelegateType(this, &SocketWatch::OnError);
    m_socket.LogMessage() -= Networking::ISocket::LogMessageEvent::DelegateType(this, &SocketWatch::OnLog);
  }
  SocketWatch(const SocketWatch&) = delete;
  SocketWatch& operator=(const SocketWatch&) = delete;

  int CountLogs(LogLevel p_level, const std::string& p_part) const {
    std::lock_guard lock(m_mutex);
    int count = 0;
    // Each comparison adds 0 or 1. An empty p_part matches every line of the level.
    for (const auto& [level, text] : m_logs) count += level == p_level && text.find(p_part) != std::string::npos;
    return count;
  }
  // With the lines "a" and "ab" at one level, CountLogs finds "a" twice and this once.
  int CountExactLogs(LogLevel p_level, const std::string& p_text) const {
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto& [level, text] : m_logs) count += level == p_level && text == p_text;
    return count;
  }
  // Null until the first Connected event, and still set after a disconnect, which does not clear
  // it.
  Networking::PeerPtr LastPeer() const {
    std::lock_guard lock(m_mutex);
    return m_lastPeer;
  }

 private:
  void OnConnected(const void*, const Networking::PeerPtr& p_peer) {
    {
      // The peer is stored before the note is made, so a test that sees "Connected" finds LastPeer
      // set. The block frees this lock before the journal takes its own, so the two are not held
      // together.
      std::lock_guard lock(m_mutex);
      m_lastPeer = p_peer;
    }
    m_journal.Note("Connected");
  }
  void OnDisconnected(const void*, const Networking::PeerPtr& p_peer, Networking::NetworkError p_error) {
    // A timeout without a peer reads "Disconnected:nopeer:Timeout".
    m_journal.Note(std::string("Disconnected:") + (p_peer ? "" : "nopeer:") + Networking::NetworkErrorName(p_error));
  }
  void OnError(const void*, const Networking::PeerPtr&, Networking::NetworkError p_error) {
    m_journal.Note("Error:" + Networking::NetworkErrorName(p_error));
  }
  void OnLog(LogLevel p_level, std::string_view, const Networking::LogTextProducer& p_text) {
    // The text is produced before the lock is taken, so a producer that logs to this socket again
    // does not block on its own thread's lock.
    std::string text = p_text();
    std::lock_guard lock(m_mutex);
    m_logs.emplace_back(p_level, std::move(text));
  }

  Networking::ISocket& m_socket;
  Journal& m_journal;
  mutable std::mutex m_mutex;
  std::vector<std::pair<LogLevel, std::string>> m_logs;
  Networking::PeerPtr m_lastPeer;
};

}  // namespace Zelmor::Testing
