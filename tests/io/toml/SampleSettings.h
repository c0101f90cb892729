/*
 * Provides two settings structures with which the TOML tests write sections and read them back.
 * Describe ties key names and comments to members, and Defaults supplies the values that are
 * written. The tests compare the resulting text with stored files byte for byte, so a change to a
 * key, its order, a comment or a default must be matched there.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/FieldList.h"

namespace ZlmTest {

// The shape of the server host's section: keys in order with their comments.
struct ServerSettings {
  std::string IpAdress;
  // The empty braces give zero or false, which is what a key absent from the file leaves in a
  // value-initialised structure.
  std::int32_t Port{};
  std::int32_t TargetFramerate{};
  bool TraceToConsole{};
  bool LogToFile{};
  std::string LogFilePath;
  std::string BackupLogFilePath;
  std::int64_t MaxLogSize{};

  static ServerSettings Defaults() {
    // The values are matched to the members by position, so this list must follow the declaration
    // order. The last one is 10 * 1024 * 1024 bytes.
    return {"0.0.0.0", 8000, -1, true, true, "server.log", "server.last.log", 10485760};
  }

  static void Describe(Zelmor::Engine::FieldList<ServerSettings>& f) {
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

// A second section with a trailing comment and a sub-table.
struct SpawnerSettings {
  std::string SpawnMasterIP;
  std::int32_t SpawnMasterPort{};
  std::string SpawnMasterSecret;
  std::int32_t MaxProcesses{};
  std::string Region;
  // A sorted map, so the games are visited in key order whatever the order of insertion.
  std::map<std::string, std::string> SupportedGames;

  static SpawnerSettings Defaults() {
    return {"127.0.0.1", 8000, "", 0, "International", {{"MySampleGame", "path/to/mysamplegame"}}};
  }

  static void Describe(Zelmor::Engine::FieldList<SpawnerSettings>& f) {
    f.Field("SpawnMasterIP", &SpawnerSettings::SpawnMasterIP).Comment("Configuration du spaw master");
    f.Field("SpawnMasterPort", &SpawnerSettings::SpawnMasterPort);
    f.Field("SpawnMasterSecret", &SpawnerSettings::SpawnMasterSecret);
    // The blank at the start belongs to the comment's text. The accented letter is spelled as its
    // two UTF-8 bytes, so it does not depend on the encoding of the source.
    f.Field("MaxProcesses", &SpawnerSettings::MaxProcesses)
        .Comment("Configuration du spawner")
        .TrailingComment(" 0 = illimit\xC3\xA9");
    f.Field("Region", &SpawnerSettings::Region);
    f.Field("SupportedGames", &SpawnerSettings::SupportedGames).Comment("Liste des jeux spawnables.");
  }
};

}  // namespace ZlmTest
