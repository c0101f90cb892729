/*
 * Plays matches in-process through RunMatches while saving, replaying or resuming snapshot files,
 * then compares the printed moves, exit codes and final state texts of the runs. Play fills the
 * options, attaches a SnapshotRun to them and gathers what the run left in an Outcome; Save,
 * Replay and Resume build the snapshot part. Rewrite turns a good file into one with a single
 * change for the failure tests. The suite shares one booted engine and one manual clock, which
 * moves on with each frame Play runs, while the files of each test lie in a folder of its own.
 */
#include "SnapshotOptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleBoard.h"
#include "MatchRunner.h"
#include "game/record/GameHistorySO.h"
#include "game/record/GameSnapshotUtils.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "game/model/CardElement.h"
#include "game/model/Element.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "support/TempFolder.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;
using Codec = TarvoNetworkActionsManager;
using Action = Codec::TarvoGameAction;

struct Outcome {
  int code = -1;
  std::string out, err, state;
  std::vector<MatchResult> results;

  // The move lines and the age lines, in order.
  std::vector<std::string> Moves() const {
    std::vector<std::string> lines;
    // Reads from out alone, so messages written to err can't disturb a comparison of moves.
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("move ", 0) == 0 || line.rfind("age ", 0) == 0) lines.push_back(line);
    return lines;
  }
  // Runs from the words "state digest" to the end of that line. Without such a line the result is
  // empty, and two runs that both lack it would compare equal, so a test should also check that
  // one of them has a digest.
  std::string Digest() const {
    const auto at = out.find("state digest ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
};

class SnapshotRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Zelmor::Engine::EngineConfig config = Zelmor::Engine::EngineConfig::Headless("tarvo_snapshot_test");
    // The engine is given the clock's address, so the clock must outlive it; as a static member it
    // exists until after TearDownTestSuite has shut the engine down.
    config.clock = &s_clock;
    Zelmor::Engine::Engine::Boot(std::move(config), std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }

  std::string File(const std::string& p_name) const { return (m_folder / p_name).string(); }

  // Gives both seats the same kind. The optional p_check goes to RunMatches, which calls it with
  // the number of the accepted move and the match's asset database.
  static Outcome Play(std::uint32_t p_seed, SnapshotOptions p_snapshot, const std::string& p_seats = "random",
                      const MoveCheck& p_check = {}) {
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    options.seed = p_seed;
    options.seat1 = options.seat2 = p_seats;
    options.snapshot = std::move(p_snapshot);
    Outcome run;
    std::ostringstream out, err;
    SnapshotRun snapshotRun(options.snapshot, out, err);
    // Attach changes the options, so it has to come before RunMatches gets them.
    snapshotRun.Attach(options);
    run.code = RunMatches(
        options, out, err,
        [] {
          // The manual clock advances here by a sixtieth of a second before each frame, so game
          // time follows the count of frames and not the speed of the machine. A delay of 0.2
          // seconds, for example, spans about 12 frames.
          s_clock.AdvanceSeconds(1.0 / 60.0);
          Zelmor::Engine::Engine::RunFrame();
        },
        &run.results, p_check);
    run.out = out.str();
    run.err = err.str();
    run.state = snapshotRun.LastStateText();
    return run;
  }

  // With p_after at 0 the match plays to its end and is saved whole; with 25 it stops after 25
  // moves and its result is marked stopped instead of finished.
  static SnapshotOptions Save(const std::string& p_file, int p_after = 0) {
    SnapshotOptions options;
    options.saveFile = p_file;
    options.saveAfter = p_after;
    return options;
  }
  static SnapshotOptions Replay(const std::string& p_file) {
    SnapshotOptions options;
    options.replayFile = p_file;
    return options;
  }
  static SnapshotOptions Resume(const std::string& p_file) {
    SnapshotOptions options;
    options.resumeFile = p_file;
    return options;
  }

  // The saved record with one change, written to another file.
  std::string Rewrite(const std::string& p_from, const std::string& p_to,
                      const std::function<void(GameSnapshot&)>& p_change) {
    std::string error;
    std::optional<GameSnapshot> record = GameSnapshotUtils::DeserializeFromFile(p_from, "", &error);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and can't be used in a
    // function that returns a string. The check below leaves by hand instead, before the missing
    // record is touched.
    EXPECT_TRUE(record.has_value()) << error;
    if (!record) return {};
    // The record gets a fresh copy of its actions map, so p_change can edit single moves through
    // Actions() without touching a map held elsewhere.
    auto actions = std::make_shared<ActionsMap>(*record->Actions());
    record->SetActions(actions);
    p_change(*record);
    EXPECT_TRUE(GameSnapshotUtils::SerializeToFile(*record, p_to, ""));
    return p_to;
  }

  static inline Zelmor::Engine::ManualClock s_clock{};
  // gtest builds a new fixture object for each test, so file names such as "good" can be used
  // again in another test without meeting the earlier file.
  const ZlmTest::TempFolder m_folder{"tarvo_snapshot_"};
};

