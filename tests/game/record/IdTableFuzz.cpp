// Any text as the id table file: it reads as a table (with warnings) or is refused with a message; a
// table read writes to a text that reads back as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/record/TarvoIDsGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using Tarvo::TarvoIDsGenerator;
  const auto file = nlohmann::ordered_json::parse(p_data, p_data + p_size, nullptr, false);
  if (file.is_discarded()) return 0;
  TarvoIDsGenerator::Table table;
  std::vector<std::string> warnings;
  std::string error;
  if (!TarvoIDsGenerator::ReadTable(file, table, warnings, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string text = TarvoIDsGenerator::FormatTable(table);
  TarvoIDsGenerator::Table again;
  warnings.clear();
  if (!TarvoIDsGenerator::ReadTable(nlohmann::ordered_json::parse(text, nullptr, false), again, warnings, error) ||
      TarvoIDsGenerator::FormatTable(again) != text)
    std::abort();
  return 0;
}
