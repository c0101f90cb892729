/*
 * Converts one player's game record to and from a compact binary form and moves that form through
 * a binary writer and reader. On the way out FromGameRecord checks and narrows the numbers, then
 * ToBinaryWriter sends them; on the way in FromBinaryReader fills the fields, then ToGameRecord
 * hands them back. No field names or tags are written, so the writer and the reader depend on
 * sharing one field order. A new field touches both conversions, both stream methods and the
 * comparison tuple in the header.
 */
#include "networking/payloads/SerializedSarnicGameStats.h"

#include <fmt/format.h>

#include <limits>

#include "networking/payloads/PayloadHelpers.h"

namespace Zelmor::Networking {

namespace {

// Checks the range before the cast, because a bare cast would wrap silently: in an unsigned byte
// 256 would become 0 and -1 would become 255. The limits are promoted to int for the comparison,
// so negative input compares correctly. The value 200 passes for std::uint8_t but throws for
// std::int8_t, which ends at 127.
template <class Byte>
Byte Narrow(std::int32_t p_value, const char* p_field) {
  if (p_value < std::numeric_limits<Byte>::min() || p_value > std::numeric_limits<Byte>::max()) {
    // Shields = 300 gives "Value was either too large or too small for an unsigned byte: Shields =
    // 300".
    throw OverflowException(fmt::format("Value was either too large or too small for {} byte: {} = {}",
                                        std::numeric_limits<Byte>::is_signed ? "a signed" : "an unsigned", p_field,
                                        p_value));
  }
  return static_cast<Byte>(p_value);
}

}  // namespace

SerializedSarnicGameStats SerializedSarnicGameStats::FromGameRecord(const IO::Guid& p_uuid,
                                                                    const IGameSarnicStatisticsData& p_record) {
  using U = std::uint8_t;
  using S = std::int8_t;
  SerializedSarnicGameStats out;
  out.UUID = p_uuid;
  out.ClientVersion = p_record.ClientVersion();
  out.GameID = p_record.GameID();
  out.Expansions = Narrow<U>(p_record.Expansions(), "Expansions");
  out.GameMode = Narrow<U>(p_record.GameMode(), "GameMode");
  out.PlayerCount = Narrow<U>(p_record.PlayerCount(), "PlayerCount");
  out.Position = Narrow<U>(p_record.Position(), "Position");
  out.Obelon = Narrow<U>(p_record.Obelon(), "Obelon");
  out.ObelonFace = p_record.ObelonFace();
  out.ObelonStepBuilt = Narrow<U>(p_record.ObelonStepBuilt(), "ObelonStepBuilt");
  out.ScoreGuildes = Narrow<U>(p_record.ScoreGuildes(), "ScoreGuildes");
  out.ScoreCivil = Narrow<U>(p_record.ScoreCivil(), "ScoreCivil");
  out.ScoreCommerce = Narrow<U>(p_record.ScoreCommerce(), "ScoreCommerce");
  out.ScoreObelon = Narrow<U>(p_record.ScoreObelon(), "ScoreObelon");
  // Signed, as is ScoreTresor: -6 is accepted here, while Narrow<U> would throw on it.
  out.ScoreMilitaire = Narrow<S>(p_record.ScoreMilitaire(), "ScoreMilitaire");
  out.ScoreScientifique = Narrow<U>(p_record.ScoreScientifique(), "ScoreScientifique");
  out.ScoreTresor = Narrow<S>(p_record.ScoreTresor(), "ScoreTresor");
  out.ScoreQuorvel = Narrow<U>(p_record.ScoreQuorvel(), "ScoreQuorvel");
  out.ScoreDremma = Narrow<U>(p_record.ScoreDremma(), "ScoreDremma");
  out.Shields = Narrow<U>(p_record.Shields(), "Shields");
  out.DefeatToken = Narrow<U>(p_record.DefeatToken(), "DefeatToken");
  out.WarToken1 = Narrow<U>(p_record.WarToken1(), "WarToken1");
  out.WarToken3 = Narrow<U>(p_record.WarToken3(), "WarToken3");
  out.WarToken5 = Narrow<U>(p_record.WarToken5(), "WarToken5");
  // Travels as an int32, so it needs no narrowing.
  out.Gold = p_record.Gold();
  out.Debts = Narrow<U>(p_record.Debts(), "Debts");
  out.Timestamp = p_record.Timestamp();
  return out;
}

// The UUID is not carried over, so a caller that must know whose record this is has to read it
// from this object.
GameSarnicStatisticsData SerializedSarnicGameStats::ToGameRecord() const {
  GameSarnicStatisticsData out;
  out.SetClientVersion(ClientVersion);
  out.SetGameID(GameID);
  out.SetExpansions(Expansions);
  out.SetGameMode(GameMode);
  out.SetPlayerCount(PlayerCount);
  out.SetPosition(Position);
  out.SetObelon(Obelon);
  out.SetObelonFace(ObelonFace);
  out.SetScoreMilitaire(ScoreMilitaire);
  out.SetScoreTresor(ScoreTresor);
  out.SetScoreObelon(ScoreObelon);
  out.SetScoreCivil(ScoreCivil);
  out.SetScoreCommerce(ScoreCommerce);
  out.SetScoreGuildes(ScoreGuildes);
  out.SetScoreScientifique(ScoreScientifique);
  out.SetScoreQuorvel(ScoreQuorvel);
  out.SetScoreDremma(ScoreDremma);
  out.SetObelonStepBuilt(ObelonStepBuilt);
  out.SetShields(Shields);
  out.SetDefeatToken(DefeatToken);
  out.SetWarToken1(WarToken1);
  out.SetWarToken3(WarToken3);
  out.SetWarToken5(WarToken5);
  out.SetGold(Gold);
  out.SetDebts(Debts);
  out.SetTimestamp(Timestamp);
  return out;
}

// The Write overload follows from each field's declared type, so changing a type in the header
// changes the byte layout with no edit here.
void SerializedSarnicGameStats::ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const {
  using PayloadHelpers::WriteText;
  p_writer.Write(UUID);
  WriteText(p_writer, ClientVersion);
  WriteText(p_writer, GameID);
  p_writer.Write(Expansions);
  p_writer.Write(GameMode);
  p_writer.Write(PlayerCount);
  p_writer.Write(Position);
  p_writer.Write(Obelon);
  WriteText(p_writer, ObelonFace);
  p_writer.Write(ObelonStepBuilt);
  p_writer.Write(ScoreGuildes);
  p_writer.Write(ScoreCivil);
  p_writer.Write(ScoreCommerce);
  p_writer.Write(ScoreObelon);
  p_writer.Write(ScoreMilitaire);
  p_writer.Write(ScoreScientifique);
  p_writer.Write(ScoreTresor);
  p_writer.Write(ScoreQuorvel);
  p_writer.Write(ScoreDremma);
  p_writer.Write(Shields);
  p_writer.Write(DefeatToken);
  p_writer.Write(WarToken1);
  p_writer.Write(WarToken3);
  p_writer.Write(WarToken5);
  p_writer.Write(Gold);
  p_writer.Write(Debts);
  p_writer.Write(Timestamp);
}

// Assigns field by field, so a read that throws midway leaves the earlier fields already replaced.
void SerializedSarnicGameStats::FromBinaryReader(IO::EndianBinaryReader& p_reader) {
  UUID = p_reader.ReadGuid();
  ClientVersion = p_reader.ReadString();
  GameID = p_reader.ReadString();
  Expansions = p_reader.ReadByte();
  GameMode = p_reader.ReadByte();
  PlayerCount = p_reader.ReadByte();
  Position = p_reader.ReadByte();
  Obelon = p_reader.ReadByte();
  ObelonFace = p_reader.ReadString();
  ObelonStepBuilt = p_reader.ReadByte();
  ScoreGuildes = p_reader.ReadByte();
  ScoreCivil = p_reader.ReadByte();
  ScoreCommerce = p_reader.ReadByte();
  ScoreObelon = p_reader.ReadByte();
  // The byte 0xFA comes back as -6, the value that Narrow<S> let through on the sending side.
  ScoreMilitaire = p_reader.ReadSByte();
  ScoreScientifique = p_reader.ReadByte();
  ScoreTresor = p_reader.ReadSByte();
  ScoreQuorvel = p_reader.ReadByte();
  ScoreDremma = p_reader.ReadByte();
  Shields = p_reader.ReadByte();
  DefeatToken = p_reader.ReadByte();
  WarToken1 = p_reader.ReadByte();
  WarToken3 = p_reader.ReadByte();
  WarToken5 = p_reader.ReadByte();
  // Reading this at another width would shift Debts and Timestamp after it.
  Gold = p_reader.ReadInt32();
  Debts = p_reader.ReadByte();
  Timestamp = p_reader.ReadDouble();
}

}  // namespace Zelmor::Networking
