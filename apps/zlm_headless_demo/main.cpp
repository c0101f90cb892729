// Boots the engine headless with one scene from a scene file, runs a number of frames and exits.
//   zlm_headless_demo [--frames N]
// An unknown option or a bad value ends the process with exit code 2 before any scene is loaded.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using namespace Zelmor::Engine;

namespace {

int g_framesFromCommandLine = -1;

// Counts frames and quits after m_frames of them; reports the run once a second of game time.
class FrameLimit : public Component {
 public:
  static constexpr const char* k_tag = "Demo-FrameLimit";
  int m_frames = 60;
  static void Describe(FieldList<FrameLimit>& f) { f.Field("m_frames", &FrameLimit::m_frames); }

 protected:
  void Start() override {
    if (g_framesFromCommandLine >= 0) m_frames = g_framesFromCommandLine;
    StartRoutine(Heartbeat());
  }
  void Update() override {
    if (++m_counted >= m_frames) Application::Quit(0);
  }
  void OnApplicationQuit() override {
    Log::Message(std::string("headless demo: ") + std::to_string(m_counted) + " frames");
  }

 private:
  Routine Heartbeat() {
    while (true) {
      co_await WaitForSeconds{1.0};
      Log::Message("headless demo: frame " + std::to_string(Time::FrameCount()));
    }
  }
  int m_counted = 0;
};

void Usage(std::FILE* p_out) { std::fprintf(p_out, "usage: zlm_headless_demo [--frames N]\n"); }

bool ParseCount(std::string_view p_text, int& o_value) {
  if (p_text.empty() || p_text.size() > 9) return false;
  int value = 0;
  for (char c : p_text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  o_value = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg == "--frames" && i + 1 < argc && ParseCount(argv[i + 1], g_framesFromCommandLine)) {
      ++i;
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "zlm_headless_demo: bad option: %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }

  TypeRegistry::Register<FrameLimit>("Demo.FrameLimit");
  EngineConfig config = EngineConfig::Headless("HeadlessDemo");
  config.buildScenes = {SceneSource::File("HeadlessDemo", "scenes/headless_demo.json")};
  config.targetFrameRate = 60;
  return Engine::Run(std::move(config), argc, argv);
}