TEST_F(SnapshotRunTest, AReplayPrintsTheRecordedMovesAndTheSameFinalState) {
  struct Case {
    std::uint32_t seed;
    const char* seats;
  };
  // Fourteen matches in all: one with delayed seats, one with scoring seats, and random seats on
  // seeds 1 to 12.
  std::vector<Case> cases = {{40, "delayed:random:0.2"}, {41, "scoring"}};
  for (std::uint32_t seed = 1; seed <= 12; ++seed) cases.push_back({seed, "random"});
  std::string allMoves;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    const std::string file = File("match" + std::to_string(c.seed));
    const Outcome recorded = Play(c.seed, Save(file), c.seats);
    ASSERT_EQ(recorded.code, k_exitOk) << recorded.err;
    ASSERT_TRUE(recorded.results.at(0).finished);
    EXPECT_FALSE(recorded.results.at(0).stopped);
    // Another seed and other seats: the replay plays the file's match, not its own.
    const Outcome replayed = Play(c.seed + 1000, Replay(file), "random");
    ASSERT_EQ(replayed.code, k_exitOk) << replayed.err;
    // Rules out a match that broke off early, for which the comparisons below would hold with
    // little to compare.
    EXPECT_GT(recorded.results.at(0).moves, 40);
    EXPECT_EQ(replayed.Moves(), recorded.Moves());
    EXPECT_EQ(replayed.results.at(0).victoryType, recorded.results.at(0).victoryType);
    // Two missing digests would be equal as well, so the recorded one must exist before the next
    // line means anything.
    EXPECT_FALSE(recorded.Digest().empty());
    EXPECT_EQ(replayed.Digest(), recorded.Digest());
    EXPECT_EQ(replayed.state, recorded.state);
    EXPECT_NE(replayed.out.find("replayed " + std::to_string(recorded.results.at(0).moves) + " recorded moves"),
              std::string::npos);
    for (const std::string& line : recorded.Moves()) allMoves += line + "\n";
  }
  // The replayed matches hold the forced moves too: a destruction takes the card from the opponent of
  // whoever is current, a build from the discard takes it from the discard.
  for (const char* kind : {" destroys ", " from the discard", " takes token ", " to start the next age"})
    EXPECT_NE(allMoves.find(kind), std::string::npos) << kind;
}

