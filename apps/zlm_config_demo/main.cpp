// A server's start-up plumbing on its own: command line, configuration file and file logger.
//   zlm_config_demo [-c <file>] [-p <port>] [-ip <address>] [-h] [-nolog]
// Reads the "ServerSettings" section of the configuration file (writing it with its defaults and
// comments when it is missing), applies -p and -ip to the running settings only, points the file
// logger at the configured paths, then does the same for a second section, "SpawnerSettings".
// Exit codes: 0 done, 1 configuration file unusable (never rewritten), 2 bad command line.

#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include "common/logging/FileLogger.h"
#include "io/CommandLineArgs.h"
#include "io/toml/TomlConfiguration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using namespace Zelmor;
using Zelmor::IO::Toml::ConfigurationException;
using Zelmor::IO::Toml::TomlConfiguration;

namespace {

// The server host's section: one key per setting, in this order, with the comments operators read.
struct ServerSettings {
  std::string IpAdress;
  std::int32_t Port{};
  std::int32_t TargetFramerate{};
  bool TraceToConsole{};
  bool LogToFile{};
  std::string LogFilePath;
  std::string BackupLogFilePath;
  std::int64_t MaxLogSize{};

  static void Describe(Engine::FieldList<ServerSettings>& f) {
    f.Field("IpAdress", &ServerSettings::IpAdress).Comment("Adresse ip du serveur");
    f.Field("Port", &ServerSettings::Port).Comment("Port du serveur");
    f.Field("TargetFramerate", &ServerSettings::TargetFramerate).Comment("FrameRate du serveur -1 = Off");
    f.Field("TraceToConsole", &ServerSettings::TraceToConsole)
        .Comment("Trace settings")
        .Comment("Trace sur la console (true/false)");
    f.Field("LogToFile", &ServerSettings::LogToFile).Comment("Trace dans un fichier log (true/false)");
    f.Field("LogFilePath", &ServerSettings::LogFilePath).Comment("Path du fichier de log");
    f.Field("BackupLogFilePath", &ServerSettings::BackupLogFilePath)
        .Comment("Path du fichier backup du dernier fichier de log. (pas de backup si vide)");
    f.Field("MaxLogSize", &ServerSettings::MaxLogSize).Comment("Taille maximum du fichier de log en bytes");
  }
};

struct SpawnerSettings {
  std::string SpawnMasterIP;
  std::int32_t SpawnMasterPort{};
  std::string SpawnMasterSecret;
  std::int32_t MaxProcesses{};
  std::string Region;
  std::map<std::string, std::string> SupportedGames;

  static void Describe(Engine::FieldList<SpawnerSettings>& f) {
    f.Field("SpawnMasterIP", &SpawnerSettings::SpawnMasterIP).Comment("Configuration du spaw master");
    f.Field("SpawnMasterPort", &SpawnerSettings::SpawnMasterPort);
    f.Field("SpawnMasterSecret", &SpawnerSettings::SpawnMasterSecret);
    f.Field("MaxProcesses", &SpawnerSettings::MaxProcesses)
        .Comment("Configuration du spawner")
        .TrailingComment(" 0 = illimit\xC3\xA9");
    f.Field("Region", &SpawnerSettings::Region);
    f.Field("SupportedGames", &SpawnerSettings::SupportedGames).Comment("Liste des jeux spawnables.");
  }
};

// The section's settings; a missing section is made from the defaults and written at once.
template <class T>
T ReadSection(const char* p_name, const T& p_defaults) {
  if (auto settings = TomlConfiguration::GetConfig<T>(p_name)) return *settings;
  TomlConfiguration::SetConfig(p_name, p_defaults, true);
  return p_defaults;
}

class ConfigDemoHost : public Engine::Component {
 public:
  static constexpr const char* k_tag = "ConfigDemoHost";

 protected:
  void Awake() override {
    try {
      ServerSettings server = ReadSection<ServerSettings>(
          "ServerSettings", {"0.0.0.0", 8000, -1, true, true, "server.log", "server.last.log", 10485760});
      // The command line changes the running settings only, never the file.
      server.Port = CommandLineArgs::ExtractValueInt(SupportedArgs::Port, server.Port);
      server.IpAdress = CommandLineArgs::ExtractValue(SupportedArgs::Ip, server.IpAdress);

      FileLogger* logger = GetSceneObject()->AddComponent<FileLogger>();
      logger->SetLevel(LogLevel::Info);
      logger->SetOutputInConsole(server.TraceToConsole);
      logger->SetOutputInLogFile(server.LogToFile);
      logger->SetLogFilePath(server.LogFilePath);
      logger->SetBackupLogFilePath(server.BackupLogFilePath);
      logger->SetMaxLogSizeInBytes(server.MaxLogSize);
      logger->TLog(LogLevel::Info, k_tag,
                   "Configuration " + TomlConfiguration::ConfigFile() + ", listening address " + server.IpAdress + ":" +
                       std::to_string(server.Port));

      const SpawnerSettings spawner = ReadSection<SpawnerSettings>(
          "SpawnerSettings", {"127.0.0.1", 8000, "", 0, "International", {{"MySampleGame", "path/to/mysamplegame"}}});
      logger->TLog(
          LogLevel::Info, k_tag,
          "Spawner region " + spawner.Region + ", " + std::to_string(spawner.SupportedGames.size()) + " game(s)");
      Engine::Application::Quit(0);
    } catch (const ConfigurationException& e) {
      std::cerr << e.what() << std::endl;
      Engine::Application::Quit(1);
    } catch (const CommandLineFormatException& e) {
      std::cerr << e.what() << std::endl;
      Engine::Application::Quit(CommandLineArgs::k_usageExitCode);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Engine::EngineConfig config = Engine::EngineConfig::Headless("ConfigDemo");
  config.loadHooks.push_back([] { CommandLineArgs::OnApplicationLaunch(); });
  config.buildScenes.push_back(Engine::SceneSource::Code(
      "ConfigDemo", [](Engine::SceneBuilder& p_scene) { p_scene.CreateRoot("Host")->AddComponent<ConfigDemoHost>(); }));
  return Engine::Engine::Run(std::move(config), argc, argv);
}
