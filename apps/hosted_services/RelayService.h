#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServiceHost.h"
#include "platform/transport/RelayDatagram.h"

namespace HostedServices {

struct RelayOptions {
  std::string dataHost = "127.0.0.1";
  int dataPort = 0;
  std::string publicHost;  // the host the endpoints name; the data host when empty
  int allocTtlSeconds = 60;
  int idleTtlSeconds = 30;
  double dropRate = 0;
  int delayMs = 0;
  double duplicateRate = 0;
};

// Relay control over HTTP (allocate, join code, join, regions, release) and the relay's data plane:
// one shared data port where every party binds with signed control datagrams, and one relay port per
// bound guest, so the host sees each guest as a distinct peer. Forwarding is transparent; everything
// else is dropped and counted. State lives under the host's state lock, shared with the I/O thread.
class RelayService {
 public:
  static constexpr const char* k_region = "local-1";
  static constexpr int k_minimumConnections = 2;
  static constexpr int k_maximumConnections = 8;
  static constexpr std::size_t k_maximumAllocations = 1000;
  static constexpr int k_failedJoinsPerMinute = 10;

  RelayService(ServiceHost& p_host, RelayOptions p_options);
  ~RelayService();

  // Opens the data port; its real port, or -1.
  int Open();
  void Start();
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  using IdBytes = std::array<std::uint8_t, 16>;

  struct Allocation {
    std::string id;
    IdBytes idBytes{};
    Zelmor::Transport::RelayHMACKey key;
    std::vector<std::uint8_t> connectionData;
    std::string owner;
    bool isHost = true;
    std::string hostId;  // guests: their host allocation
    int maxConnections = 0;
    std::string joinCode;
    std::vector<std::string> guests;  // hosts: their guest allocations
    bool bound = false;
    sockaddr_in boundAddress{};
    Clock::time_point lastHeard{};
    Clock::time_point unboundSince{};
    std::uint64_t lastNonce = 0;
    int relaySocket = -1;  // guests: their relay port, once bound
    std::uint16_t relayPort = 0;
    std::uint64_t forwarded = 0;
    std::uint64_t dropped = 0;
    std::uint64_t badHmac = 0;
    std::uint64_t staleNonce = 0;
    std::uint64_t faultDropped = 0;
    std::uint64_t faultDelayed = 0;
  };
  struct Delayed {
    Clock::time_point due;
    int socket;  // -1: a control datagram received from p_to, handled when due
    sockaddr_in to;
    std::vector<std::uint8_t> bytes;
  };
  // An injected fault of one allocation's datagrams; on a host allocation it covers its guests too.
  // The bind phase is the control datagrams a party sends (Bind, Ping, Release), the data phase the
  // datagrams forwarded to or from it.
  enum class FaultPhase { Bind, Data, All };
  struct Fault {
    bool drop = true;  // else delay
    int delayMs = 0;
    FaultPhase phase = FaultPhase::All;
    int count = 1;  // datagrams still to act on; -1 for ever
  };

  void RegisterRoutes();
  void InstallFault(const nlohmann::json& p_body);
  // The fault acting on a datagram of p_allocation in p_phase, counted down; none when none acts.
  std::optional<Fault> TakeFault(Allocation& p_allocation, FaultPhase p_phase);
  // Queued in due order, beside the datagrams delayed by the impairment options.
  void Delay(int p_delayMs, int p_socket, const sockaddr_in& p_to, const std::uint8_t* p_data, std::size_t p_size);
  nlohmann::json AllocationJson(const Allocation& p_allocation) const;
  Allocation& NewAllocation(const std::string& p_owner, bool p_isHost);
  Allocation* Find(const std::string& p_id);
  void Remove(const std::string& p_id);
  void Unbind(Allocation& p_allocation);

  void Run();
  void Sweep();
  // p_faulted: a control datagram whose injected delay is over, which no fault acts on again.
  void OnDataPort(const std::uint8_t* p_data, std::size_t p_size, const sockaddr_in& p_from, bool p_faulted = false);
  void OnControl(Allocation& p_allocation, const Zelmor::Transport::RelayControlMessage& p_message,
                 const sockaddr_in& p_from);
  void OnRelayPort(Allocation& p_guest, const std::uint8_t* p_data, std::size_t p_size, const sockaddr_in& p_from);
  void Answer(const Allocation& p_allocation, Zelmor::Transport::RelayMessageType p_type, std::uint64_t p_nonce,
              std::uint16_t p_reason, const sockaddr_in& p_to);
  // Sends with the impairments applied, p_extraDelayMs later.
  void Forward(int p_socket, const sockaddr_in& p_to, const std::uint8_t* p_data, std::size_t p_size,
               int p_extraDelayMs = 0);
  void SendNow(int p_socket, const sockaddr_in& p_to, const std::uint8_t* p_data, std::size_t p_size);
  Allocation* GuestAt(const sockaddr_in& p_from);

  ServiceHost& m_host;
  RelayOptions m_options;
  int m_dataSocket = -1;
  std::uint16_t m_dataPort = 0;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;

  // Under the host's state lock:
  std::map<std::string, std::unique_ptr<Allocation>> m_allocations;
  std::map<IdBytes, std::string> m_byIdBytes;
  std::map<std::string, std::string> m_joinCodes;                      // code -> host allocation
  std::map<std::string, std::deque<Clock::time_point>> m_failedJoins;  // player -> recent failures
  std::vector<int> m_socketsToClose;
  std::uint64_t m_unknownDropped = 0;
  std::deque<Delayed> m_delayed;
  std::map<std::string, Fault> m_faults;  // allocation id -> its fault
  std::mt19937_64 m_random{std::random_device{}()};
};

}  // namespace HostedServices
