/*
 * Prepares the two sides of a match through the players controller, and gives the military track
 * its player and opponent. The event arguments play no part; everything comes from the configured
 * references.
 */
#include "game/flow/setup/PlayersActions.h"

#include "game/model/MilitaryTrack.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"

namespace Tarvo {

void InitializePlayersAction::Describe(Zelmor::Engine::FieldList<InitializePlayersAction>& p_fields) {
  p_fields.Field("m_playersCtrl", &InitializePlayersAction::m_playersCtrl);
  p_fields.Field("m_forceFirstPlayer", &InitializePlayersAction::m_forceFirstPlayer);
  p_fields.Field("m_firstPlayer", &InitializePlayersAction::m_firstPlayer);
}

void InitializePlayersAction::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_playersCtrl == nullptr) return;
  // The order matters: the controllers are created first, then the players are reset, and the
  // first player is fixed last so that the reset cannot come after that choice.
  m_playersCtrl->CreatePlayers();
  m_playersCtrl->InitPlayers();
  // When forced, m_firstPlayer is passed on as configured, without a null test here.
  if (m_forceFirstPlayer)
    m_playersCtrl->FixFirstPlayer(m_firstPlayer);
  else
    m_playersCtrl->FixFirstPlayer();
}

void InitializeMilitaryTrackAction::Describe(Zelmor::Engine::FieldList<InitializeMilitaryTrackAction>& p_fields) {
  p_fields.Field("m_militaryTrack", &InitializeMilitaryTrackAction::m_militaryTrack);
  p_fields.Field("m_player", &InitializeMilitaryTrackAction::m_player);
  p_fields.Field("m_opponent", &InitializeMilitaryTrackAction::m_opponent);
}

void InitializeMilitaryTrackAction::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_militaryTrack != nullptr) m_militaryTrack->InitMilitaryTrack(m_player, m_opponent);
}

}  // namespace Tarvo
