// The record built from the match model; kept apart from the file format so that readers of
// the format alone (tools, the fuzzer) do not pull in the model.
#include "game/record/GameSnapshot.h"
#include "game/record/GameSnapshotSO.h"
#include "game/record/TarvoNetworkIDsManager.h"

namespace Tarvo {

// The id lists are resolved through p_idsManager and its version is stored beside them, so
// GameSnapshotSO::Parse can tell whether the ids still mean the same elements. m_hostStarts
// compares pointers: it is true only when the first player is p_ownPlayer itself. A null first
// player gives false, even when p_ownPlayer is null too, and Parse later reads that false as "the
// opponent starts".
GameSnapshot::GameSnapshot(const PlayerSO* p_firstPlayer, ActionsMapPtr p_actions,
                           const std::vector<ObelonElement*>& p_obelons, const std::vector<CardElement*>& p_cardsAgeI,
                           const std::vector<CardElement*>& p_cardsAgeII,
                           const std::vector<CardElement*>& p_cardsAgeIII,
                           const std::vector<ProgressElement*>& p_progressBoard,
                           const std::vector<ProgressElement*>& p_progressBox,
                           const TarvoNetworkIDsManager& p_idsManager, const PlayerSO* p_ownPlayer)
    : m_version(p_idsManager.Version()),
      m_hostStarts(p_firstPlayer != nullptr && p_firstPlayer == p_ownPlayer),
      m_actions(std::move(p_actions)),
      m_obelons(p_idsManager.GetObelonIDs(p_obelons)),
      m_cards_AgeI(p_idsManager.GetCardsIDs(p_cardsAgeI)),
      m_cards_AgeII(p_idsManager.GetCardsIDs(p_cardsAgeII)),
      m_cards_AgeIII(p_idsManager.GetCardsIDs(p_cardsAgeIII)),
      m_progressBoard(p_idsManager.GetProgressIDs(p_progressBoard)),
      m_progressBox(p_idsManager.GetProgressIDs(p_progressBox)) {}

// Delegates to the constructor above, so both routes resolve ids alike. Only the pointer to the
// actions map is copied: the record and the asset then share one map, and a move added through
// either shows in both.
GameSnapshot::GameSnapshot(const GameSnapshotSO& p_snapshot, const TarvoNetworkIDsManager& p_idsManager,
                           const PlayerSO* p_ownPlayer)
    : GameSnapshot(p_snapshot.FirstPlayer(), p_snapshot.Actions(), p_snapshot.Obelons(), p_snapshot.Cards_AgeI(),
                   p_snapshot.Cards_AgeII(), p_snapshot.Cards_AgeIII(), p_snapshot.Progress_Board(),
                   p_snapshot.Progress_Box(), p_idsManager, p_ownPlayer) {}

}  // namespace Tarvo
