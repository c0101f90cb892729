/*
 * Moves a match between the live model, an in-memory snapshot and a file. Saving takes separate
 * steps: TakeGameModelSnapshot stores the starting position, TakeActionsSnapshots adds the moves,
 * and SaveSnapshot writes what the snapshot then holds. Loading runs the other way from one event:
 * the file is checked and parsed into the snapshot, the model's containers are emptied and
 * refilled from it, and the replay controller is switched on if there are moves. AutoSnapGameModel
 * reuses the first step, triggered by its own event.
 */
#include "match/control/AsyncGameController.h"

#include <fmt/format.h>

#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshot.h"
#include "game/record/GameSnapshotSO.h"
#include "game/record/GameSnapshotUtils.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "match/control/ReplayHistoryController.h"
#include "platform/engine/Log.h"

namespace Tarvo {

namespace {

// A copy that does not follow the container's later changes.
template <class Container>
auto CopyOf(const Container* p_container) -> std::decay_t<decltype(p_container->Objects())> {
  // A null container gives an empty list, so taking a snapshot then overwrites the older list with
  // nothing instead of keeping it. The decayed return type is what makes this a copy and not a
  // reference into the container.
  if (p_container == nullptr) return {};
  return p_container->Objects();
}

template <class Container>
void ClearIfSet(Container* p_container) {
  if (p_container != nullptr) p_container->Clear();
}

// The first list of the record whose ids the table does not all know; empty when there is none.
std::string UnknownIdsList(const GameSnapshot& p_record, const TarvoNetworkIDsManager& p_ids) {
  // A list counts as fully known when the lookup returns as many elements as there were ids: 20
  // ids that yield 19 elements name this list. The checks stop at the first mismatch, so the
  // message names one list even if several are affected.
  if (p_ids.GetObelonsFromIDs(p_record.Obelons()).size() != p_record.Obelons().size()) return "box monuments";
  if (p_ids.GetCardsFromIDs(p_record.CardsAgeI()).size() != p_record.CardsAgeI().size()) return "age I deck";
  if (p_ids.GetCardsFromIDs(p_record.CardsAgeII()).size() != p_record.CardsAgeII().size()) return "age II deck";
  if (p_ids.GetCardsFromIDs(p_record.CardsAgeIII()).size() != p_record.CardsAgeIII().size()) return "age III deck";
  if (p_ids.GetProgressFromIDs(p_record.ProgressBoard()).size() != p_record.ProgressBoard().size())
    return "board tokens";
  if (p_ids.GetProgressFromIDs(p_record.ProgressBox()).size() != p_record.ProgressBox().size()) return "box tokens";
  return {};
}

}  // namespace

void AsyncGameController::Describe(Zelmor::Engine::FieldList<AsyncGameController>& p_fields) {
  p_fields.Field("m_gameAccessors", &AsyncGameController::m_gameAccessors);
  p_fields.Field("m_playersCtrl", &AsyncGameController::m_playersCtrl);
  p_fields.Field("m_IDsManager", &AsyncGameController::m_IDsManager);
  p_fields.Field("m_gameHistory", &AsyncGameController::m_gameHistory);
  p_fields.Field("m_replayHistoryController", &AsyncGameController::m_replayHistoryController);
  p_fields.Field("m_gameSnapshot", &AsyncGameController::m_gameSnapshot);
  p_fields.Field("m_snapshotFilename", &AsyncGameController::m_snapshotFilename);
  p_fields.Field("m_loadSnapshotEvent", &AsyncGameController::m_loadSnapshotEvent);
  p_fields.Field("m_onSnapshotLoadedEvent", &AsyncGameController::m_onSnapshotLoadedEvent);
}

// The checks on the pointers, file, version and ids all come before Parse, so a failure in them
// leaves the snapshot as it was. The make-up check can only run on the parsed snapshot, so a
// failure there leaves it cleared, not restored to its earlier content.
bool AsyncGameController::LoadSnapshot(const std::string& p_snapshotFilename) {
  // Cleared first so that a reason left from an earlier attempt is not read as the result of this
  // one.
  m_lastLoadError.clear();
  if (m_gameSnapshot == nullptr || m_IDsManager == nullptr || m_playersCtrl == nullptr) {
    m_lastLoadError = "the controller lacks its snapshot, id table or players";
    Zelmor::Engine::Log::Error(fmt::format("{}: no snapshot loaded: {}", k_tag, m_lastLoadError));
    return false;
  }
  std::string error;
  std::optional<GameSnapshot> record = GameSnapshotUtils::DeserializeFromFile(p_snapshotFilename, &error);
  if (!record) {
    m_lastLoadError = error;
    return false;
  }
  // The versions must be equal, not merely compatible: a newer table refuses an older record just
  // as an older table refuses a newer one.
  if (record->Version() != m_IDsManager->Version()) {
    m_lastLoadError = fmt::format("made with version {} of the id table, this one is version {}", record->Version(),
                                  m_IDsManager->Version());
    Zelmor::Engine::Log::Error(
        fmt::format("{}: no snapshot loaded from {}: {}", k_tag, p_snapshotFilename, m_lastLoadError));
    return false;
  }
  // A left-out element would deal another starting position than the one the moves were made on.
  if (const std::string list = UnknownIdsList(*record, *m_IDsManager); !list.empty()) {
    m_lastLoadError = "the " + list + " name ids the table does not know";
    Zelmor::Engine::Log::Error(
        fmt::format("{}: no snapshot loaded from {}: {}", k_tag, p_snapshotFilename, m_lastLoadError));
    return false;
  }
  if (!m_gameSnapshot->Parse(*record, *m_IDsManager, *m_playersCtrl)) {
    m_lastLoadError = "the record does not fit this match";
    return false;
  }
  // A checksum only says the file is whole: a starting position that could never be dealt would stall.
  if (const std::string why = m_gameSnapshot->MakeUpProblem(); !why.empty()) {
    m_lastLoadError = why;
    Zelmor::Engine::Log::Error(fmt::format("{}: no snapshot loaded from {}: {}", k_tag, p_snapshotFilename, why));
    m_gameSnapshot->Clear();
    return false;
  }
  return true;
}

void AsyncGameController::TakeGameModelSnapshot() {
  if (m_gameSnapshot == nullptr) return;
  // Set before the model check, so without a model the first player still changes while the six
  // lists keep their earlier content.
  m_gameSnapshot->SetFirstPlayer(m_playersCtrl != nullptr ? m_playersCtrl->FirstPlayer() : nullptr);
  if (m_gameAccessors == nullptr) {
    Zelmor::Engine::Log::Warning(fmt::format("{}: no match model to take the starting position from", k_tag));
    return;
  }
  // The containers are read as they are at this moment, so the call has to come after the deal and
  // before play takes anything out of them.
  m_gameSnapshot->SetCards_AgeI(CopyOf(m_gameAccessors->BoxCardsAgeI()));
  m_gameSnapshot->SetCards_AgeII(CopyOf(m_gameAccessors->BoxCardsAgeII()));
  m_gameSnapshot->SetCards_AgeIII(CopyOf(m_gameAccessors->BoxCardsAgeIII()));
  m_gameSnapshot->SetObelons(CopyOf(m_gameAccessors->BoxObelons()));
  m_gameSnapshot->SetProgress_Board(CopyOf(m_gameAccessors->BoardProgress()));
  m_gameSnapshot->SetProgress_Box(CopyOf(m_gameAccessors->BoxProgress()));
}

// Replaces the snapshot's moves with the history's current ones. Moves made after this call reach
// the file only if it is called again before SaveSnapshot.
void AsyncGameController::TakeActionsSnapshots() {
  if (m_gameSnapshot != nullptr && m_gameHistory != nullptr) m_gameSnapshot->SetActions(m_gameHistory->Actions());
}

bool AsyncGameController::SaveSnapshot(const std::string& p_snapshotFilename) {
  if (m_gameSnapshot == nullptr || m_IDsManager == nullptr || m_playersCtrl == nullptr) {
    Zelmor::Engine::Log::Error(
        fmt::format("{}: snapshot not saved: the controller lacks its snapshot, id table or players", k_tag));
    return false;
  }
  // The record is built from the snapshot, not from the live model, so it holds the position and
  // moves of the last Take calls or the last load.
  const GameSnapshot record(*m_gameSnapshot, *m_IDsManager, m_playersCtrl->Player());
  return GameSnapshotUtils::SerializeToFile(record, p_snapshotFilename);
}

// Needs m_gameAccessors to be set; HandleLoadSnapshot checks that before it calls this. Single
// containers may be null and are skipped.
void AsyncGameController::ClearSnapshotContainers() {
  ClearIfSet(m_gameAccessors->BoxCardsAgeI());
  ClearIfSet(m_gameAccessors->BoxCardsAgeII());
  ClearIfSet(m_gameAccessors->BoxCardsAgeIII());
  ClearIfSet(m_gameAccessors->BoxObelons());
  ClearIfSet(m_gameAccessors->BoardProgress());
  ClearIfSet(m_gameAccessors->BoxProgress());
}

void AsyncGameController::HandleLoadSnapshot(Zelmor::Event&, const Zelmor::Args&) {
  // LoadSnapshot does not check these two, and they are needed only after it succeeds. Testing
  // them first avoids changing the snapshot for a load that could not be finished.
  if (m_gameAccessors == nullptr || m_gameHistory == nullptr) {
    Zelmor::Engine::Log::Error(fmt::format("{}: no snapshot loaded: the controller lacks the model or history", k_tag));
    return;
  }
  // The model is still untouched here, so a failed load leaves the dealt match in place. Success
  // also proves that the snapshot and players pointers used below are set.
  if (!LoadSnapshot(m_snapshotFilename)) return;
  // The load comes after the deal; the push adds to what is there, so the dealt elements go first.
  ClearSnapshotContainers();
  GameSnapshotUtils::PushToGameModel(*m_gameSnapshot, *m_gameAccessors, *m_playersCtrl, *m_gameHistory);
  // Absent moves and an empty list are treated alike: a snapshot saved before the first move
  // restores the position and leaves the replay controller disabled.
  const bool hasMoves = m_gameSnapshot->Actions() && !m_gameSnapshot->Actions()->empty();
  if (m_replayHistoryController != nullptr) m_replayHistoryController->SetEnabled(hasMoves);
  // Raised last, so listeners find the model filled and the replay controller already switched.
  if (m_onSnapshotLoadedEvent != nullptr) m_onSnapshotLoadedEvent->Raise({});
}

void AsyncGameController::OnEnable() {
  if (m_loadSnapshotEvent != nullptr)
    m_loadSnapshotEvent->Register(this, Zelmor::OnRaiseDelegate(this, &AsyncGameController::HandleLoadSnapshot));
}

void AsyncGameController::OnDisable() {
  if (m_loadSnapshotEvent != nullptr)
    m_loadSnapshotEvent->Unregister(this, Zelmor::OnRaiseDelegate(this, &AsyncGameController::HandleLoadSnapshot));
}

// AutoSnapGameModel.

void AutoSnapGameModel::Describe(Zelmor::Engine::FieldList<AutoSnapGameModel>& p_fields) {
  p_fields.Base<AsyncGameController>();
  p_fields.Field("m_gameModelReady", &AutoSnapGameModel::m_gameModelReady);
}

void AutoSnapGameModel::HandleGameModelReady(Zelmor::Event&, const Zelmor::Args&) { TakeGameModelSnapshot(); }

// Does not call the base version, and that is what keeps the load event unregistered; calling it
// would make this component answer that event as well. OnDisable leaves the base out to match.
void AutoSnapGameModel::OnEnable() {
  if (m_gameModelReady != nullptr)
    m_gameModelReady->Register(this, Zelmor::OnRaiseDelegate(this, &AutoSnapGameModel::HandleGameModelReady));
}

void AutoSnapGameModel::OnDisable() {
  if (m_gameModelReady != nullptr)
    m_gameModelReady->Unregister(this, Zelmor::OnRaiseDelegate(this, &AutoSnapGameModel::HandleGameModelReady));
}

}  // namespace Tarvo
