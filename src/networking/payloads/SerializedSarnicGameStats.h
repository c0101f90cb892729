#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "io/Guid.h"
#include "networking/SerializableData.h"
#include "networking/payloads/GameSarnicStatisticsData.h"

namespace Zelmor::Networking {

// A game value that does not fit the byte it travels in.
class OverflowException : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// One player's record of one family game (request of code 700), each field in its wire width:
// unsigned bytes, two signed bytes (ScoreMilitaire, ScoreTresor), Gold as int32, Timestamp as double.
// 49 fixed bytes plus the three texts.
class SerializedSarnicGameStats : public SerializableData {
 public:
  IO::Guid UUID;
  std::optional<std::string> ClientVersion;
  std::optional<std::string> GameID;
  std::uint8_t Expansions = 0;
  std::uint8_t GameMode = 0;
  std::uint8_t PlayerCount = 0;
  std::uint8_t Position = 0;
  std::uint8_t Obelon = 0;
  std::optional<std::string> ObelonFace;
  std::uint8_t ObelonStepBuilt = 0;
  std::uint8_t ScoreGuildes = 0;
  std::uint8_t ScoreCivil = 0;
  std::uint8_t ScoreCommerce = 0;
  std::uint8_t ScoreObelon = 0;
  std::int8_t ScoreMilitaire = 0;
  std::uint8_t ScoreScientifique = 0;
  std::int8_t ScoreTresor = 0;
  std::uint8_t ScoreQuorvel = 0;
  std::uint8_t ScoreDremma = 0;
  std::uint8_t Shields = 0;
  std::uint8_t DefeatToken = 0;
  std::uint8_t WarToken1 = 0;
  std::uint8_t WarToken3 = 0;
  std::uint8_t WarToken5 = 0;
  std::int32_t Gold = 0;
  std::uint8_t Debts = 0;
  double Timestamp = 0;

  // The record of p_uuid from a game record: texts, Gold and Timestamp as they are, every other value
  // narrowed to its byte. A value outside its byte's range is OverflowException, so nothing is sent.
  static SerializedSarnicGameStats FromGameRecord(const IO::Guid& p_uuid, const IGameSarnicStatisticsData& p_record);
  // The game record back, each byte widened (the two signed ones sign-extended).
  GameSarnicStatisticsData ToGameRecord() const;

  // An absent text cannot be written.
  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;

 private:
  auto Tie() const {
    return std::make_tuple(UUID, ClientVersion, GameID, Expansions, GameMode, PlayerCount, Position, Obelon, ObelonFace,
                           ObelonStepBuilt, ScoreGuildes, ScoreCivil, ScoreCommerce, ScoreObelon, ScoreMilitaire,
                           ScoreScientifique, ScoreTresor, ScoreQuorvel, ScoreDremma, Shields, DefeatToken, WarToken1,
                           WarToken3, WarToken5, Gold, Debts, std::bit_cast<std::uint64_t>(Timestamp));
  }

 public:
  // Timestamp compared by its bits: equal records travel as equal bytes.
  friend bool operator==(const SerializedSarnicGameStats& p_a, const SerializedSarnicGameStats& p_b) {
    return p_a.Tie() == p_b.Tie();
  }
};

}  // namespace Zelmor::Networking
