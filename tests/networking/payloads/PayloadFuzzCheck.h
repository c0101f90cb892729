#pragma once

// The check every payload fuzz target runs on its input, also replayed by the normal tests on the
// inputs the fuzzers once failed on.

#include <fmt/format.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/Guard.h"
#include "io/EndianBinaryWriter.h"
#include "io/IOExceptions.h"
#include "networking/SerializableData.h"

namespace ZlmTest::Payloads {

// The largest single allocation made between the two calls; each binary that runs the check brings
// its own watch (a sanitizer allocation hook in the fuzzers, a replaced operator new in the tests).
void ArmAllocationWatch();
std::size_t DisarmAllocationWatch();

// What decoding p_inputSize bytes may take in one allocation. An entry is larger in memory than on the
// wire (32 bytes of std::string for a 2-byte empty text) and a vector doubles as it grows, so a list
// of entries legitimately takes up to 32 bytes per input byte; a size read off the wire takes more.
constexpr std::size_t AllocationBound(std::size_t p_inputSize) { return 32 * p_inputSize + 4096; }

template <class T>
concept HasLogText = requires(const T& p_record) {
  { p_record.ToString() } -> std::convertible_to<std::string>;
};

// Decoding p_input either fails with the reader's error or gives a record whose bytes decode to an
// equal record that encodes to the same bytes; neither way allocates beyond AllocationBound. Returns
// what went wrong, or "" when nothing did.
template <class T>
std::string CheckRecordInput(std::span<const std::uint8_t> p_input) {
  using namespace Zelmor;
  T first;
  bool decoded = true;
  ArmAllocationWatch();
  try {
    first.FromBytes(p_input);
  } catch (const IO::IOException&) {
    decoded = false;
  } catch (...) {
    DisarmAllocationWatch();
    throw;
  }
  const std::size_t largest = DisarmAllocationWatch();
  if (largest > AllocationBound(p_input.size())) {
    return fmt::format("decoding {} bytes allocated {} bytes at once", p_input.size(), largest);
  }
  if (!decoded) return {};
  if constexpr (HasLogText<T>) (void)first.ToString();

  Networking::Bytes again;
  try {
    again = first.ToBytes();
  } catch (const ArgumentException& e) {
    // A text of invalid UTF-8 reads with replacement characters, which may no longer fit the 16-bit
    // count: refusing to write it is the writer's rule, not a fault of the record.
    if (e.Message() == IO::EndianBinaryWriter::k_stringTooLong) return {};
    throw;
  }
  T second;
  try {
    second.FromBytes(again);
  } catch (const IO::IOException& e) {
    return std::string("the record's own bytes do not decode: ") + e.what();
  }
  if (!(second == first)) return "the re-encoded record decodes to a different record";
  if (second.ToBytes() != again) return "the decoded copy encodes to other bytes";
  return {};
}

}  // namespace ZlmTest::Payloads
