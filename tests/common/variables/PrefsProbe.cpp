// A separate process for the persistence test: "set <true|false> <assets.json>" writes the stored
// preference through a BoolVariablePrefs and saves as the application does when it quits;
// "get <assets.json>" loads the same asset, reads the preference back and prints the value.
#include <cstdio>
#include <cstring>

#include "common/CommonTypes.h"
#include "common/variables/BoolVariablePrefs.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Prefs.h"

int main(int argc, char** argv) {
  using namespace Zelmor;
  const bool set = argc == 4 && std::strcmp(argv[1], "set") == 0;
  const bool get = argc == 3 && std::strcmp(argv[1], "get") == 0;
  if (!set && !get) {
    std::fprintf(stderr, "usage: %s set <true|false> <assets.json> | get <assets.json>\n", argv[0]);
    return 2;
  }
  RegisterCommonTypes();
  Engine::AssetDatabase db;
  const auto result = db.LoadFile(argv[argc - 1]);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.ErrorText().c_str());
    return 1;
  }
  auto* hints = db.Get<BoolVariablePrefs>("prefs/ShowHints");
  if (hints == nullptr) return 1;
  if (set) {
    hints->Value(std::strcmp(argv[2], "true") == 0);
    return Engine::Prefs::Save() ? 0 : 1;
  }
  hints->LoadSetting();
  std::printf("%s\n", hints->Value() ? "true" : "false");
  return 0;
}
