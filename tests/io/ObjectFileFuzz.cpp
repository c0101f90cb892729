// Whole-object files of any bytes: reading gives the record or none, never an escaping error, and a
// record read back writes to bytes that read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "io/Tools.h"
#include "platform/engine/FieldList.h"

namespace {

struct Nested {
  std::string m_name;
  std::int32_t m_count{};
  bool operator==(const Nested&) const = default;
  static void Describe(Zelmor::Engine::FieldList<Nested>& f) {
    f.Field("m_name", &Nested::m_name);
    f.Field("m_count", &Nested::m_count);
  }
};

struct Record {
  static constexpr const char* k_objectTypeName = "Fuzz.Record";
  std::string m_text;
  double m_number{};
  std::vector<std::int32_t> m_list;
  std::map<std::string, std::string> m_map;
  std::vector<Nested> m_nested;
  bool operator==(const Record&) const = default;
  static void Describe(Zelmor::Engine::FieldList<Record>& f) {
    f.Field("m_text", &Record::m_text);
    f.Field("m_number", &Record::m_number);
    f.Field("m_list", &Record::m_list);
    f.Field("m_map", &Record::m_map);
    f.Field("m_nested", &Record::m_nested);
  }
};

void ReadBack(std::span<const std::uint8_t> p_bytes) {
  const auto record = Zelmor::IO::Tools::DeserializeFromBytes<Record>(p_bytes);
  if (!record) return;
  const auto bytes = Zelmor::IO::Tools::SerializeToBytes(*record);
  if (!bytes) return;  // a text that is not UTF-8 cannot be written again
  const auto again = Zelmor::IO::Tools::DeserializeFromBytes<Record>(*bytes);
  // NaN is the one value that is not equal to itself.
  if (!again || (again->m_number == again->m_number && !(*again == *record))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::span<const std::uint8_t> input(p_data, p_size);
  ReadBack(input);
  // The input with its checksum appended, so that the fuzzer reaches past the envelope's check.
  std::vector<std::uint8_t> sealed(input.begin(), input.end());
  const std::uint32_t crc = Zelmor::IO::ObjectFile::Crc32(input);
  for (int shift = 24; shift >= 0; shift -= 8) sealed.push_back(static_cast<std::uint8_t>(crc >> shift));
  ReadBack(sealed);
  return 0;
}
