#include "networking/payloads/DiagnosticInfo.h"

#include <fmt/format.h>

namespace Zelmor::Networking {

std::string CPUInfo::ToString() const { return fmt::format("Instance : {} Usage : {}%", instance, usage); }

std::string NetInterfaceInfo::ToString() const {
  return fmt::format("Instance : {} Received : {}(B/s) Sent : {}(B/s) Total : {}(B/s)", instance, netReceived, netSent,
                     netTotal);
}

std::string ProcessInfo::ToString() const {
  return fmt::format("Instance : {} User Time : {}% Privileged Time {}% Processor Time {}% Thread Count : {}", instance,
                     userTime, privilegedTime, processorTime, threadCount);
}

}  // namespace Zelmor::Networking
