// Runs a fuzz target's entry point over every file of the folders (or files) named on the command line,
// so that the kept inputs of a target are checked by an ordinary build and its sanitizer builds.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size);

namespace {

int RunOne(const std::filesystem::path& p_file) {
  std::ifstream in(p_file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", p_file.c_str());
    return 1;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so that a read past its end shows under AddressSanitizer.
  std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  return 0;
}

}  // namespace

int main(int p_argc, char** p_argv) {
  int failures = 0;
  std::size_t count = 0;
  for (int i = 1; i < p_argc; ++i) {
    const std::filesystem::path path(p_argv[i]);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        failures += RunOne(file);
        ++count;
      }
    } else {
      failures += RunOne(path);
      ++count;
    }
  }
  std::printf("%zu inputs run\n", count);
  return failures == 0 ? 0 : 1;
}
