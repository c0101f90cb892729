// Any bytes as the preferences file: the store loads them or keeps the file aside and starts empty,
// and what it then saves loads again with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/engine/Prefs.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static const ZlmTest::TempFolder s_folder("zlm_prefs_fuzz_");
  const std::filesystem::path file = s_folder / "prefs.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(p_data), static_cast<std::streamsize>(p_size));
  Zelmor::Engine::PrefsStore store(file);
  store.Load();
  store.SetInt("fuzz", 1);
  if (!store.Save()) std::abort();
  Zelmor::Engine::PrefsStore again(file);
  if (!again.Load() || again.GetInt("fuzz") != 1) std::abort();
  return 0;
}
