// One fuzz target per payload record: built once per record class with ZLM_FUZZ_RECORD naming it.
// Seeds are the record's golden encodings, written into the corpus folder at start when missing; the
// allocation watch comes from a source of its own (AllocationWatchHook.cpp in the fuzz build).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "networking/payloads/PayloadFuzzCheck.h"
#include "networking/payloads/PayloadGolden.h"

#ifndef ZLM_FUZZ_RECORD
#error "ZLM_FUZZ_RECORD must name the record class"
#endif
#define ZLM_STRINGIFY_(x) #x
#define ZLM_STRINGIFY(x) ZLM_STRINGIFY_(x)

namespace {

void WriteSeeds(const std::filesystem::path& p_corpus) {
  int n = 0;
  for (const auto& golden : ZlmTest::Payloads::AllCases()) {
    if (golden.record != ZLM_STRINGIFY(ZLM_FUZZ_RECORD)) continue;
    const auto path = p_corpus / ("golden-" + std::to_string(n++));
    if (std::filesystem::exists(path)) continue;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(golden.expected.data()),
              static_cast<std::streamsize>(golden.expected.size()));
  }
}

}  // namespace

// The first argument that is no flag is the corpus the fuzzer writes to: the seeds go there, never
// into the kept folders named after it.
extern "C" int LLVMFuzzerInitialize(int* p_argc, char*** p_argv) {
  for (int i = 1; i < *p_argc; ++i) {
    const std::string arg = (*p_argv)[i];
    if (arg.empty() || arg[0] == '-') continue;
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) WriteSeeds(arg);
    break;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  const std::string problem = ZlmTest::Payloads::CheckRecordInput<Zelmor::Networking::ZLM_FUZZ_RECORD>(
      std::span<const std::uint8_t>(p_data, p_size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", ZLM_STRINGIFY(ZLM_FUZZ_RECORD), problem.c_str());
    std::abort();
  }
  return 0;
}
