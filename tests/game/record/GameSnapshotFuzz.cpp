// Snapshot reader on arbitrary bytes: never crashes, and whatever it accepts writes back to the
// very same bytes (the format has a single encoding for each record).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/record/GameSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::string error;
  const auto record = Tarvo::GameSnapshot::FromBytes(std::span(p_data, p_size), error);
  if (!record) {
    if (error.empty()) {
      std::abort();
    }
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  if (!record->ToBytes(bytes, error) || bytes.size() != p_size ||
      !std::equal(bytes.begin(), bytes.end(), p_data)) {
    std::abort();
  }
  return 0;
}
