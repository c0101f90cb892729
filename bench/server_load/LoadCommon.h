#pragma once

// What the load generator and its client processes share: the latency histogram, the result line a
// client process prints for each phase, and the names of the phases.

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ServerLoad {

// The soak's mix of requests, sent in turn: settings (248), the logged-in count (173), a status
// (175), the friend list (197), achievements (269), a player search (188), a private chat line (209)
// and the Elo rating (553).
inline constexpr std::array<std::int16_t, 8> k_soakMix = {248, 173, 175, 197, 269, 188, 209, 553};

using Clock = std::chrono::steady_clock;

// Latencies in nanoseconds, log-linear like an HDR histogram: exact below 64 ns, then 32 buckets per
// power of two (at most 3.1 % off), any 64-bit value; merging adds the counts.
class Histogram {
 public:
  static constexpr int k_subBits = 5;
  static constexpr int k_sub = 1 << k_subBits;
  static constexpr int k_exact = 2 * k_sub;
  static constexpr int k_buckets = k_exact + (64 - k_subBits - 1) * k_sub;

  static int BucketOf(std::uint64_t p_value) {
    if (p_value < static_cast<std::uint64_t>(k_exact)) return static_cast<int>(p_value);
    const int magnitude = 63 - std::countl_zero(p_value);
    const int shift = magnitude - k_subBits;
    const int sub = static_cast<int>(p_value >> shift) - k_sub;
    return k_exact + (magnitude - k_subBits - 1) * k_sub + sub;
  }
  // The middle of the bucket's range.
  static std::uint64_t ValueOf(int p_bucket) {
    if (p_bucket < k_exact) return static_cast<std::uint64_t>(p_bucket);
    const int magnitude = (p_bucket - k_exact) / k_sub + k_subBits + 1;
    const int sub = (p_bucket - k_exact) % k_sub;
    const int shift = magnitude - k_subBits;
    return (static_cast<std::uint64_t>(k_sub + sub) << shift) + ((std::uint64_t{1} << shift) >> 1);
  }

  void Record(std::uint64_t p_nanoseconds) {
    ++m_counts[static_cast<std::size_t>(BucketOf(p_nanoseconds))];
    ++m_total;
    m_max = std::max(m_max, p_nanoseconds);
  }
  void Merge(const Histogram& p_other) {
    for (std::size_t i = 0; i < m_counts.size(); ++i) m_counts[i] += p_other.m_counts[i];
    m_total += p_other.m_total;
    m_max = std::max(m_max, p_other.m_max);
  }
  std::uint64_t Count() const { return m_total; }
  std::uint64_t Max() const { return m_max; }
  // The value at or below which p_fraction of the samples lie; 0 without samples.
  std::uint64_t Percentile(double p_fraction) const {
    if (m_total == 0) return 0;
    const auto rank = static_cast<std::uint64_t>(std::max(1.0, p_fraction * static_cast<double>(m_total) + 0.5));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
      seen += m_counts[i];
      if (seen >= rank) return std::min(ValueOf(static_cast<int>(i)), m_max);
    }
    return m_max;
  }

  // "max;bucket=count,bucket=count" (buckets with samples only).
  std::string ToText() const {
    std::ostringstream out;
    out << m_max << ';';
    bool first = true;
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
      if (m_counts[i] == 0) continue;
      out << (first ? "" : ",") << i << '=' << m_counts[i];
      first = false;
    }
    return out.str();
  }
  static std::optional<Histogram> FromText(const std::string& p_text) {
    Histogram histogram;
    std::istringstream in(p_text);
    char separator = 0;
    if (!(in >> histogram.m_max >> separator) || separator != ';') return std::nullopt;
    std::size_t bucket = 0;
    std::uint64_t count = 0;
    char equals = 0;
    while (in >> bucket >> equals >> count) {
      if (equals != '=' || bucket >= histogram.m_counts.size()) return std::nullopt;
      histogram.m_counts[bucket] += count;
      histogram.m_total += count;
      if (!(in >> separator)) break;
    }
    return histogram;
  }

 private:
  std::array<std::uint64_t, k_buckets> m_counts{};
  std::uint64_t m_total = 0;
  std::uint64_t m_max = 0;
};

// What one client process measured in one phase.
struct PhaseResult {
  std::string phase;
  std::uint64_t answered = 0;  // requests answered as the phase expects
  std::uint64_t refused = 0;   // answered, but not with the expected outcome
  std::uint64_t timedOut = 0;  // no answer within the time-out
  std::uint64_t failed = 0;    // the connection went
  // End-of-match records: the accounts whose counters and rating were read back after the window,
  // and those of them that disagree with the matches their pair played.
  std::uint64_t checked = 0;
  std::uint64_t wrong = 0;
  double seconds = 0;  // the measured window
  Histogram latency;

  // "RESULT phase answered refused timedOut failed checked wrong seconds histogram"
  std::string ToLine() const {
    std::ostringstream out;
    out << "RESULT " << phase << ' ' << answered << ' ' << refused << ' ' << timedOut << ' ' << failed << ' ' << checked
        << ' ' << wrong << ' ' << seconds << ' ' << latency.ToText();
    return out.str();
  }
  static std::optional<PhaseResult> FromLine(const std::string& p_line) {
    std::istringstream in(p_line);
    std::string tag, histogram;
    PhaseResult result;
    if (!(in >> tag >> result.phase >> result.answered >> result.refused >> result.timedOut >> result.failed >>
          result.checked >> result.wrong >> result.seconds >> histogram) ||
        tag != "RESULT")
      return std::nullopt;
    auto latency = Histogram::FromText(histogram);
    if (!latency) return std::nullopt;
    result.latency = *latency;
    return result;
  }
  void Merge(const PhaseResult& p_other) {
    answered += p_other.answered;
    refused += p_other.refused;
    timedOut += p_other.timedOut;
    failed += p_other.failed;
    checked += p_other.checked;
    wrong += p_other.wrong;
    seconds = std::max(seconds, p_other.seconds);
    latency.Merge(p_other.latency);
  }
};

}  // namespace ServerLoad
