#pragma once

#include <chrono>

namespace Zelmor {
// Date-times are system-clock points: they carry no zone, so a value counts as UTC.
using DateTime = std::chrono::system_clock::time_point;

class DateTimeExtension {
 public:
  // 1970-01-01 00:00:00 UTC.
  static const DateTime Jan1st1970;

  // Milliseconds from the Unix epoch to now, UTC.
  static double CurrentTimeMillis();
  // The epoch plus the milliseconds (fractions below the clock's tick are dropped).
  static DateTime FromUnixEpoch(double p_milliseconds);
  // Milliseconds from the epoch to the date-time.
  static double ToUnixEpoch(DateTime p_dateTime);
};
}  // namespace Zelmor
