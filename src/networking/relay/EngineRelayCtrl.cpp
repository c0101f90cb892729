/*
 * Passes relay requests to a service and turns each completion into a reason number, a stored
 * result and a callback. Completions share a small cell holding the component's address, which the
 * destructor empties; a late completion then skips the store but still calls back. A host
 * allocation has to be stored before a join code can be asked for, since its id is what the
 * service is given. The D_ methods run the same requests and log their outcome.
 */
#include "networking/relay/EngineRelayCtrl.h"

#include "platform/engine/Log.h"

namespace Zelmor::Networking {

using Services::RelayServiceException;

namespace {

// The detail is optional: a failed join code request, whose code is empty, logs "EngineRelayCtrl:
// GetJoinCode 15999" with nothing after the number.
void LogReason(const std::string& p_action, std::int32_t p_reason, const std::string& p_detail = {}) {
  Engine::Log::Message(std::string(EngineRelayCtrl::k_tag) + ": " + p_action + " " + std::to_string(p_reason) +
                       (p_detail.empty() ? "" : " " + p_detail));
}

}  // namespace

EngineRelayCtrl::EngineRelayCtrl() : m_alive(std::make_shared<EngineRelayCtrl*>(this)) {}

// Empties the cell that pending completions still hold. They test it and then use it without a
// lock, so this must run on the same thread as the completions.
EngineRelayCtrl::~EngineRelayCtrl() { *m_alive = nullptr; }

void EngineRelayCtrl::SetService(std::shared_ptr<Services::IRelayService> p_service) {
  m_service = std::move(p_service);
  // Passing null returns to the default: the next request makes a service from m_servicesUrl, and
  // SetServicesUrl may drop that one again.
  m_serviceGiven = m_service != nullptr;
}

Services::IRelayService& EngineRelayCtrl::Service() {
  if (!m_service) m_service = Services::MakeRelayService(m_servicesUrl);
  return *m_service;
}

bool EngineRelayCtrl::TryParseRelayException(const std::exception_ptr& p_exception,
                                             std::shared_ptr<const RelayServiceException>& o_relayException) {
  // Cleared first, so a false result always comes with an empty pointer.
  o_relayException.reset();
  if (!p_exception) return false;
  try {
    // An exception_ptr can only be inspected by throwing it again. The relay exception is copied
    // into the shared pointer, so it outlives the handler.
    std::rethrow_exception(p_exception);
  } catch (const RelayServiceException& e) {
    o_relayException = std::make_shared<const RelayServiceException>(e);
    return true;
  } catch (...) {
    return false;
  }
}

std::int32_t EngineRelayCtrl::ReasonOf(const std::exception_ptr& p_exception) {
  std::shared_ptr<const RelayServiceException> relay;
  return TryParseRelayException(p_exception, relay) ? relay->Reason() : k_unknownError;
}

void EngineRelayCtrl::RequestAllocation(std::int32_t p_maxConnections, ReasonCallback p_callback) {
  Service().CreateAllocation(p_maxConnections, [alive = m_alive, callback = std::move(p_callback)](
                                                   Services::ServiceResult<Services::RelayAllocation> p_result) {
    std::int32_t reason = k_noError;
    // The value is only taken when there is no error, and only when the component still exists to
    // keep it.
    if (p_result.error)
      reason = ReasonOf(p_result.error);
    else if (*alive)
      (*alive)->m_allocation = std::make_shared<const Services::RelayAllocation>(std::move(*p_result.value));
    if (callback) callback(reason);
  });
}

void EngineRelayCtrl::RequestJoinCode(JoinCodeCallback p_callback) {
  // One completion serves both the missing allocation and the service's answer, so storing the
  // code and calling back work alike in both cases.
  auto complete = [alive = m_alive, callback = std::move(p_callback)](Services::ServiceResult<std::string> p_result) {
    std::int32_t reason = k_noError;
    std::string code;
    if (p_result.error)
      reason = ReasonOf(p_result.error);
    else
      code = std::move(*p_result.value);
    // Stored before the callback runs, so a callback that reads JoinCode() sees the new code, or
    // the empty one after a failure.
    if (*alive) (*alive)->m_joinCode = code;
    if (callback) callback(code, reason);
  };
  if (!m_allocation) {
    Services::ServiceResult<std::string> failed;
    // Not a relay exception, so ReasonOf turns it into 15999. This path calls back before
    // RequestJoinCode returns.
    failed.error = std::make_exception_ptr(std::runtime_error("no host allocation to ask a join code for"));
    complete(std::move(failed));
    return;
  }
  Service().GetJoinCode(m_allocation->allocationId, std::move(complete));
}

void EngineRelayCtrl::JoinAllocation(const std::string& p_joinCode, ReasonCallback p_callback) {
  Service().JoinAllocation(p_joinCode, [alive = m_alive, callback = std::move(p_callback)](
                                           Services::ServiceResult<Services::RelayJoinAllocation> p_result) {
    std::int32_t reason = k_noError;
    if (p_result.error)
      reason = ReasonOf(p_result.error);
    else if (*alive)
      (*alive)->m_joinedAllocation = std::make_shared<const Services::RelayJoinAllocation>(std::move(*p_result.value));
    if (callback) callback(reason);
  });
}

void EngineRelayCtrl::RequestRegions(RegionsCallback p_callback) {
  // Nothing is kept on the component here, so the completion does not need the shared cell.
  Service().ListRegions(
      [callback = std::move(p_callback)](Services::ServiceResult<std::vector<Services::RelayRegion>> p_result) {
        std::int32_t reason = k_noError;
        std::vector<Services::RelayRegion> regions;
        if (p_result.error)
          reason = ReasonOf(p_result.error);
        else
          regions = std::move(*p_result.value);
        if (callback) callback(regions, reason);
      });
}

void EngineRelayCtrl::Reset() {
  // Requests already under way are not cancelled; one that succeeds later stores its allocation
  // again.
  m_allocation.reset();
  m_joinedAllocation.reset();
}

IO::Guid EngineRelayCtrl::AllocationID() const { return m_allocation ? m_allocation->allocationId : IO::Guid::Empty(); }

std::string EngineRelayCtrl::AllocationRegion() const { return m_allocation ? m_allocation->region : std::string(); }

void EngineRelayCtrl::D_RequestAllocation() {
  RequestAllocation(k_developerConnections, [](std::int32_t p_reason) { LogReason("RequestAllocation", p_reason); });
}

void EngineRelayCtrl::D_GetJoinCode() {
  RequestJoinCode([](const std::string& p_code, std::int32_t p_reason) { LogReason("GetJoinCode", p_reason, p_code); });
}

void EngineRelayCtrl::D_RequestRegions() {
  RequestRegions([](const std::vector<Services::RelayRegion>& p_regions, std::int32_t p_reason) {
    std::string list;
    // The separator goes in only once the list has text, so ids a and b give "a, b".
    for (const auto& region : p_regions) list += (list.empty() ? "" : ", ") + region.id;
    LogReason("RequestRegions", p_reason, list);
  });
}

void EngineRelayCtrl::D_JoinAllocation() {
  // Uses the stored code, which comes from SetJoinCode or from the last join code request to
  // finish.
  JoinAllocation(m_joinCode, [](std::int32_t p_reason) { LogReason("JoinAllocation", p_reason); });
}

// Lists only the join code and the service address; the allocations, which are results of
// requests, are left out.
void EngineRelayCtrl::Describe(Engine::FieldList<EngineRelayCtrl>& p_fields) {
  p_fields.Field("m_joinCode", &EngineRelayCtrl::m_joinCode);
  p_fields.Field("m_servicesUrl", &EngineRelayCtrl::m_servicesUrl);
}

void EngineRelayCtrl::RegisterType() { Engine::TypeRegistry::Register<EngineRelayCtrl>(k_typeName); }

}  // namespace Zelmor::Networking
