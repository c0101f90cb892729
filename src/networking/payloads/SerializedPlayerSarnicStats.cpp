/*
 * Carries a player's statistics request and its answer over the binary stream and turns both into
 * readable text. The answer is written as four table blocks, eight integers and nine floats, with
 * no names or tags between them, so the position alone tells the reader which value it has.
 * ToBinaryWriter and FromBinaryReader therefore list the members in the same order, and a change
 * to one needs the same change in the other. ToString goes through the same groups and leaves the
 * formatting of tables and averages to the local helpers.
 */
#include "networking/payloads/SerializedPlayerSarnicStats.h"

#include <fmt/format.h>

#include <cmath>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

using IO::SerializationExtensions;
using PayloadHelpers::WriteBlock;

namespace {

// Custom pattern "00.00": at least two integer digits, exactly two decimals.
std::string TwoByTwo(float p_value) {
  // NaN and the infinities have no digits to round or pad, so they are printed as fmt names them.
  if (!std::isfinite(p_value)) return fmt::format("{}", p_value);
  // Rounds halves away from zero: 7.125 gives 712.5, then 713, and ends as "07.13".
  const double rounded = std::round(static_cast<double>(p_value) * 100.0) / 100.0;
  // Taken from the rounded value so that a tiny negative shows no sign: -0.004 rounds to negative
  // zero, which is not below 0, and prints "00.00".
  const char* sign = rounded < 0 ? "-" : "";
  // The width 5 counts the point and both decimals, which leaves two integer digits. The sign is
  // put in front separately, since inside the width it would use up one digit: -3.5 gives "-03.50"
  // and not "-3.50". Longer numbers are not cut: 123.5 gives "123.50".
  return fmt::format("{}{:05.2f}", sign, std::fabs(rounded));
}

std::string OrdinalSuffix(std::int32_t p_place) {
  switch (p_place) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// "\nnull" for an absent table, "\nN/A" for an empty one, else one line per entry.
template <class Line>
void AppendTable(std::string& o_text, const std::optional<IO::IntIntMap>& p_table, Line p_line) {
  if (!p_table) {
    o_text += "\nnull";
  } else if (p_table->empty()) {
    o_text += "\nN/A";
  } else {
    // Nothing is added between entries, so the text from p_line must bring its own leading
    // newline.
    for (const auto& [key, count] : *p_table) o_text += p_line(key, count);
  }
}

}  // namespace

void SerializedPlayerSarnicStatsRequest::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  p_writer.Write(uuid);
}

void SerializedPlayerSarnicStatsRequest::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  uuid = p_reader.ReadGuid();
}

std::string SerializedPlayerSarnicStatsRequest::ToString() const {
  return "Player stats request : '" + uuid.ToString() + "'";
}

void SerializedPlayerSarnicStats::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  // Absent and empty tables are written differently, so the receiver can tell them apart.
  WriteBlock(p_writer, GameMode);
  WriteBlock(p_writer, Positions);
  WriteBlock(p_writer, Obelons);
  WriteBlock(p_writer, PlayersCount);
  for (const std::int32_t sum : {SumGold, SumDebts, SumObelonStepsBuilt, SumShields, SumWarDefeatToken, SumWarToken1,
                                 SumWarToken3, SumWarToken5}) {
    p_writer.Write(sum);
  }
  // The scientific average comes before commerce and guildes, unlike in the single game record,
  // where it follows them; copying that order here would mix up the values.
  for (const float average : {AvgScoreMilitaire, AvgScoreTresorAvg, AvgScoreObelon, AvgScoreCivil, AvgScoreScientific,
                              AvgScoreCommerce, AvgScoreGuildes, AvgScoreQuorvel, AvgScoreDremma}) {
    p_writer.Write(average);
  }
}

void SerializedPlayerSarnicStats::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  GameMode = SerializationExtensions::ReadDictionaryIntInt(p_reader);
  Positions = SerializationExtensions::ReadDictionaryIntInt(p_reader);
  Obelons = SerializationExtensions::ReadDictionaryIntInt(p_reader);
  PlayersCount = SerializationExtensions::ReadDictionaryIntInt(p_reader);
  // Pointers let the loop fill the members themselves. Two swapped names would raise no error,
  // because all eight values have the same size: they would just land in the wrong members.
  for (std::int32_t* sum : {&SumGold, &SumDebts, &SumObelonStepsBuilt, &SumShields, &SumWarDefeatToken, &SumWarToken1,
                            &SumWarToken3, &SumWarToken5}) {
    *sum = p_reader.ReadInt32();
  }
  for (float* average : {&AvgScoreMilitaire, &AvgScoreTresorAvg, &AvgScoreObelon, &AvgScoreCivil, &AvgScoreScientific,
                         &AvgScoreCommerce, &AvgScoreGuildes, &AvgScoreQuorvel, &AvgScoreDremma}) {
    *average = p_reader.ReadSingle();
  }
}

std::string SerializedPlayerSarnicStats::ToString() const {
  std::string text = "Global player stats :";
  text += "\n\n--------- Game Mode ---------";
  AppendTable(text, GameMode,
              [](int p_mode, int p_count) { return fmt::format("\nGame mode #{} : x{}", p_mode, p_count); });
  text += "\n\n--------- Positions ---------";
  // The key is the place and the value its count: the pair 2 and 5 gives "2nd : x5".
  AppendTable(text, Positions, [](int p_place, int p_count) {
    return fmt::format("\n{}{} : x{}", p_place, OrdinalSuffix(p_place), p_count);
  });
  text += "\n\n------- Obelons Played -------";
  // Pads the key to two characters so that the colons line up: 7 with a count of 3 gives "7  :
  // x3".
  AppendTable(text, Obelons, [](int p_obelon, int p_count) { return fmt::format("\n{:<2} : x{}", p_obelon, p_count); });
  text += "\n\n-------- Player Games --------";
  AppendTable(text, PlayersCount,
              [](int p_players, int p_count) { return fmt::format("\n{} players : x{}", p_players, p_count); });

  text += "\n\n---------- Totaux ----------";
  // The labels I, II and III belong to the members ending in 1, 3 and 5, in that order.
  const std::pair<const char*, std::int32_t> sums[] = {{"Gold", SumGold},
                                                       {"Debts", SumDebts},
                                                       {"ObelonStepsBuilt", SumObelonStepsBuilt},
                                                       {"Shields", SumShields},
                                                       {"War Defeat Token", SumWarDefeatToken},
                                                       {"War Token I", SumWarToken1},
                                                       {"War Token II", SumWarToken3},
                                                       {"War Token III", SumWarToken5}};
  for (const auto& [label, value] : sums) text += fmt::format("\n{:<20} : {}", label, value);

  text += "\n\n---------- Average ----------";
  const std::pair<const char*, float> averages[] = {
      {"Score Militaire", AvgScoreMilitaire},   {"Score TresorAvg", AvgScoreTresorAvg},
      {"Score Obelon", AvgScoreObelon},         {"Score Civil", AvgScoreCivil},
      {"Score Scientific", AvgScoreScientific}, {"Score Commerce", AvgScoreCommerce},
      {"Score Guildes", AvgScoreGuildes},       {"Score Quorvel", AvgScoreQuorvel},
      {"Score Dremma", AvgScoreDremma}};
  // Labels are padded to 20 characters, as in the totals above, so the values start in one column.
  for (const auto& [label, value] : averages) text += fmt::format("\n{:<20} : {}", label, TwoByTwo(value));
  return text;
}

}  // namespace Zelmor::Networking
