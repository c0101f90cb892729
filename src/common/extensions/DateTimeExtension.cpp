#include "common/extensions/DateTimeExtension.h"

namespace Zelmor {
const DateTime DateTimeExtension::Jan1st1970{};

double DateTimeExtension::CurrentTimeMillis() { return ToUnixEpoch(std::chrono::system_clock::now()); }

DateTime DateTimeExtension::FromUnixEpoch(double p_milliseconds) {
  const std::chrono::duration<double, std::milli> offset(p_milliseconds);
  return Jan1st1970 + std::chrono::duration_cast<DateTime::duration>(offset);
}

double DateTimeExtension::ToUnixEpoch(DateTime p_dateTime) {
  return std::chrono::duration<double, std::milli>(p_dateTime - Jan1st1970).count();
}
}  // namespace Zelmor
