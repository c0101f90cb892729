#pragma once

#include <cstdint>
#include <string>

// Performance counters of the server process, as plain values; they have no wire form.
namespace Zelmor::Networking {

struct CPUInfo {
  std::string instance;
  float usage = 0;  // percent

  std::string ToString() const;
};

struct NetInterfaceInfo {
  std::string instance;
  // Bytes per second.
  float netReceived = 0;
  float netSent = 0;
  float netTotal = 0;

  std::string ToString() const;
};

struct ProcessInfo {
  std::string instance;
  // Percent.
  float userTime = 0;
  float privilegedTime = 0;
  float processorTime = 0;
  std::int32_t threadCount = 0;

  std::string ToString() const;
};

}  // namespace Zelmor::Networking
