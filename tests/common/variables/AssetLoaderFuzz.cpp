// Feeds arbitrary text to the asset loader as a content file. Any input must give a load result: never a
// crash, a hang or an escaping exception. Inputs that load are unloaded again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/CommonTypes.h"
#include "platform/engine/AssetDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  static const bool s_registered = [] {
    Zelmor::RegisterCommonTypes();
    return true;
  }();
  (void)s_registered;
  Zelmor::Engine::AssetDatabase db;
  // A fixed first file, so that inputs can reference assets of every kind.
  static constexpr std::string_view k_base = R"({"assets":[
      {"id":"a","type":"Zelmor.BoolVariable"},{"id":"i","type":"Zelmor.IntVariable"},
      {"id":"e","type":"Zelmor.Event"}]})";
  db.LoadText(k_base, "base.json");
  const auto result = db.LoadText(std::string_view(reinterpret_cast<const char*>(p_data), p_size), "fuzz.json");
  (void)result;
  db.UnloadAll();
  return 0;
}