// Every accepted move is recorded once, under its own order, as the move it was: builds from the discard
// (whose card also reaches the player's cards) and destructions included.
TEST_F(SnapshotRunTest, TheRecordedMovesAreTheAcceptedMoves) {
  // The words a move line must hold for each recorded action. An action outside this map yields
  // "unknown action" further down, which then shows up as a mismatch.
  const std::map<Action, std::string> verbs = {{Action::BuildCard, " builds "},
                                               {Action::SellCard, " sells "},
                                               {Action::BuildObelon, " builds monument "},
                                               {Action::PickProgress, " takes token "},
                                               {Action::BuildFromDiscard, " from the discard"},
                                               {Action::Destroy, " destroys "},
                                               {Action::ChooseFirstPlayer, " to start the next age"},
                                               {Action::DraftObelon, " drafts "}};
  std::map<Action, int> seen;
  // Faults are gathered here and judged once after all the seeds, so a single bad move doesn't
  // hide how many others there are.
  std::vector<std::string> failures;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    // Per accepted move, the words its printed line must hold, from the record made for it.
    std::vector<std::vector<std::string>> expected;
    // Runs after each accepted move, while the history and the network IDs of that match can still
    // be fetched from its database. The ASSERTs inside leave just this lambda, not the test.
    const Outcome run = Play(seed, {}, "random", [&](int p_move, Zelmor::Engine::AssetDatabase& p_db) {
      auto* history = p_db.Get<GameHistorySO>("match/history");
      auto* ids = p_db.Get<TarvoNetworkIDsManager>("record/NetworkIDs");
      ASSERT_NE(history, nullptr);
      ASSERT_NE(ids, nullptr);
      // Added before the record is checked, so a faulty record still takes its place in the list
      // and line i stays paired with expected[i].
      expected.emplace_back();
      // p_move counts from 1 and orders from 0: after the third move the history must hold three
      // actions, the newest under order 2. A move recorded twice or not at all breaks the size,
      // and one filed under another order breaks the lookup.
      if (history->Actions()->size() != static_cast<std::size_t>(p_move) || !history->ActionOrderExists(p_move - 1)) {
        failures.push_back("seed " + std::to_string(seed) + " move " + std::to_string(p_move) + ": " +
                           std::to_string(history->Actions()->size()) + " moves recorded");
        return;
      }
      const std::int32_t code = history->Actions()->at(p_move - 1);
      const Action action = Codec::ParseAction(code);
      const auto element = static_cast<std::uint8_t>(Codec::ParseElementID(code));
      ++seen[action];
      std::vector<std::string>& words = expected.back();
      words.push_back(verbs.count(action) ? verbs.at(action) : "unknown action");
      // As the move lines print them.
      auto nameOf = [](const Element* p_element) { return p_element ? DisplayName(p_element) : "unknown id"; };
      switch (action) {
        case Action::DraftObelon:
          words.push_back(nameOf(ids->GetObelon(element)));
          break;
        case Action::PickProgress:
          words.push_back(nameOf(ids->GetProgress(element)));
          break;
        case Action::BuildObelon:
          // This action carries two IDs: the data part names the monument, the element ID the card
          // that goes with it. The printed line must hold both names.
          words.push_back(nameOf(ids->GetObelon(static_cast<std::uint8_t>(Codec::ParseData(code)))));
          words.push_back(nameOf(ids->GetCard(element)));
          break;
        case Action::ChooseFirstPlayer:
          // Here the element is no card but a flag: nonzero stands for "Player", zero for
          // "Opponent".
          words.push_back(element != 0 ? "Player" : "Opponent");
          break;
        default:
          words.push_back(nameOf(ids->GetCard(element)));
      }
    });
    ASSERT_EQ(run.code, k_exitOk) << run.err;
    std::vector<std::string> lines;
    // Moves() also returns the age lines, for which no record is expected; left in, they would
    // shift the pairing with expected.
    for (const std::string& line : run.Moves())
      if (line.rfind("move ", 0) == 0) lines.push_back(line);
    // The loop below indexes expected by line number, so unequal sizes must end the test first.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      for (const std::string& word : expected[i])
        if (lines[i].find(word) == std::string::npos)
          failures.push_back("seed " + std::to_string(seed) + ": \"" + lines[i] + "\" recorded with \"" + word + "\"");
  }
  // gtest evaluates the streamed text on failure alone, so front() isn't called on an empty list.
  EXPECT_TRUE(failures.empty()) << failures.size() << " faults, first: " << failures.front();
  // A kind of move that didn't occur would pass the comparison unnoticed, so each one must have
  // been seen over the thirty seeds.
  for (Action action : {Action::DraftObelon, Action::BuildCard, Action::SellCard, Action::BuildObelon,
                        Action::PickProgress, Action::ChooseFirstPlayer})
    EXPECT_GT(seen[action], 0) << static_cast<int>(action);
  // Destructions and builds from the discard are rarer; thirty matches hold some of each.
  EXPECT_GT(seen[Action::BuildFromDiscard], 0);
  EXPECT_GT(seen[Action::Destroy], 0);
}

