// A separate process for the persistence test. It runs the headless engine for a frame:
// "set <true|false> <assets.json>" writes the preference through a BoolVariablePrefs and quits, the
// engine saving the preferences as it shuts down; "get <assets.json>" loads the same asset, reads the
// preference back and prints the value.
#include <cstdio>
#include <cstring>

#include "common/CommonTypes.h"
#include "common/variables/BoolVariablePrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Engine.h"

int main(int argc, char** argv) {
  using namespace Zelmor;
  const bool set = argc == 4 && std::strcmp(argv[1], "set") == 0;
  const bool get = argc == 3 && std::strcmp(argv[1], "get") == 0;
  if (!set && !get) {
    std::fprintf(stderr, "usage: %s set <true|false> <assets.json> | get <assets.json>\n", argv[0]);
    return 2;
  }
  RegisterCommonTypes();
  Engine::Engine::Boot(Engine::EngineConfig::Headless("PrefsProbe"), 1, argv);
  Engine::AssetDatabase db;
  const auto result = db.LoadFile(argv[argc - 1]);
  auto* hints = result.ok ? db.Get<BoolVariablePrefs>("prefs/ShowHints") : nullptr;
  if (hints == nullptr) {
    std::fprintf(stderr, "%s\n", result.ErrorText().c_str());
    Engine::Application::Quit(1);
  } else if (set) {
    hints->Value(std::strcmp(argv[2], "true") == 0);
  } else {
    hints->LoadSetting();
    std::printf("%s\n", hints->Value() ? "true" : "false");
  }
  Engine::Engine::RunFrame();
  Engine::Application::Quit(0);
  return Engine::Engine::Run();
}
