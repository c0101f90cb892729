#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

// The records of the spawner family (codes 148 to 152).
namespace Zelmor::Networking {

// Result codes of the family, sent as 16-bit values.
enum class SpawnError : std::int16_t {
  Success = 0,
  Failed = 1,
  SecretMismatch = 2,
  FailedToSpawnServer = 3,
  Invalid = 4,
  ProcessNotFound = 5,
  FailedToKillProcess = 6,
  UnknownError = 7,
};
std::string SpawnErrorName(SpawnError p_error);

// Negative values are end or ending states.
enum class TaskStatus : std::int32_t {
  Killed = -3,
  Killing = -2,
  Aborting = -1,
  Unknown = 0,
  WaitingForProcess = 1,
  Running = 2,
  Completed = 3,
};
std::string TaskStatusName(TaskStatus p_status);

// A spawner's registration (148). The dictionary is written before the region.
class SpawnerData : public SerializableData {
 public:
  std::string Secret;
  std::string Region;
  std::int32_t MaxProcesses = 0;  // 0 = no limit
  // Game key -> command of the program to start.
  std::optional<IO::StringMap> SupportedGames;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  // Never holds the secret.
  std::string ToString() const;
};

// A spawn request (149).
class TaskRequestData : public SerializableData {
 public:
  std::int32_t SpawnerId = 0;
  std::int32_t TaskId = 0;
  std::string TaskKey;
  std::string CustomArgs;
  std::optional<IO::StringMap> Properties;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;
};

// A kill request (150) and its report (152).
class TaskKillData : public SerializableData {
 public:
  std::int32_t SpawnerId = 0;
  std::int32_t TaskId = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;
};

// A started process (151).
class TaskData : public SerializableData {
 public:
  std::int32_t SpawnerId = 0;
  std::int32_t TaskId = 0;
  std::int32_t ProcessId = 0;
  std::string CmdArgs;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;
};

// A finished game's outcome; it has no code of its own.
class TaskCompletedData : public SerializableData {
 public:
  std::int32_t TaskId = 0;
  std::optional<IO::StringMap> FinalizationData;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
};

struct Property {
  std::string name;
  std::string value;

  std::string ToString() const { return name + " : '" + value + "'"; }
};

// A game server as a spawner would describe it; nothing fills it yet.
struct SpawnedGame {
  std::int32_t id = 0;
  std::string ip;
  std::int32_t port = 0;
  std::string name;
  std::int32_t numPlayers = 0;
  std::int32_t maxPlayers = 0;
  std::string password;
  std::vector<Property> properties;
  std::int32_t process = 0;
};

}  // namespace Zelmor::Networking
