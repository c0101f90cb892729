// tarvo_match's option values on arbitrary text: seat kinds (scoring presets, delayed seats with their
// delays), the numbers of --seed, --games, --turn-time and --dt, and the options checked together.
// Each is accepted or refused with a reason; the numbers read are in range when accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MatchRunner.h"
#include "common/text/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::string text(reinterpret_cast<const char*>(p_data), p_size);
  long long whole = 0;
  if (Zelmor::ParseWholeNumber(text, 0, 0xffffffffLL, whole) && (whole < 0 || whole > 0xffffffffLL)) std::abort();
  double decimal = 0;
  if (Zelmor::ParseDecimalNumber(text, 0.001, 86400.0, decimal) && !(decimal >= 0.001 && decimal <= 86400.0))
    std::abort();

  // The first line is the first seat, the rest the second.
  const auto newline = text.find('\n');
  Tarvo::MatchOptions options;
  options.seat1 = text.substr(0, newline);
  options.seat2 = newline == std::string::npos ? "random" : text.substr(newline + 1);
  (void)Tarvo::CheckSeatKind(options.seat1);
  options.turnTime = static_cast<float>(decimal);
  (void)Tarvo::CheckOptions(options);
  return 0;
}
