#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"
#include "platform/services/RelayService.h"

namespace Zelmor::Networking {

// Scene component in front of the hosted relay service: starts its calls and keeps their results.
// Every request returns at once; its callback (may be empty) runs on the main thread with the reason
// 15000 on success, the service's own reason on its failures and 15999 on any other. Failures never
// escape and leave the stored allocations as they were; the last request to finish wins.
class EngineRelayCtrl : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "EngineRelayCtrl";
  static constexpr const char* k_typeName = "Zelmor.EngineRelayCtrl";
  static constexpr std::int32_t k_noError = 15000;
  static constexpr std::int32_t k_unknownError = 15999;
  static constexpr std::int32_t k_developerConnections = 4;

  using ReasonCallback = std::function<void(std::int32_t)>;
  using JoinCodeCallback = std::function<void(const std::string&, std::int32_t)>;
  using RegionsCallback = std::function<void(const std::vector<Services::RelayRegion>&, std::int32_t)>;

  EngineRelayCtrl();
  ~EngineRelayCtrl() override;

  // The service to call; by default the hosted services at m_servicesUrl, made at the first request.
  void SetService(std::shared_ptr<Services::IRelayService> p_service);
  // Calls made from now on go to the services at this address (a service set above stays).
  void SetServicesUrl(std::string p_url) {
    m_servicesUrl = std::move(p_url);
    if (!m_serviceGiven) m_service.reset();
  }

  void RequestAllocation(std::int32_t p_maxConnections, ReasonCallback p_callback);
  // Without a host allocation: fails with 15999. A failure empties the stored join code.
  void RequestJoinCode(JoinCodeCallback p_callback);
  void JoinAllocation(const std::string& p_joinCode, ReasonCallback p_callback);
  // A failure answers with an empty list.
  void RequestRegions(RegionsCallback p_callback);
  // Forgets both allocations; the join code stays.
  void Reset();

  const std::shared_ptr<const Services::RelayAllocation>& Allocation() const { return m_allocation; }
  const std::shared_ptr<const Services::RelayJoinAllocation>& JoinedAllocation() const { return m_joinedAllocation; }
  const std::string& JoinCode() const { return m_joinCode; }
  void SetJoinCode(std::string p_joinCode) { m_joinCode = std::move(p_joinCode); }
  // The host allocation's id, or the all-zero GUID.
  IO::Guid AllocationID() const;
  // The host allocation's region, or the empty text.
  std::string AllocationRegion() const;

  // Developer actions, without callback: the outcome is logged.
  void D_RequestAllocation();
  void D_GetJoinCode();
  void D_RequestRegions();
  void D_JoinAllocation();

  // True, with the exception, when p_exception is the relay service's own.
  static bool TryParseRelayException(const std::exception_ptr& p_exception,
                                     std::shared_ptr<const Services::RelayServiceException>& o_relayException);

  static void Describe(Engine::FieldList<EngineRelayCtrl>& p_fields);
  static void RegisterType();

 private:
  static std::int32_t ReasonOf(const std::exception_ptr& p_exception);
  Services::IRelayService& Service();

  std::shared_ptr<const Services::RelayAllocation> m_allocation;
  std::shared_ptr<const Services::RelayJoinAllocation> m_joinedAllocation;
  std::string m_joinCode;
  std::string m_servicesUrl = "http://127.0.0.1:7350";
  std::shared_ptr<Services::IRelayService> m_service;
  bool m_serviceGiven = false;
  // Completions that arrive after the component is gone find it expired.
  std::shared_ptr<EngineRelayCtrl*> m_alive;
};

}  // namespace Zelmor::Networking
