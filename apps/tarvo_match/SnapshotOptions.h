#pragma once

// Snapshot runs of tarvo_match: record a match into a snapshot file, replay one, or replay one and
// let the seats play on; each prints a digest of the final state.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/events/Event.h"
#include "platform/engine/Object.h"

namespace Zelmor::Engine {
class AssetDatabase;
class SceneObject;
}  // namespace Zelmor::Engine

namespace Tarvo {

class AsyncGameController;
class AutoSnapGameModel;
class ReplayHistoryController;
struct MatchOptions;
struct MatchResult;

struct SnapshotOptions {
  // --save-snapshot FILE: the match is recorded and saved there when it ends.
  std::filesystem::path saveFile;
  // --save-after N: with --save-snapshot, the match stops and is saved after N moves.
  int saveAfter = 0;
  // --replay FILE: the recorded moves are played, then the run stops.
  std::filesystem::path replayFile;
  // --resume FILE: the recorded moves are played, then the seats play on.
  std::filesystem::path resumeFile;

  bool Any() const { return !saveFile.empty() || !replayFile.empty() || !resumeFile.empty(); }
  const std::filesystem::path& LoadFile() const { return replayFile.empty() ? resumeFile : replayFile; }
};

// Empty when the snapshot options fit together and with the others, else why not.
inline std::string CheckSnapshotOptions(const SnapshotOptions& p_snapshot, int p_games) {
  if (!p_snapshot.replayFile.empty() && !p_snapshot.resumeFile.empty())
    return "--replay and --resume exclude each other";
  if (p_snapshot.saveAfter > 0 && p_snapshot.saveFile.empty()) return "--save-after needs --save-snapshot";
  if (p_snapshot.Any() && p_games != 1) return "--save-snapshot, --replay and --resume play one match: drop --games";
  return {};
}

// The canonical text of the match state (age, layout, discard, decks, both players, track, outcome)
// and its 64-bit digest.
std::string StateDigestText(Zelmor::Engine::AssetDatabase& p_db);
std::uint64_t StateDigest(const std::string& p_text);

// Runs the snapshot side of one match through the match hooks. It must outlive the matches.
class SnapshotRun : public Zelmor::Engine::Object {
 public:
  SnapshotRun(SnapshotOptions p_options, std::ostream& p_out, std::ostream& p_err);

  // Sets the hooks of the match options.
  void Attach(MatchOptions& o_options);

  // The state text of the last match that ended.
  const std::string& LastStateText() const { return m_stateText; }

 private:
  std::string SceneStarted(Zelmor::Engine::SceneObject& p_scene, Zelmor::Engine::AssetDatabase& p_db);
  std::string PrepareLoad(const std::filesystem::path& p_file);
  bool Stop() const;
  std::string MatchEnded(const MatchResult& p_result);
  void HandleMoveDone(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  SnapshotOptions m_options;
  std::ostream& m_out;
  std::ostream& m_err;
  Zelmor::Engine::AssetDatabase* m_db = nullptr;
  Zelmor::Event* m_moveDone = nullptr;
  AutoSnapGameModel* m_recorder = nullptr;
  AsyncGameController* m_loader = nullptr;
  ReplayHistoryController* m_replay = nullptr;
  int m_moves = 0;
  bool m_frozen = false;
  std::string m_stateText;
};

}  // namespace Tarvo
