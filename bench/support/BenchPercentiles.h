#pragma once

// Latency figures of the benchmarks that time each round on its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace BenchSupport {

// The median and the 99th percentile of p_values as the counters p_median and p_p99; none when empty.
inline void ReportMedianAndP99(benchmark::State& p_state, std::vector<double> p_values, const std::string& p_median,
                               const std::string& p_p99) {
  if (p_values.empty()) return;
  std::sort(p_values.begin(), p_values.end());
  p_state.counters[p_median] = p_values[p_values.size() / 2];
  p_state.counters[p_p99] = p_values[std::min(p_values.size() - 1, p_values.size() * 99 / 100)];
}

}  // namespace BenchSupport
