/*
 * Defines the request that names a player and the answer that holds the player's aggregated
 * figures. Both are open records: callers set or read the members directly, and the serializing
 * methods turn them into bytes and back. The figures are only carried here: no code computes an
 * average or checks it against a sum.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// Request of code 701: the player whose statistics are asked for (16 bytes).
class SerializedPlayerSarnicStatsRequest : public SerializableData {
 public:
  IO::Guid uuid;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const SerializedPlayerSarnicStatsRequest& p_a, const SerializedPlayerSarnicStatsRequest& p_b) {
    return p_a.uuid == p_b.uuid;
  }
};

// One player's aggregated family statistics (answer of code 701): four counter tables, eight sums,
// nine averages. A new one holds absent tables (block length 0) and zeros.
class SerializedPlayerSarnicStats : public SerializableData {
 public:
  // Maps a key to a count, here the game mode to its number of games. An absent table is not equal
  // to an empty one.
  std::optional<IO::IntIntMap> GameMode;
  std::optional<IO::IntIntMap> Positions;
  std::optional<IO::IntIntMap> Obelons;
  std::optional<IO::IntIntMap> PlayersCount;
  // The eight sums and nine averages have a fixed size on the wire, 17 values of 4 bytes, so 68
  // bytes follow the tables.
  std::int32_t SumGold = 0;
  std::int32_t SumDebts = 0;
  std::int32_t SumObelonStepsBuilt = 0;
  std::int32_t SumShields = 0;
  std::int32_t SumWarDefeatToken = 0;
  std::int32_t SumWarToken1 = 0;
  std::int32_t SumWarToken3 = 0;
  std::int32_t SumWarToken5 = 0;
  float AvgScoreMilitaire = 0;
  float AvgScoreTresorAvg = 0;
  float AvgScoreObelon = 0;
  float AvgScoreCivil = 0;
  float AvgScoreScientific = 0;
  float AvgScoreCommerce = 0;
  float AvgScoreGuildes = 0;
  float AvgScoreQuorvel = 0;
  float AvgScoreDremma = 0;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

 private:
  // Must stay above operator==, which needs its deduced return type. A member left out here would
  // no longer count in comparisons.
  auto Tie() const {
    // Float comparison would call 0.0 and -0.0 equal and NaN unequal to itself; the bit patterns
    // do the reverse. The results are temporaries, so the tuple has to hold values and not
    // references, which also copies the four tables on each comparison.
    auto bits = [](float p_value) { return std::bit_cast<std::uint32_t>(p_value); };
    return std::make_tuple(GameMode, Positions, Obelons, PlayersCount, SumGold, SumDebts, SumObelonStepsBuilt,
                           SumShields, SumWarDefeatToken, SumWarToken1, SumWarToken3, SumWarToken5,
                           bits(AvgScoreMilitaire), bits(AvgScoreTresorAvg), bits(AvgScoreObelon), bits(AvgScoreCivil),
                           bits(AvgScoreScientific), bits(AvgScoreCommerce), bits(AvgScoreGuildes),
                           bits(AvgScoreQuorvel), bits(AvgScoreDremma));
  }

 public:
  // Averages compared by their bits: equal records travel as equal bytes.
  friend bool operator==(const SerializedPlayerSarnicStats& p_a, const SerializedPlayerSarnicStats& p_b) {
    return p_a.Tie() == p_b.Tie();
  }
};

}  // namespace Zelmor::Networking
