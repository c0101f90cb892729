#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/Guid.h"

// The hosted relay service as its callers see it: allocations for a number of connections, join
// codes, joins and regions. Failures carry the service's numeric reason.
namespace Zelmor::Services {

using ByteArray = std::vector<std::uint8_t>;

struct RelayServerEndpoint {
  std::string connectionType;  // "udp"
  std::string host;
  std::uint16_t port = 0;
  bool secure = false;
};

struct RelayAllocation {
  IO::Guid allocationId;
  std::string region;
  std::vector<RelayServerEndpoint> serverEndpoints;
  ByteArray key;  // 64 bytes
  ByteArray connectionData;
  ByteArray allocationIdBytes;
};

struct RelayJoinAllocation : RelayAllocation {
  ByteArray hostConnectionData;
};

struct RelayRegion {
  std::string id;
  std::string description;
};

// A failure of the relay service: its reason (15001 to 15998 from the service, 15408 for a time-out,
// 15999 for a refused or unreadable answer).
class RelayServiceException : public std::runtime_error {
 public:
  static constexpr std::int32_t k_timeout = 15408;
  static constexpr std::int32_t k_unknown = 15999;

  RelayServiceException(std::int32_t p_reason, const std::string& p_message)
      : std::runtime_error(p_message), m_reason(p_reason) {}
  std::int32_t Reason() const { return m_reason; }

 private:
  std::int32_t m_reason;
};

// The outcome of one call: a value, or the exception it failed with.
template <class T>
struct ServiceResult {
  std::optional<T> value;
  std::exception_ptr error;
};
template <class T>
using ServiceCompletion = std::function<void(ServiceResult<T>)>;

// Each call returns at once and completes exactly once, on the main thread (kept across scene
// unloads).
class IRelayService {
 public:
  virtual ~IRelayService() = default;
  virtual void CreateAllocation(std::int32_t p_maxConnections, ServiceCompletion<RelayAllocation> p_done) = 0;
  virtual void GetJoinCode(const IO::Guid& p_allocationId, ServiceCompletion<std::string> p_done) = 0;
  virtual void JoinAllocation(const std::string& p_joinCode, ServiceCompletion<RelayJoinAllocation> p_done) = 0;
  virtual void ListRegions(ServiceCompletion<std::vector<RelayRegion>> p_done) = 0;
};

// The relay service of the hosted services at p_baseUrl ("http://127.0.0.1:7350"), reached from a
// worker thread of its own with a connect time-out of 2 s and a read time-out of 5 s. It signs in
// anonymously on first use, and once more when a token is refused.
std::shared_ptr<IRelayService> MakeRelayService(const std::string& p_baseUrl);

}  // namespace Zelmor::Services
