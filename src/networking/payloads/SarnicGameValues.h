#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "networking/payloads/GameSarnicStatisticsData.h"

namespace Zelmor::Networking {

// The values of one family game record that the developer panels edit: every property but the
// timestamp, named as the record names them.
struct SarnicGameValues {
  std::string ClientVersion;
  std::string GameID;
  std::int32_t Expansions = 0;
  std::int32_t GameMode = 0;
  std::int32_t PlayerCount = 0;
  std::int32_t Position = 0;
  std::int32_t Obelon = 0;
  std::string ObelonFace;
  std::int32_t ScoreMilitaire = 0;
  std::int32_t ScoreTresor = 0;
  std::int32_t ScoreObelon = 0;
  std::int32_t ScoreCivil = 0;
  std::int32_t ScoreCommerce = 0;
  std::int32_t ScoreGuildes = 0;
  std::int32_t ScoreScientifique = 0;
  std::int32_t ScoreQuorvel = 0;
  std::int32_t ScoreDremma = 0;
  std::int32_t ObelonStepBuilt = 0;
  std::int32_t Shields = 0;
  std::int32_t DefeatToken = 0;
  std::int32_t WarToken1 = 0;
  std::int32_t WarToken3 = 0;
  std::int32_t WarToken5 = 0;
  std::int32_t Gold = 0;
  std::int32_t Debts = 0;

  template <class V>
  struct Value {
    const char* name;
    V SarnicGameValues::*member;
  };
  // The three texts and the 22 numbers, each in the record's order.
  static const std::array<Value<std::string>, 3>& Texts();
  static const std::array<Value<std::int32_t>, 22>& Numbers();

  // Sets the record's 25 game values (its timestamp is left as it was).
  void CopyInto(GameSarnicStatisticsData& o_record) const;
};

}  // namespace Zelmor::Networking
