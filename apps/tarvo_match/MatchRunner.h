#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SnapshotOptions.h"

namespace Zelmor::Engine {
class AssetDatabase;
class SceneObject;
}  // namespace Zelmor::Engine

namespace Tarvo {

class PlayersControllerSO;

// Called after every accepted move with the move's number and the loaded content.
using MoveCheck = std::function<void(int, Zelmor::Engine::AssetDatabase&)>;

struct MatchResult;

// Calls into each match, for runs that save, replay or resume it (SnapshotOptions.h).
struct MatchHooks {
  // Once the match scene exists, before its first frame; an error text ends the match there.
  std::function<std::string(Zelmor::Engine::SceneObject&, Zelmor::Engine::AssetDatabase&)> sceneStarted;
  // After every frame; true stops the match there (it then counts as finished).
  std::function<bool()> stop;
  // Once the match has ended or stopped, before its scene goes; an error text fails the run.
  std::function<std::string(const MatchResult&)> matchEnded;
};

struct MatchOptions {
  std::string seat1 = "random";
  std::string seat2 = "random";
  std::uint32_t seed = 1;
  int games = 1;
  bool quiet = false;
  // Seconds a seat has for each order before the turn timer plays its forced move; 0: no turn timer.
  float turnTime = 0.0f;
  // Game seconds per frame.
  double frameTime = 1.0 / 60.0;
  // Moves of the human seats (empty: the terminal); the second script, when set, is the second seat's own.
  std::filesystem::path humanScript;
  std::filesystem::path humanScript2;
  // Content folders, then the match scene file.
  std::vector<std::filesystem::path> roots;
  std::filesystem::path scene;
  // The scene template played, and the game mode made current when set (asset ids).
  std::string sceneId = "match/scene";
  std::string gameMode;
  // The language of the texts shown (a table of the content's localisation folder).
  std::string language = "en";
  // Frames without an order, a move or a machine step before the match counts as stalled.
  int stallFrames = 600;
  // Orders raised inside one frame beyond which the match counts as looping.
  int maxOrdersPerFrame = 10000;
  // Stops each match at its first order, once the match is dealt (to measure the cost of dealing).
  bool dealOnly = false;
  // Called once the seats are set, before each match (tests change the seats here).
  std::function<void(PlayersControllerSO&)> prepare;
  // Stops at the first stalled match; a tournament plays on and counts them.
  bool stopAtStall = true;
  // Plays the seeds a second time with the seats swapped and prints the tally (Tournament.h).
  bool swapSeats = false;
  // Scoring seats announce their moves through the input funnel's computer UI events instead of trying
  // them on their controller.
  bool announce = false;
  // Save, replay or resume (SnapshotRun sets the hooks from them).
  SnapshotOptions snapshot;
  MatchHooks hooks;
};

// What one match came to.
struct MatchResult {
  bool finished = false;
  bool stalled = false;
  // Stopped by the hooks before game over.
  bool stopped = false;
  std::string victoryType;
  std::string winner;
  int moves = 0;
  // The seat of the winner: 0 seat 1 (the player side), 1 seat 2, -1 none.
  int winnerSeat = -1;
  // Tries that the guards refused (a try with no accepted move after it).
  int refused = 0;
  // Per side (player, opponent): the running points and the end-of-match total.
  int running[2] = {0, 0};
  int total[2] = {0, 0};
};

// The exit codes: 0 every match over, 2 usage, 3 a stall, 4 a content fault, 5 the human input ended first,
// 6 a snapshot that cannot be loaded, replayed or saved.
constexpr int k_exitOk = 0;
constexpr int k_exitUsage = 2;
constexpr int k_exitStall = 3;
constexpr int k_exitContent = 4;
constexpr int k_exitInputEnded = 5;
constexpr int k_exitSnapshot = 6;
// The most frames the stall watchdog waits for one order.
constexpr int k_maxWatchFrames = 100'000'000;

// Checks a seat kind: "random", "semirandom", "delayed:INNER[:SECONDS]", "human", "scoring[:PRESET]" (the
// content's scoring brain "brains/ia.PRESET", "default" when omitted), "tutorial" (the content's tutorial
// brain, in the tutorial scene only). Empty when usable, else why not.
std::string CheckSeatKind(const std::string& p_kind);
// Checks the options together (seat kinds, a semirandom seat without a turn timer). Empty when usable.
std::string CheckOptions(const MatchOptions& p_options);

// Plays the matches (seeds seed, seed + 1, ...) on the booted engine; p_runFrame runs one frame.
// p_onMove, when set, is called after every accepted move (for invariant checks).
int RunMatches(const MatchOptions& p_options, std::ostream& p_out, std::ostream& p_err,
               const std::function<void()>& p_runFrame, std::vector<MatchResult>* o_results = nullptr,
               const MoveCheck& p_onMove = {});

}  // namespace Tarvo
