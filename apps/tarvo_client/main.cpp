// The headless client: boots the client scene (host, account module, file logger) and reads one
// command per line on standard input; every result, event and log line comes out as one JSON object
// per line on standard output.
//   tarvo_client [--master IPV4:PORT] [--services http://IPV4:PORT] [--data-dir DIR] [--key-dir DIR] [--seed N]
// An unknown option or a malformed value ends the process with exit code 2 before anything starts.

#include <cstdio>
#include <string>
#include <vector>

#include "ClientConsole.h"
#include "ClientOptions.h"
#include "client/ClientTypes.h"
#include "common/CommonTypes.h"
#include "online/OnlineContent.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldList.h"
#include "platform/engine/Random.h"
#include "threading/ZLMThread.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = Tarvo::ClientOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "tarvo_client: %s\n%s", error.c_str(), Tarvo::ClientOptions::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(Tarvo::ClientOptions::Usage(), stdout);
    return 0;
  }

  Zelmor::RegisterCommonTypes();
  Zelmor::Networking::Client::RegisterClientTypes();
  Tarvo::RegisterOnlineTypes();
  Zelmor::Engine::TypeRegistry::Register<Tarvo::TarvoClientConsole>("Tarvo.ClientConsole");

  Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("Tarvo");
  if (options->dataDir) config.folders.persistentDataPath = *options->dataDir;
  config.buildScenes = {Zelmor::Engine::SceneSource::File("Client", Tarvo::ClientOptions::SceneFile(options->scene))};
  config.loadHooks.push_back(&Zelmor::Threading::ZLMThread::CreateOnMainThread);
  // The texts and the online assets the client scene refers to, before the scene is built.
  config.loadHooks.push_back([] {
    const std::string data = Zelmor::Engine::Application::DataPath();
    auto& localizer = Zelmor::Localization::Localizer::Instance();
    std::string why;
    const auto online = Tarvo::OnlineContent::Load(data + "/online", Zelmor::Engine::AssetDatabase::Main());
    if (!localizer.LoadFolder(data + "/localization", &why) || !online.ok) {
      std::fprintf(stderr, "tarvo_client: %s%s\n", why.c_str(), online.ErrorText().c_str());
      Zelmor::Engine::Application::Quit(1);
      return;
    }
    localizer.SetFallbackLanguage("en");
    localizer.SetCurrentLanguage("en");
  });
  if (options->seed) {
    const std::uint32_t seed = *options->seed;
    config.loadHooks.push_back([seed] { Zelmor::Engine::Random::InitState(seed); });
  }
  config.targetFrameRate = 100;
  Tarvo::TarvoClientConsole::SetOptions(*options);
  return Zelmor::Engine::Engine::Run(std::move(config), argc, argv);
}
