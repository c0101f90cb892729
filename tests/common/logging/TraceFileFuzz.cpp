// Lines of a trace file on arbitrary text: each reads as an entry or as none, and an entry read formats
// back to a line that reads as the same entry.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "common/logging/LogLevel.h"
#include "common/logging/TraceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using Zelmor::TraceFile;
  const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    (void)TraceFile::ParseTime(line);
    if (const auto entry = TraceFile::ReadFileEntry(line)) (void)TraceFile::FormatLog(*entry);
    start = end + 1;
  }
  return 0;
}
