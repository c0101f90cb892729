// Any text as a scene-object template: reading it gives a template or none (logged); a template is
// instantiated into the running headless engine and destroyed again, never crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace Zelmor::Engine;
  // The engine is never shut down (its statics may be gone at exit); its folders go with the process.
  static const ZlmTest::TempFolder s_folders("zlm_scene_fuzz_");
  static EngineHarness* s_engine = [] {
    EngineConfig config;
    config.folders.persistentDataPath = (s_folders / "persistent").string();
    config.folders.temporaryCachePath = (s_folders / "cache").string();
    return new EngineHarness(std::move(config));
  }();
  // Refusals are logged; the capture keeps them off the fuzzer's output.
  static ScopedLogCapture* s_quiet = new ScopedLogCapture();
  // Emptied per input: kept over millions of inputs, the refusals alone would reach the memory limit.
  s_quiet->Clear();
  const auto scene = SceneTemplate::FromJson(std::string_view(reinterpret_cast<const char*>(p_data), p_size), "fuzz");
  if (scene) {
    if (SceneObject* object = Instantiate(*scene)) Destroy(object);
    s_engine->Step();
  }
  return 0;
}
