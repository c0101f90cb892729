// Any text as a scene-object template: reading it gives a template or none (logged); a template is
// instantiated into the running headless engine and destroyed again, never crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace Zelmor::Engine;
  static EngineHarness* s_engine = new EngineHarness();
  // Refusals are logged; the capture keeps them off the fuzzer's output.
  static ScopedLogCapture* s_quiet = new ScopedLogCapture();
  (void)s_quiet;
  const auto scene = SceneTemplate::FromJson(std::string_view(reinterpret_cast<const char*>(p_data), p_size), "fuzz");
  if (scene) {
    if (SceneObject* object = Instantiate(*scene)) Destroy(object);
    s_engine->Step();
  }
  return 0;
}
