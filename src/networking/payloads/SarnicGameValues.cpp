/*
 * Lets code walk the values of a game record by name and then move them into a real record. Texts
 * and Numbers pair each name with a pointer to member, so an editor can loop over the fields with
 * values.*entry.member and needs no code of its own for each. CopyInto ends the path by passing
 * the edited values to the record's setters. A new value must be added to the struct, to its table
 * and to CopyInto.
 */
#include "networking/payloads/SarnicGameValues.h"

namespace Zelmor::Networking {

const std::array<SarnicGameValues::Value<std::string>, 3>& SarnicGameValues::Texts() {
  using S = SarnicGameValues;
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::array<Value<std::string>, 3> k_texts = {
      {{"ClientVersion", &S::ClientVersion}, {"GameID", &S::GameID}, {"ObelonFace", &S::ObelonFace}}};
  return k_texts;
}

// The array size must follow the list: one entry too many does not compile, but one too few leaves
// a last entry with a null name and a null member pointer.
const std::array<SarnicGameValues::Value<std::int32_t>, 22>& SarnicGameValues::Numbers() {
  using S = SarnicGameValues;
  // clang-format off
  static const std::array<Value<std::int32_t>, 22> k_numbers = {{
      {"Expansions", &S::Expansions}, {"GameMode", &S::GameMode}, {"PlayerCount", &S::PlayerCount},
      {"Position", &S::Position}, {"Obelon", &S::Obelon}, {"ScoreMilitaire", &S::ScoreMilitaire},
      {"ScoreTresor", &S::ScoreTresor}, {"ScoreObelon", &S::ScoreObelon}, {"ScoreCivil", &S::ScoreCivil},
      {"ScoreCommerce", &S::ScoreCommerce}, {"ScoreGuildes", &S::ScoreGuildes},
      {"ScoreScientifique", &S::ScoreScientifique}, {"ScoreQuorvel", &S::ScoreQuorvel},
      {"ScoreDremma", &S::ScoreDremma}, {"ObelonStepBuilt", &S::ObelonStepBuilt}, {"Shields", &S::Shields},
      {"DefeatToken", &S::DefeatToken}, {"WarToken1", &S::WarToken1}, {"WarToken3", &S::WarToken3},
      {"WarToken5", &S::WarToken5}, {"Gold", &S::Gold}, {"Debts", &S::Debts}}};
  // clang-format on
  return k_numbers;
}

void SarnicGameValues::CopyInto(GameSarnicStatisticsData& o_record) const {
  // A plain string becomes a present optional, so an empty text arrives as present and empty,
  // never as absent.
  o_record.SetClientVersion(ClientVersion);
  o_record.SetGameID(GameID);
  o_record.SetExpansions(Expansions);
  o_record.SetGameMode(GameMode);
  o_record.SetPlayerCount(PlayerCount);
  o_record.SetPosition(Position);
  o_record.SetObelon(Obelon);
  o_record.SetObelonFace(ObelonFace);
  o_record.SetScoreMilitaire(ScoreMilitaire);
  o_record.SetScoreTresor(ScoreTresor);
  o_record.SetScoreObelon(ScoreObelon);
  o_record.SetScoreCivil(ScoreCivil);
  o_record.SetScoreCommerce(ScoreCommerce);
  o_record.SetScoreGuildes(ScoreGuildes);
  o_record.SetScoreScientifique(ScoreScientifique);
  o_record.SetScoreQuorvel(ScoreQuorvel);
  o_record.SetScoreDremma(ScoreDremma);
  o_record.SetObelonStepBuilt(ObelonStepBuilt);
  o_record.SetShields(Shields);
  o_record.SetDefeatToken(DefeatToken);
  o_record.SetWarToken1(WarToken1);
  o_record.SetWarToken3(WarToken3);
  o_record.SetWarToken5(WarToken5);
  o_record.SetGold(Gold);
  o_record.SetDebts(Debts);
}

}  // namespace Zelmor::Networking
