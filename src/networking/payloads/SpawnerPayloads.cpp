/*
 * Names the spawner family's codes and gives its records their stream and text forms. Each reader
 * repeats its writer's field order, which is not always the declaration order in the header.
 * Dictionaries pass through WriteBlock and ReadDictionary, while numbers and texts go directly
 * through the writer and reader.
 */
#include "networking/payloads/SpawnerPayloads.h"

#include <array>

#include <fmt/format.h>

#include "networking/payloads/EnumText.h"
#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

std::string SpawnErrorName(SpawnError p_error) {
  static constexpr std::array<const char*, 8> k_names = {
      "Success", "Failed",          "SecretMismatch",      "FailedToSpawnServer",
      "Invalid", "ProcessNotFound", "FailedToKillProcess", "UnknownError"};
  return EnumText(p_error, k_names);
}

// The enum starts at -3, so adding 3 turns a status into a table position: Killed is 0, Unknown is
// 3 and Completed is 6.
std::string TaskStatusName(TaskStatus p_status) {
  static constexpr std::array<const char*, 7> k_names = {
      "Killed", "Killing", "Aborting", "Unknown", "WaitingForProcess", "Running", "Completed"};
  const auto index = static_cast<std::int32_t>(p_status) + 3;
  // The index stays signed so that a status below -3 fails the first test instead of becoming a
  // huge position. Status 4 gives index 7, which is past the table, and prints as "4".
  if (index >= 0 && index < static_cast<std::int32_t>(k_names.size())) return k_names[static_cast<std::size_t>(index)];
  return std::to_string(static_cast<std::int32_t>(p_status));
}

void SpawnerData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(Secret);
  p_writer.Write(MaxProcesses);
  PayloadHelpers::WriteBlock(p_writer, SupportedGames);
  p_writer.Write(Region);
}

// Region is read last, after the dictionary, although it is declared before MaxProcesses.
void SpawnerData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  Secret = p_reader.ReadString();
  MaxProcesses = p_reader.ReadInt32();
  SupportedGames = IO::SerializationExtensions::ReadDictionary(p_reader);
  Region = p_reader.ReadString();
}

std::string SpawnerData::ToString() const {
  std::string games;
  if (SupportedGames) {
    for (const auto& [key, command] : *SupportedGames) {
      // Each entry adds at least " : ", so the text is empty only before the first one. Two games
      // give "a : x; b : y".
      if (!games.empty()) games += "; ";
      games += key + " : " + command;
    }
  }
  // Covers both an absent and an empty dictionary.
  if (games.empty()) games = "aucun";
  return fmt::format("MaxProcesses: {}, Region: {}, Games: {}", MaxProcesses, Region, games);
}

void TaskRequestData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(SpawnerId);
  p_writer.Write(TaskId);
  p_writer.Write(TaskKey);
  p_writer.Write(CustomArgs);
  PayloadHelpers::WriteBlock(p_writer, Properties);
}

void TaskRequestData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SpawnerId = p_reader.ReadInt32();
  TaskId = p_reader.ReadInt32();
  TaskKey = p_reader.ReadString();
  CustomArgs = p_reader.ReadString();
  Properties = IO::SerializationExtensions::ReadDictionary(p_reader);
}

// Properties are sent but left out of this text.
std::string TaskRequestData::ToString() const {
  return fmt::format("SpawnerId: {}, TaskId: {}, TaskKey: {}, Args: {}", SpawnerId, TaskId, TaskKey, CustomArgs);
}

void TaskKillData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(SpawnerId);
  p_writer.Write(TaskId);
}

void TaskKillData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SpawnerId = p_reader.ReadInt32();
  TaskId = p_reader.ReadInt32();
}

// The task number is labelled "Id" here, unlike "TaskId" in the other records.
std::string TaskKillData::ToString() const { return fmt::format("SpawnerId: {}, Id: {}", SpawnerId, TaskId); }

void TaskData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(SpawnerId);
  p_writer.Write(TaskId);
  p_writer.Write(ProcessId);
  p_writer.Write(CmdArgs);
}

// ProcessId comes before CmdArgs on the wire, so the three numbers are read ahead of the text.
void TaskData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  SpawnerId = p_reader.ReadInt32();
  TaskId = p_reader.ReadInt32();
  ProcessId = p_reader.ReadInt32();
  CmdArgs = p_reader.ReadString();
}

std::string TaskData::ToString() const {
  return fmt::format("SpawnerId: {}, TaskId: {}, ProcessId: {}, CmdArgs: {}", SpawnerId, TaskId, ProcessId, CmdArgs);
}

// Carries no SpawnerId, so the receiver has only TaskId to match the outcome to its task.
void TaskCompletedData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(TaskId);
  PayloadHelpers::WriteBlock(p_writer, FinalizationData);
}

void TaskCompletedData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  TaskId = p_reader.ReadInt32();
  FinalizationData = IO::SerializationExtensions::ReadDictionary(p_reader);
}

}  // namespace Zelmor::Networking
