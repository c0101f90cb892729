// A process that saves one kind of file again and again, for the durability tests to kill or to run
// side by side:
//   zlm_save_probe <prefs|snapshot|config> <folder> <writer> <count>
// Save i (from 1; a count of 0 saves until killed) writes a self-consistent version numbered i: a
// check of the file can tell a whole version from a torn one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "SaveProbeFormat.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <prefs|snapshot|config> <folder> <writer> <count>\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  const std::filesystem::path folder = argv[2];
  const std::string writer = argv[3];
  const long count = std::strtol(argv[4], nullptr, 10);
  for (long i = 1; count == 0 || i <= count; ++i) {
    std::string error;
    if (!Tarvo::SaveProbe::Save(kind, folder, writer, static_cast<int>(i), error)) {
      std::fprintf(stderr, "save %ld failed: %s\n", i, error.c_str());
      return 1;
    }
  }
  return 0;
}
