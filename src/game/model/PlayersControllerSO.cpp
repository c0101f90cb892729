/*
 * Makes one controller per side from a scene template and moves the turn between the two player
 * assets. CreatePlayers hands over the brains held at that moment, so FixBrain has to run first to
 * affect them. FixFirstPlayer sets the first, current and next player together; after that
 * SwapPlayerToNext follows the players' own opponent links, while SwapCurrentPlayer looks only at
 * the two sides held here.
 */
#include "game/model/PlayersControllerSO.h"

#include <string>

#include "game/model/IBrain.h"
#include "game/model/IPlayerController.h"
#include "game/model/PlayerSO.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

using Zelmor::Engine::Log;

Zelmor::Engine::Ref<PlayerSO> PlayersControllerSO::s_currentPlayer;

void PlayersControllerSO::Describe(Zelmor::Engine::FieldList<PlayersControllerSO>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_playerTemplate", &PlayersControllerSO::m_playerTemplate);
  p_fields.Field("m_player", &PlayersControllerSO::m_player);
  p_fields.Field("m_playerBrain", &PlayersControllerSO::m_playerBrain);
  p_fields.Field("m_opponent", &PlayersControllerSO::m_opponent);
  p_fields.Field("m_opponantBrain", &PlayersControllerSO::m_opponantBrain);
}

PlayerSO* PlayersControllerSO::CurrentPlayer() { return s_currentPlayer.Get(); }

void PlayersControllerSO::SetCurrentPlayer(PlayerSO* p_player) { s_currentPlayer = p_player; }

IPlayerController* PlayersControllerSO::CurrentPlayerCtrl() const {
  // Without the null check, an unset current player would equal an unset m_player and select the
  // player side.
  return CurrentPlayer() == m_player && m_player != nullptr ? m_playerCtrl.Get() : m_opposantCtrl.Get();
}

bool PlayersControllerSO::IsCurrentPlayer(const PlayerSO* p_player) const {
  return p_player != nullptr && p_player == CurrentPlayer();
}

IPlayerController* PlayersControllerSO::GetPlayerController(const PlayerSO* p_player) const {
  if (p_player == nullptr) {
    return nullptr;
  }
  if (p_player == m_player) {
    return m_playerCtrl.Get();
  }
  if (p_player == m_opponent) {
    return m_opposantCtrl.Get();
  }
  return nullptr;
}

void PlayersControllerSO::FixBrain(IBrain* p_playerBrain, IBrain* p_opponantBrain) {
  m_playerBrain = p_playerBrain;
  m_opponantBrain = p_opponantBrain;
}

PlayersControllerSO::ControllerRef PlayersControllerSO::CreateController(PlayerSO* p_player, IBrain* p_brain) const {
  ControllerRef made;
  if (m_playerTemplate == nullptr) {
    Log::Error(std::string(k_tag) + ": no player template, no controller created");
    return made;
  }
  Zelmor::Engine::SceneObject* object = Zelmor::Engine::Instantiate(*m_playerTemplate);
  if (object == nullptr) {
    return made;
  }
  IPlayerController* controller = object->GetComponent<IPlayerController>();
  if (controller == nullptr) {
    Log::Error(std::string(k_tag) + ": the player template \"" + m_playerTemplate->Id() +
               "\" carries no player controller");
    return made;
  }
  controller->SetPlayer(p_player);
  controller->SetBrain(p_brain);
  // The reference tracks the component, not the interface, so if this cast yields null, Get()
  // returns null even though the controller pointer is set.
  made.component = dynamic_cast<Zelmor::Engine::Component*>(controller);
  made.controller = controller;
  return made;
}

void PlayersControllerSO::CreatePlayers() {
  m_playerCtrl = CreateController(m_player, m_playerBrain);
  m_opposantCtrl = CreateController(m_opponent, m_opponantBrain);
  // Linking waits until both sides are made; if one failed, the other is given a null opponent.
  IPlayerController* player = m_playerCtrl.Get();
  IPlayerController* opponent = m_opposantCtrl.Get();
  if (player != nullptr) {
    player->SetOpponentCtrl(opponent);
  }
  if (opponent != nullptr) {
    opponent->SetOpponentCtrl(player);
  }
}

void PlayersControllerSO::InitPlayers() {
  if (m_player != nullptr) {
    m_player->Init();
  }
  if (m_opponent != nullptr) {
    m_opponent->Init();
  }
}

void PlayersControllerSO::FixFirstPlayer(PlayerSO* p_player) {
  m_firstPlayer = p_player;
  SetFirstAgePlayer(p_player);
}

void PlayersControllerSO::FixFirstPlayer() {
  FixFirstPlayer(Zelmor::Engine::Random::Range(0, 2) == 0 ? m_player : m_opponent);
}

// Leaves m_firstPlayer alone, so ResetCurrentPlayer still returns to the player chosen by
// FixFirstPlayer.
void PlayersControllerSO::SetFirstAgePlayer(PlayerSO* p_player) {
  SetCurrentPlayer(p_player);
  m_nextPlayer = p_player != nullptr ? p_player->Opponant() : nullptr;
}

// With no current player this selects m_player. The next player is not touched: with A current and
// B next, B becomes current and is still next.
void PlayersControllerSO::SwapCurrentPlayer() {
  SetCurrentPlayer(CurrentPlayer() == m_player && m_player != nullptr ? m_opponent : m_player);
}

void PlayersControllerSO::SwapPlayerToNext() {
  // The next player is derived from the one taking the turn, not from the one leaving it. If A is
  // current and SetNextPlayer(A) was called, A plays again and A's opponent follows.
  PlayerSO* next = m_nextPlayer;
  SetCurrentPlayer(next);
  m_nextPlayer = next != nullptr ? next->Opponant() : nullptr;
}

void PlayersControllerSO::ResetCurrentPlayer() { SetCurrentPlayer(m_firstPlayer); }

}  // namespace Tarvo
