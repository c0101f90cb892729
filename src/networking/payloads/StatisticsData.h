/*
 * Declares value records that carry statistics requests and answers to and from the binary
 * streams. A sender fills the public fields and calls ToBinaryWriter; a receiver calls
 * FromBinaryReader, which replaces every field. The two-player records keep an A side and a B
 * side, and equality compares them side by side.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "io/SerializationExtensions.h"
#include "networking/SerializableData.h"

// Records of the match statistics protocol. Dictionaries start absent (written as the block length
// 0); a reader always leaves a new, possibly empty, dictionary.
namespace Zelmor::Networking {

// One player's end-of-match record, written in the order its keys were inserted.
class GameEntryData : public SerializableData {
 public:
  std::optional<IO::OrderedStringMap> StringValues;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const GameEntryData& p_a, const GameEntryData& p_b) {
    // Comparing optionals tells absent from empty: a record whose dictionary was never set differs
    // from its own copy after a write and a read, which leaves an empty dictionary.
    return p_a.StringValues == p_b.StringValues;
  }
};

class PlayerStatsRequestData : public SerializableData {
 public:
  IO::Guid uuid;
  std::string gameMode;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const PlayerStatsRequestData& p_a, const PlayerStatsRequestData& p_b) {
    // std::tie compares through references, so the string is not copied. A field added to the
    // class must be added to both tuples, or equality ignores it.
    return std::tie(p_a.uuid, p_a.gameMode) == std::tie(p_b.uuid, p_b.gameMode);
  }
};

class PlayerStatsData : public SerializableData {
 public:
  std::int32_t TieCount = 0;
  // Game-over type to count.
  std::optional<IO::StringIntMap> VictoryValues;
  // Independent of VictoryValues: either map may be absent while the other is filled.
  std::optional<IO::StringIntMap> DefeatValues;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const PlayerStatsData& p_a, const PlayerStatsData& p_b) {
    return std::tie(p_a.TieCount, p_a.VictoryValues, p_a.DefeatValues) ==
           std::tie(p_b.TieCount, p_b.VictoryValues, p_b.DefeatValues);
  }
};

class FriendsVersusStatsRequestData : public SerializableData {
 public:
  IO::Guid uuidA;
  IO::Guid uuidB;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  // The order of the pair counts: (X, Y) and (Y, X) are different requests.
  friend bool operator==(const FriendsVersusStatsRequestData& p_a, const FriendsVersusStatsRequestData& p_b) {
    return std::tie(p_a.uuidA, p_a.uuidB) == std::tie(p_b.uuidA, p_b.uuidB);
  }
};

// One tie number is shared by the pair, while victories are held per side; unlike PlayerStatsData
// there is no defeat map.
class FriendsVersusStatsData : public SerializableData {
 public:
  std::int32_t Tie = 0;
  std::optional<IO::StringIntMap> VictoryValuesA;
  std::optional<IO::StringIntMap> VictoryValuesB;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const FriendsVersusStatsData& p_a, const FriendsVersusStatsData& p_b) {
    return std::tie(p_a.Tie, p_a.VictoryValuesA, p_a.VictoryValuesB) ==
           std::tie(p_b.Tie, p_b.VictoryValuesA, p_b.VictoryValuesB);
  }
};

}  // namespace Zelmor::Networking