TEST_F(SnapshotRunTest, SavedAfterTwentyFiveMovesTheResumedMatchPlaysOnToGameOver) {
  // Brains that answer inside the order, later through the dispatcher, or through the UI-event queue.
  int index = 0;
  for (const char* seats : {"random", "delayed:random:0.3", "scoring"}) {
    SCOPED_TRACE(seats);
    const std::string file = File("after25_" + std::to_string(index++));
    const Outcome saved = Play(7, Save(file, 25), seats);
    ASSERT_EQ(saved.code, k_exitOk) << saved.err;
    // Stopped at the limit, not finished: the save ends the run with a normal exit code.
    EXPECT_TRUE(saved.results.at(0).stopped);
    EXPECT_EQ(saved.results.at(0).moves, 25);

    // A replay of it stops where it was saved, in the same state.
    const Outcome replayed = Play(3, Replay(file), seats);
    ASSERT_EQ(replayed.code, k_exitOk) << replayed.err;
    EXPECT_EQ(replayed.Moves(), saved.Moves());
    EXPECT_EQ(replayed.state, saved.state);

    // Resumed and saved again at the end: the new file holds the whole match.
    SnapshotOptions resumeAndSave = Resume(file);
    // This run reads one file and writes another. The new file must hold the 25 loaded moves as
    // well as those played after them, or the replay of it below would come out shorter than the
    // resumed match.
    resumeAndSave.saveFile = file + ".whole";
    const Outcome resumed = Play(3, resumeAndSave, seats);
    ASSERT_EQ(resumed.code, k_exitOk) << resumed.err;
    const Outcome wholeReplayed = Play(4, Replay(file + ".whole"), "random");
    ASSERT_EQ(wholeReplayed.code, k_exitOk) << wholeReplayed.err;
    EXPECT_EQ(wholeReplayed.Moves(), resumed.Moves());
    EXPECT_EQ(wholeReplayed.state, resumed.state);
    ASSERT_TRUE(resumed.results.at(0).finished);
    EXPECT_FALSE(resumed.results.at(0).stopped);
    EXPECT_NE(resumed.results.at(0).victoryType, "none");
    EXPECT_GT(resumed.results.at(0).moves, 25);
    const std::vector<std::string> savedMoves = saved.Moves();
    std::vector<std::string> resumedMoves = resumed.Moves();
    // Checked before the resize, which would pad a shorter list with empty lines instead of
    // cutting it. After the cut the resumed match must begin with exactly the saved lines.
    ASSERT_GT(resumedMoves.size(), savedMoves.size());
    resumedMoves.resize(savedMoves.size());
    EXPECT_EQ(resumedMoves, savedMoves);
  }
}

