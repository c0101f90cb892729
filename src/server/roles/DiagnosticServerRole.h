#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/FieldList.h"
#include "server/ServerRoleBehaviour.h"

namespace Zelmor::Server {

// Holds the thresholds of a system-load watch and its sampling clock. It samples nothing yet and
// answers nothing: codes 88 and 89 have no handler on the server.
class DiagnosticServerRole : public ServerRoleBehaviour {
 public:
  static constexpr const char* k_tag = "DiagnosticServerRole";

  float m_samplePeriodInSec = 1;
  float m_elapsed = 0;
  float m_memoryWarning = 80;
  float m_memoryBackToNormal = 60;
  float m_cpuWarning = 80;
  float m_cpuBackToNormal = 60;
  std::int32_t m_processorCount = 0;
  bool m_memoryWarningState = false;
  bool m_cpuWarningState = false;

  static void Describe(Engine::FieldList<DiagnosticServerRole>& p_fields);

  std::string RoleName() const override { return "DIAG"; }

  // One frame of the sampling clock: the time accumulates until a period is reached, then restarts.
  void AdvanceClock(float p_frameSeconds);

  void InitializePerformanceCounters() {}
  void UpdateAllCounters() {}
  void UpdateCPUCounters() {}
  void UpdateMemoryCounters() {}
  void UpdateNetworkCounters() {}
  void UpdateProcessCounter() {}
  void CheckSystemStatus() {}
  void CheckCpuStatus() {}
  void CheckMemoryStatus() {}
  std::string GetPerformanceCountersInfo() const { return std::string(); }

 protected:
  void RegisterProtocolDelegates() override {}
  void Awake() override;
  void Update() override;
};

}  // namespace Zelmor::Server
