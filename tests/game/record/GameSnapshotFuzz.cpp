// Snapshot reader on arbitrary bytes: never crashes, and whatever it accepts writes back to the
// very same bytes (the format has a single encoding for each record). Each input is also tried
// with its checksum appended, so that mutations reach the checks behind the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/record/GameSnapshot.h"
#include "io/ObjectFile.h"

namespace {

void Check(std::span<const std::uint8_t> p_bytes) {
  std::string error;
  const auto record = Tarvo::GameSnapshot::FromBytes(p_bytes, error);
  if (!record) {
    if (error.empty()) {
      std::abort();
    }
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (!record->ToBytes(bytes, error) || bytes.size() != p_bytes.size() ||
      !std::equal(bytes.begin(), bytes.end(), p_bytes.begin())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::span<const std::uint8_t> input(p_data, p_size);
  Check(input);
  std::vector<std::uint8_t> sealed(input.begin(), input.end());
  const std::uint32_t crc = Zelmor::IO::ObjectFile::Crc32(input);
  for (int shift = 24; shift >= 0; shift -= 8) {
    sealed.push_back(static_cast<std::uint8_t>(crc >> shift));
  }
  Check(sealed);
  return 0;
}