TEST_F(SnapshotRunTest, AFileThatCannotBeLoadedPlaysNothingAndFails) {
  const std::string good = File("good");
  ASSERT_EQ(Play(5, Save(good, 10)).code, k_exitOk);
  const std::string corrupt = File("corrupt");
  fs::copy_file(good, corrupt);
  {
    // Opened for reading and writing together, the file isn't truncated: one byte at offset 30 is
    // replaced and the length stays the same.
    std::fstream file(corrupt, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(30);
    file.put('\x7f');
  }
  // Written out again by the serializer, so this file is intact and is refused for its version
  // number, not as damaged.
  const std::string otherVersion =
      Rewrite(good, File("otherVersion"), [](GameSnapshot& p_record) { p_record.SetVersion(p_record.Version() + 1); });
  struct Case {
    std::string file;
    const char* reason;
  };
  for (const Case& c :
       {Case{File("missing"), "no such file"}, Case{corrupt, "damaged"}, Case{otherVersion, "version"}}) {
    for (bool resume : {false, true}) {
      SCOPED_TRACE(c.file + (resume ? " resumed" : " replayed"));
      const Outcome run = Play(5, resume ? Resume(c.file) : Replay(c.file));
      EXPECT_EQ(run.code, k_exitSnapshot);
      EXPECT_NE(run.err.find("cannot load the snapshot"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
      // A failed load must not fall back to a fresh match: no move is printed and no game ends,
      // whether the file was to be replayed or resumed.
      EXPECT_TRUE(run.Moves().empty()) << run.out;
      EXPECT_EQ(run.out.find("game over"), std::string::npos);
    }
  }
}

TEST_F(SnapshotRunTest, ARefusedRecordedMoveEndsTheReplayAndTheSeatsTakeOver) {
  const std::string good = File("good");
  const Outcome saved = Play(9, Save(good, 30));
  ASSERT_EQ(saved.code, k_exitOk) << saved.err;
  // Order 12 becomes an action the replay does not know.
  const std::string damaged = Rewrite(good, File("damaged"), [](GameSnapshot& p_record) {
    std::int32_t& code = (*p_record.Actions())[12];
    // Clears the low seven bits and puts 5 there, leaving the bits above as they were: 0x1234, for
    // example, becomes 0x1205.
    code = (code & ~0x7f) | 5;
  });
  const Outcome replayed = Play(9, Replay(damaged));
  EXPECT_EQ(replayed.code, k_exitSnapshot);
  EXPECT_NE(replayed.err.find("order 12 was refused"), std::string::npos) << replayed.err;
  // Orders 0 to 11 were accepted, which makes 12 moves before the refused one.
  EXPECT_EQ(replayed.results.at(0).moves, 12);

  const Outcome resumed = Play(9, Resume(damaged));
  // The same refusal is reported here too, but a resumed match goes on with its seats and ends
  // normally, where the replay fails with k_exitSnapshot.
  ASSERT_EQ(resumed.code, k_exitOk) << resumed.err;
  EXPECT_NE(resumed.err.find("order 12 was refused"), std::string::npos) << resumed.err;
  EXPECT_NE(resumed.results.at(0).victoryType, "none");
  std::vector<std::string> first = resumed.Moves(), expected = saved.Moves();
  // Takes at most p_count move lines and skips age lines, so the count means moves.
  auto firstMoves = [](const std::vector<std::string>& p_lines, std::size_t p_count) {
    std::vector<std::string> moves;
    for (const std::string& line : p_lines)
      if (line.rfind("move ", 0) == 0 && moves.size() < p_count) moves.push_back(line);
    return moves;
  };
  // From order 12 on the seats choose for themselves, so just the twelve moves before it have to
  // agree with the saved match.
  EXPECT_EQ(firstMoves(first, 12), firstMoves(expected, 12));
}

TEST_F(SnapshotRunTest, SnapshotOptionsThatDoNotFitAreRefused) {
  SnapshotOptions both;
  both.replayFile = "a";
  both.resumeFile = "b";
  EXPECT_NE(CheckSnapshotOptions(both, 1), "");
  SnapshotOptions afterOnly;
  afterOnly.saveAfter = 3;
  EXPECT_NE(CheckSnapshotOptions(afterOnly, 1), "");
  // The second argument is the number of games: a save with two games is refused, the same kind of
  // save with one game fits, and five games fit when no snapshot is asked for.
  EXPECT_NE(CheckSnapshotOptions(Save("x"), 2), "");
  EXPECT_EQ(CheckSnapshotOptions(Save("x", 3), 1), "");
  EXPECT_EQ(CheckSnapshotOptions(SnapshotOptions{}, 5), "");
}

}  // namespace
}  // namespace Tarvo
