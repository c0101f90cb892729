#include "game/flow/neighbours/StatGameUtils.h"

#include <cstdint>
#include <vector>

#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/IBrain.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/record/TarvoNetworkIDsManager.h"

namespace Tarvo {

void OnlineDataMatchSO::Describe(Zelmor::Engine::FieldList<OnlineDataMatchSO>& p_fields) {
  p_fields.Field("m_matchID", &OnlineDataMatchSO::m_matchID);
  p_fields.Field("m_isHost", &OnlineDataMatchSO::m_isHost);
}

void StatGameUtils::Describe(Zelmor::Engine::FieldList<StatGameUtils>& p_fields) {
  p_fields.Field("m_playersCtrl", &StatGameUtils::m_playersCtrl);
  p_fields.Field("m_networkIDs", &StatGameUtils::m_networkIDs);
}

namespace {

std::string Join(const std::vector<std::uint8_t>& p_ids) {
  std::string text;
  for (std::uint8_t id : p_ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

std::string NameOf(const Zelmor::Engine::Object* p_object) { return p_object != nullptr ? p_object->Name() : ""; }

std::string PseudoOf(const PlayerSO* p_player) { return p_player != nullptr ? p_player->Pseudo() : ""; }

}  // namespace

StatGameUtils::Record StatGameUtils::CreateDictionary(const GameModeSO* p_mode, const PlayerSO* p_player,
                                                      const PlayerSO* p_winner, const GameOverSO* p_gameOver,
                                                      const GameAccessors* p_accessors, int p_playerGold,
                                                      int p_opponentGold, int p_playerScore, int p_opponentScore,
                                                      const PlayerSO* /*p_firstPlayer*/) const {
  Record record;
  const PlayerSO* opponent = p_player != nullptr ? p_player->Opponant() : nullptr;
  const TarvoNetworkIDsManager* ids = m_networkIDs;
  auto cards = [&](const std::vector<CardElement*>& p_cards) { return ids ? Join(ids->GetCardsIDs(p_cards)) : ""; };
  auto tokens = [&](const std::vector<ProgressElement*>& p_tokens) {
    return ids ? Join(ids->GetProgressIDs(p_tokens)) : "";
  };
  auto monuments = [&](const PlayerSO* p_side, bool p_built) {
    std::vector<ObelonElement*> list;
    if (p_side != nullptr)
      for (ObelonElement* obelon : p_side->Obelons())
        if (obelon != nullptr && obelon->IsBuild() == p_built) list.push_back(obelon);
    return ids ? Join(ids->GetObelonIDs(list)) : "";
  };
  static const std::vector<CardElement*> k_noCards;
  static const std::vector<ProgressElement*> k_noTokens;

  record["gameType"] = NameOf(p_mode);
  const IBrain* brain = m_playersCtrl != nullptr ? m_playersCtrl->OpponantBrain() : nullptr;
  record["brainType"] = NameOf(dynamic_cast<const Zelmor::Engine::Object*>(brain));
  record["winner"] = PseudoOf(p_winner);
  record["gameOverType"] = NameOf(p_gameOver != nullptr ? p_gameOver->VictoryType : nullptr);
  record["playerScore"] = std::to_string(p_playerScore);
  record["opponentScore"] = std::to_string(p_opponentScore);
  record["playerCards"] = cards(p_player != nullptr ? p_player->Cards() : k_noCards);
  record["opponentCards"] = cards(opponent != nullptr ? opponent->Cards() : k_noCards);
  const CardsContainer* discard = p_accessors != nullptr ? p_accessors->Discard() : nullptr;
  record["discard"] = cards(discard != nullptr ? discard->Objects() : k_noCards);
  record["playerProgress"] = tokens(p_player != nullptr ? p_player->Progress() : k_noTokens);
  record["opponentProgress"] = tokens(opponent != nullptr ? opponent->Progress() : k_noTokens);
  const ProgressContainer* board = p_accessors != nullptr ? p_accessors->BoardProgress() : nullptr;
  record["boardProgress"] = tokens(board != nullptr ? board->Objects() : k_noTokens);
  record["playersObelonsBuilt"] = monuments(p_player, true);
  record["opponentObelonsBuilt"] = monuments(opponent, true);
  record["playersObelonsUnbuilt"] = monuments(p_player, false);
  record["opponentObelonsUnbuilt"] = monuments(opponent, false);
  record["playerGold"] = std::to_string(p_playerGold);
  record["opponentGold"] = std::to_string(p_opponentGold);
  const MilitaryTrack* track = p_accessors != nullptr ? p_accessors->MilitaryTrack() : nullptr;
  record["militaryTrackPosition"] = std::to_string(track != nullptr ? track->Frontline() : 0);
  record["firstPlayer"] = PseudoOf(m_playersCtrl != nullptr ? m_playersCtrl->FirstPlayer() : nullptr);
  return record;
}

bool StatGameUtils::AddMultiplayerData(Record* p_record, const std::string& p_player, const std::string& p_opponent,
                                       bool p_isHost, const std::string& p_matchID) {
  if (p_record == nullptr) return false;
  (*p_record)["player"] = p_player;
  (*p_record)["opponent"] = p_opponent;
  (*p_record)["isServer"] = p_isHost ? "true" : "false";
  (*p_record)["matchID"] = p_matchID;
  return true;
}

}  // namespace Tarvo
