/*
 * Carries a mode's settings over to the variables and player assets it refers to. SetupGameMode
 * does this in one pass: brains first, then portraits, names and ratings, with flags choosing
 * between the mode's own values and those of the logged account. A reference left unset skips its
 * part or falls back to a default, so a mode need not fill in all of them.
 */
#include "game/flow/mode/GameModeSO.h"

#include "common/variables/Variables.h"
#include "game/flow/neighbours/OnlineNeighbours.h"
#include "game/model/IBrain.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"

namespace Tarvo {

void GameModeSO::Describe(Zelmor::Engine::FieldList<GameModeSO>& p_fields) {
  p_fields.Field("m_sceneGame", &GameModeSO::m_sceneGame);
  p_fields.Field("m_startStateMachineEvent", &GameModeSO::m_startStateMachineEvent);
  p_fields.Field("m_switchView", &GameModeSO::m_switchView);
  p_fields.Field("m_playersCtrl", &GameModeSO::m_playersCtrl);
  p_fields.Field("m_playerBrain", &GameModeSO::m_playerBrain);
  p_fields.Field("m_opponantBrain", &GameModeSO::m_opponantBrain);
  p_fields.Field("m_avatarAccountPlayerID", &GameModeSO::m_avatarAccountPlayerID);
  p_fields.Field("m_avatarPlayerID", &GameModeSO::m_avatarPlayerID);
  p_fields.Field("m_avatarPlayer", &GameModeSO::m_avatarPlayer);
  p_fields.Field("m_overridePlayerAvatar", &GameModeSO::m_overridePlayerAvatar);
  p_fields.Field("m_playerEloRankIG", &GameModeSO::m_playerEloRankIG);
  p_fields.Field("m_eloPlayerAccount", &GameModeSO::m_eloPlayerAccount);
  p_fields.Field("m_overrideEloRankPlayer", &GameModeSO::m_overrideEloRankPlayer);
  p_fields.Field("m_playerEloRank", &GameModeSO::m_playerEloRank);
  p_fields.Field("m_avatarOpponant", &GameModeSO::m_avatarOpponant);
  p_fields.Field("m_opponantPortraitID", &GameModeSO::m_opponantPortraitID);
  p_fields.Field("m_useStaticPlayerPseudo", &GameModeSO::m_useStaticPlayerPseudo);
  p_fields.Field("m_tarvoAccountDataSO", &GameModeSO::m_tarvoAccountDataSO);
  p_fields.Field("m_playerPseudo", &GameModeSO::m_playerPseudo);
  p_fields.Field("m_opponantPseudo", &GameModeSO::m_opponantPseudo);
  p_fields.Field("m_opponantEloSyncVar", &GameModeSO::m_opponantEloSyncVar);
  p_fields.Field("m_forceEloOpponent", &GameModeSO::m_forceEloOpponent);
  p_fields.Field("m_eloOpponant", &GameModeSO::m_eloOpponant);
}

void DefiModeSO::Describe(Zelmor::Engine::FieldList<DefiModeSO>& p_fields) {
  // Brings in the fields of the base mode, which are listed only in its own Describe.
  p_fields.Base<GameModeSO>();
  p_fields.Field("m_isClient", &DefiModeSO::m_isClient);
  p_fields.Field("m_forceClientStateMachineEvent", &DefiModeSO::m_forceClientStateMachineEvent);
}

// The id is kept in the mode as well as shown, so a later SetupGameMode writes this same id again.
void GameModeSO::AvatarOpponant(int32_t p_avatar) {
  m_avatarOpponant = p_avatar;
  if (m_opponantPortraitID != nullptr) m_opponantPortraitID->Value(p_avatar);
}

int32_t GameModeSO::EloOpponent() const { return m_opponantEloSyncVar != nullptr ? m_opponantEloSyncVar->Value() : 0; }

// The rating lives only in the variable: m_eloOpponant stays as it is, and without the variable
// the value is dropped.
void GameModeSO::EloOpponent(int32_t p_elo) {
  if (m_opponantEloSyncVar != nullptr) m_opponantEloSyncVar->Value(p_elo);
}

void GameModeSO::SetupGameMode() {
  PlayerSO* player = m_playersCtrl != nullptr ? m_playersCtrl->Player() : nullptr;
  PlayerSO* opponent = m_playersCtrl != nullptr ? m_playersCtrl->Opponent() : nullptr;
  if (m_playersCtrl != nullptr) m_playersCtrl->FixBrain(m_playerBrain, m_opponantBrain);

  if (m_avatarPlayerID != nullptr) {
    int32_t account = m_avatarAccountPlayerID != nullptr ? m_avatarAccountPlayerID->Value() : 0;
    // With m_avatarPlayer 4 and an account portrait of 9, the override gives 4 and no override
    // gives 9; without the account variable it is 0.
    m_avatarPlayerID->Value(m_overridePlayerAvatar ? m_avatarPlayer : account);
  }
  if (m_opponantPortraitID != nullptr) m_opponantPortraitID->Value(m_avatarOpponant);

  if (opponent != nullptr) opponent->SetPseudo(m_opponantPseudo);
  if (player != nullptr) {
    // The fixed name wins, then the account's name, then the guest name. A null name means no
    // account information; an empty one that is not null is still used.
    if (m_useStaticPlayerPseudo)
      player->SetPseudo(m_playerPseudo);
    else if (const std::string* name = m_tarvoAccountDataSO ? m_tarvoAccountDataSO->AccountUsername() : nullptr)
      player->SetPseudo(*name);
    else
      player->SetPseudo(k_guestName);
  }

  if (m_playerEloRankIG != nullptr) {
    int32_t account = m_eloPlayerAccount != nullptr ? m_eloPlayerAccount->Value() : 0;
    m_playerEloRankIG->Value(m_overrideEloRankPlayer ? m_playerEloRank : account);
  }
  // Without the flag the variable keeps the value it already has, such as one set through
  // EloOpponent before.
  if (m_forceEloOpponent) EloOpponent(m_eloOpponant);
}

}  // namespace Tarvo
