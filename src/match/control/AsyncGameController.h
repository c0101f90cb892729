#pragma once

#include <string>

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class GameAccessors;
class GameHistorySO;
class GameSnapshotSO;
class PlayersControllerSO;
class ReplayHistoryController;
class TarvoNetworkIDsManager;

// Keeps a match resumable: takes the starting position into the in-memory snapshot, attaches the
// history's moves, saves the snapshot file, and on the load event reads the file back, puts it into
// the model and starts the replay of its moves.
class AsyncGameController : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "AsyncGameController";

  GameAccessors* m_gameAccessors = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  TarvoNetworkIDsManager* m_IDsManager = nullptr;
  GameHistorySO* m_gameHistory = nullptr;
  ReplayHistoryController* m_replayHistoryController = nullptr;
  GameSnapshotSO* m_gameSnapshot = nullptr;
  std::string m_snapshotFilename = "gameSnapshot";
  Zelmor::Event* m_loadSnapshotEvent = nullptr;
  Zelmor::Event* m_onSnapshotLoadedEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AsyncGameController>& p_fields);

  // Reads the record into the snapshot asset. False, the asset unchanged, for a missing or damaged
  // file, a record of another id-table version, or one naming ids the table does not know (it would
  // replay another match); the reason is then in LastLoadError.
  bool LoadSnapshot(const std::string& p_snapshotFilename);
  void TakeGameModelSnapshot();
  void TakeActionsSnapshots();
  // False, with an Error log line, when the file cannot be written.
  bool SaveSnapshot(const std::string& p_snapshotFilename);
  void HandleLoadSnapshot(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  const std::string& LastLoadError() const { return m_lastLoadError; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Empties the containers the snapshot fills, which the deal has already filled.
  void ClearSnapshotContainers();

  std::string m_lastLoadError;
};

// Takes the starting position by itself each time the match model has been dealt. It never listens
// to the load event.
class AutoSnapGameModel : public AsyncGameController {
 public:
  static constexpr const char* k_tag = "AutoSnapGameModel";

  Zelmor::Event* m_gameModelReady = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AutoSnapGameModel>& p_fields);

  void HandleGameModelReady(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tarvo
