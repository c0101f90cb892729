// A legacy socket listening on 127.0.0.1 and a free port, for the tests whose other end runs in
// another process. Writes the port to the file given, then serves until it is killed, at most two
// minutes. Its engine folders go in the folder given (its caller's, which removes it), else in a
// fresh one under /tmp that it removes when it quits.
//   legacy_test_server <port file> [engine folder]
// Handlers: 48 answers Success; no other code is handled.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "networking/Message.h"
#include "networking/ProtocolFamilies.h"
#include "networking/legacy/LegacySocket.h"
#include "platform/engine/Engine.h"
#include "threading/ZLMThread.h"

using namespace Zelmor;
using namespace Zelmor::Networking;

namespace {

struct Handlers {
  void Ping(const IncommingMessagePtr& p_message) { p_message->Respond(ResultCallback{}, ResponseStatus::Success); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: legacy_test_server <port file>\n");
    return 2;
  }
  const std::filesystem::path portFile = argv[1];
  char fresh[] = "/tmp/legacy_test_server.XXXXXX";
  const bool given = argc > 2;
  if (!given && !mkdtemp(fresh)) return 1;
  const std::string folder = given ? argv[2] : fresh;
  RegisterProtocols();
  Engine::EngineConfig config = Engine::EngineConfig::Headless("legacy_test_server");
  config.folders.persistentDataPath = folder;
  config.folders.temporaryCachePath = folder;
  config.loadHooks.push_back(&Threading::ZLMThread::CreateOnMainThread);
  Engine::Engine::Boot(std::move(config), 1, argv);

  Handlers handlers;
  int exitCode = 0;
  {
    LegacySocket server;
    server.SetHandler(48, MessageHandler(&handlers, &Handlers::Ping));
    if (!server.Listen("127.0.0.1", 0, ResultCallback{}) || server.Port() <= 0) {
      std::fprintf(stderr, "legacy_test_server: cannot listen\n");
      exitCode = 1;
    } else {
      // Written whole under another name first, so the reader never sees half a number.
      const std::filesystem::path partial = portFile.string() + ".part";
      std::ofstream(partial) << server.Port() << "\n";
      std::filesystem::rename(partial, portFile);
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (!Engine::Application::IsQuitting() && std::chrono::steady_clock::now() < giveUp) {
        Engine::Engine::RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  Engine::Engine::Shutdown();
  std::error_code ignored;
  if (!given) std::filesystem::remove_all(folder, ignored);
  return exitCode;
}
