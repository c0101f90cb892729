/*
 * Converts the statistics requests and answers to and from their binary form, and into short
 * texts. Each writer and its reader handle the same fields in the same order, because these
 * methods write nothing that says which field comes next; a change to one must be made in the
 * other. Dictionaries go out through WriteBlock and come back through SerializationExtensions,
 * with a separate reader for the record that keeps its key order.
 */
#include "networking/payloads/StatisticsData.h"

#include <fmt/format.h>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

using IO::SerializationExtensions;
using PayloadHelpers::WriteBlock;

void GameEntryData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const { WriteBlock(p_writer, StringValues); }

void GameEntryData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  StringValues = SerializationExtensions::ReadOrderedDictionary(p_reader);
}

std::string GameEntryData::ToString() const {
  // An absent dictionary and an empty one both print 0.
  return fmt::format("DataCount : '{}'", StringValues ? StringValues->size() : 0);
}

void PlayerStatsRequestData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(uuid);
  p_writer.Write(gameMode);
}

void PlayerStatsRequestData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  uuid = p_reader.ReadGuid();
  gameMode = p_reader.ReadString();
}

std::string PlayerStatsRequestData::ToString() const { return "gameMode : '" + gameMode + "'"; }

void PlayerStatsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(TieCount);
  // Both maps have the same type, so swapping these two calls, here or in the reader alone, would
  // still compile and would exchange victories with defeats.
  WriteBlock(p_writer, VictoryValues);
  WriteBlock(p_writer, DefeatValues);
}

void PlayerStatsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  TieCount = p_reader.ReadInt32();
  VictoryValues = SerializationExtensions::ReadDictionaryStringInt(p_reader);
  DefeatValues = SerializationExtensions::ReadDictionaryStringInt(p_reader);
}

std::string PlayerStatsData::ToString() const { return "ToString not implemented"; }

void FriendsVersusStatsRequestData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(uuidA);
  p_writer.Write(uuidB);
}

void FriendsVersusStatsRequestData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  uuidA = p_reader.ReadGuid();
  uuidB = p_reader.ReadGuid();
}

std::string FriendsVersusStatsRequestData::ToString() const { return uuidA.ToString() + " vs " + uuidB.ToString(); }

void FriendsVersusStatsData::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(Tie);
  WriteBlock(p_writer, VictoryValuesA);
  WriteBlock(p_writer, VictoryValuesB);
}

void FriendsVersusStatsData::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  Tie = p_reader.ReadInt32();
  VictoryValuesA = SerializationExtensions::ReadDictionaryStringInt(p_reader);
  VictoryValuesB = SerializationExtensions::ReadDictionaryStringInt(p_reader);
}

// Both headings are printed even when their dictionary is absent. With only side A filled, holding
// key X at 2, the text is "Player A", a tab-indented line "X : 2", then "Player B".
std::string FriendsVersusStatsData::ToString() const {
  std::string text = "Player A";
  if (VictoryValuesA) {
    for (const auto& [key, value] : *VictoryValuesA) text += fmt::format("\n\t{} : {}", key, value);
  }
  text += "\nPlayer B";
  if (VictoryValuesB) {
    for (const auto& [key, value] : *VictoryValuesB) text += fmt::format("\n\t{} : {}", key, value);
  }
  return text;
}

}  // namespace Zelmor::Networking
