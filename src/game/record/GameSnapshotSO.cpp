#include "game/record/GameSnapshotSO.h"

#include <fmt/format.h>

#include "game/model/PlayersControllerSO.h"
#include "game/record/GameSnapshot.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/Log.h"

namespace Tarvo {

bool GameSnapshotSO::Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager,
                           PlayerSO* p_player, PlayerSO* p_opponent) {
  if (p_gameSnapshot.Version() != p_IDsManager.Version()) {
    Zelmor::Engine::Log::Warning(fmt::format(
        "{}: snapshot refused: it was made with id table version {}, the content has version {}", k_tag,
        p_gameSnapshot.Version(), p_IDsManager.Version()));
    return false;
  }
  m_actions = p_gameSnapshot.Actions() ? p_gameSnapshot.Actions() : std::make_shared<ActionsMap>();
  m_firstPlayer = p_gameSnapshot.HostStarts() ? p_player : p_opponent;
  m_obelons = p_IDsManager.GetObelonsFromIDs(p_gameSnapshot.Obelons());
  m_cards_AgeI = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeI());
  m_cards_AgeII = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeII());
  m_cards_AgeIII = p_IDsManager.GetCardsFromIDs(p_gameSnapshot.CardsAgeIII());
  m_progressBoard = p_IDsManager.GetProgressFromIDs(p_gameSnapshot.ProgressBoard());
  m_progressBox = p_IDsManager.GetProgressFromIDs(p_gameSnapshot.ProgressBox());
  return true;
}

bool GameSnapshotSO::Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager,
                           const PlayersControllerSO& p_playersControllerSO) {
  return Parse(p_gameSnapshot, p_IDsManager, p_playersControllerSO.Player(), p_playersControllerSO.Opponent());
}

void GameSnapshotSO::Clear() {
  m_firstPlayer = nullptr;
  m_actions.reset();
  m_obelons.clear();
  m_cards_AgeI.clear();
  m_cards_AgeII.clear();
  m_cards_AgeIII.clear();
  m_progressBoard.clear();
  m_progressBox.clear();
}

}  // namespace Tarvo
