/*
 * Saves, replays or resumes a match through the runner's hooks, and reduces the final state to a
 * text and its hash. Attach installs the callbacks: SceneStarted looks up the scene's components
 * and primes the load, Stop is polled after each frame, and MatchEnded saves and prints the
 * digest. In between, HandleMoveDone counts the moves and sets the frozen flag that Stop reads.
 * The component pointers are borrowed from the scene and hold only from SceneStarted to
 * MatchEnded. The helpers at the top write the state in a fixed order, so equal states can be
 * compared as text.
 */
#include "SnapshotOptions.h"

#include <fmt/format.h>

#include <sstream>

#include "MatchRunner.h"
#include "common/variables/Variables.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ResourceElement.h"
#include "game/model/ScientificSymbol.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/GameAccessors.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "match/control/AsyncGameController.h"
#include "match/control/ReplayHistoryController.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {

namespace {

// Players are tested first because they are shown by Pseudo() rather than Name(). Null gives
// "none", so callers can pass an absent current player, winner or list element unchecked.
std::string NameOf(const Zelmor::Engine::Object* p_object) {
  if (p_object == nullptr) return "none";
  if (const auto* player = dynamic_cast<const PlayerSO*>(p_object)) return player->Pseudo();
  return p_object->Name();
}

// Keeps the order of the vector, so the same cards in another order give another text and another
// digest.
template <class T>
std::string List(const std::vector<T*>& p_elements) {
  std::string text = "[";
  for (std::size_t i = 0; i < p_elements.size(); ++i) text += (i == 0 ? "" : ", ") + NameOf(p_elements[i]);
  return text + "]";
}

// Entries follow the iteration order of the container, each as name and count, such as "[A 2, B
// 1]".
template <class Map>
std::string Counts(const Map& p_counts) {
  std::string text = "[";
  bool first = true;
  for (const auto& [element, count] : p_counts) {
    text += (first ? "" : ", ") + NameOf(element) + " " + std::to_string(count);
    first = false;
  }
  return text + "]";
}

// A missing container gives "-" while an existing empty one gives "[]", so the two cases stay
// distinct in the digest.
template <class Container>
std::string ListOf(const Container* p_container) {
  return p_container != nullptr ? List(p_container->Objects()) : std::string("-");
}

void DescribePlayer(std::ostream& p_out, const PlayerSO& p_player) {
  p_out << p_player.Pseudo() << ": coins " << p_player.Gold() << ", shields " << p_player.Shields() << ", points "
        << p_player.VictoryPoints() << "\n";
  p_out << "  cards " << List(p_player.Cards()) << "\n";
  p_out << "  monuments [";
  bool first = true;
  // A monument is listed even when it holds no cards; the " with [...]" part appears only when its
  // container exists and is not empty.
  for (const ObelonElement* obelon : p_player.Obelons()) {
    p_out << (first ? "" : ", ") << NameOf(obelon);
    if (obelon != nullptr && obelon->Cards() != nullptr && !obelon->Cards()->Objects().empty())
      p_out << " with " << List(obelon->Cards()->Objects());
    first = false;
  }
  p_out << "]\n";
  p_out << "  tokens " << List(p_player.Progress()) << "\n";
  p_out << "  symbols " << Counts(p_player.ScientificSymbols()) << "\n";
  p_out << "  production " << Counts(p_player.ResourcesList()) << "\n";
  p_out << "  chain links " << List(p_player.ChainLinks()) << "\n";
}

}  // namespace

// Any wording, order or separator changed here changes the digest of every state, so digests noted
// earlier no longer compare. Assets that are not found are tolerated: the age falls back to -1,
// the current player to "none", and the other sections are left out.
std::string StateDigestText(Zelmor::Engine::AssetDatabase& p_db) {
  std::ostringstream text;
  auto* age = p_db.Get<Zelmor::IntVariable>("counters/age");
  auto* accessors = p_db.Get<GameAccessors>("model/accessors");
  auto* players = p_db.Get<PlayersControllerSO>("players/controller");
  auto* gameOver = p_db.Get<GameOverSO>("match/gameOver");
  text << "age " << (age != nullptr ? age->Value() : -1) << "\n";
  text << "current " << NameOf(players != nullptr ? players->CurrentPlayer() : nullptr) << "\n";
  if (accessors != nullptr) {
    text << "layout [";
    // Without a board or pyramid the loop is skipped and the line still closes, as "layout []".
    if (BoardCardsContainer* board = accessors->BoardCards(); board != nullptr && board->CardsPyramid() != nullptr) {
      bool first = true;
      for (const CardSlot* slot : board->CardsPyramid()->Slots()) {
        text << (first ? "" : ", ");
        first = false;
        // Empty slots are written as "-" instead of being skipped, so a card's place in the list
        // still tells its slot. A face-down card is named too, with a mark, so states that differ
        // only in visibility differ in text.
        if (slot == nullptr || slot->IsEmpty())
          text << "-";
        else
          text << NameOf(slot->Card()) << (slot->CardVisible() ? "" : " (hidden)");
      }
    }
    text << "]\n";
    text << "discard " << ListOf(accessors->Discard()) << "\n";
    text << "decks " << ListOf(accessors->BoxCardsAgeI()) << " " << ListOf(accessors->BoxCardsAgeII()) << " "
         << ListOf(accessors->BoxCardsAgeIII()) << "\n";
    text << "monuments offered " << ListOf(accessors->BoardObelons()) << ", in the box "
         << ListOf(accessors->BoxObelons()) << "\n";
    text << "tokens on the board " << ListOf(accessors->BoardProgress()) << ", in the box "
         << ListOf(accessors->BoxProgress()) << "\n";
    text << "frontline " << (accessors->MilitaryTrack() != nullptr ? accessors->MilitaryTrack()->Frontline() : -1)
         << "\n";
  }
  // The order is fixed as player, then opponent, whoever is to move; the "current" line carries
  // the turn.
  if (players != nullptr)
    for (const PlayerSO* player : {players->Player(), players->Opponent()})
      if (player != nullptr) DescribePlayer(text, *player);
  if (gameOver != nullptr)
    text << "outcome " << NameOf(gameOver->VictoryType) << ", winner " << NameOf(gameOver->Winner) << "\n";
  return text.str();
}

std::uint64_t StateDigest(const std::string& p_text) {
  // FNV-1a.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  // Reading the bytes as unsigned char keeps values above 127 from being sign-extended before the
  // xor, which would make the hash depend on the platform's char. The multiplication wraps modulo
  // 2^64, as unsigned arithmetic defines.
  for (const unsigned char c : p_text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

SnapshotRun::SnapshotRun(SnapshotOptions p_options, std::ostream& p_out, std::ostream& p_err)
    : m_options(std::move(p_options)), m_out(p_out), m_err(p_err) {}

// Without a snapshot option the hooks already in o_options stay untouched; otherwise all three are
// replaced. The lambdas capture this, so the object must not move or die while the options are in
// use.
void SnapshotRun::Attach(MatchOptions& o_options) {
  if (!m_options.Any()) return;
  o_options.hooks.sceneStarted = [this](Zelmor::Engine::SceneObject& p_scene, Zelmor::Engine::AssetDatabase& p_db) {
    return SceneStarted(p_scene, p_db);
  };
  o_options.hooks.stop = [this] { return Stop(); };
  o_options.hooks.matchEnded = [this](const MatchResult& p_result) { return MatchEnded(p_result); };
}

// Fills the per-match state that the other hooks rely on. Counters and pointers are set anew
// first, so nothing carries over from an earlier match.
std::string SnapshotRun::SceneStarted(Zelmor::Engine::SceneObject& p_scene, Zelmor::Engine::AssetDatabase& p_db) {
  m_db = &p_db;
  m_moves = 0;
  m_frozen = false;
  m_recorder = p_scene.GetComponentInChildren<AutoSnapGameModel>(true);
  m_replay = p_scene.GetComponentInChildren<ReplayHistoryController>(true);
  m_loader = nullptr;
  // The recorder is skipped in this search, so loading never goes through the component that
  // records. If several others exist, the last one found is used.
  for (AsyncGameController* controller : p_scene.GetComponents<AsyncGameController>())
    if (dynamic_cast<AutoSnapGameModel*>(controller) == nullptr) m_loader = controller;
  if (!m_options.saveFile.empty() && m_recorder == nullptr) return "the match scene has no automatic snapshot to save";
  const std::filesystem::path& file = m_options.LoadFile();
  if (!file.empty()) {
    if (const std::string why = PrepareLoad(file); !why.empty()) return why;
  }
  m_moveDone = p_db.Get<Zelmor::Event>("events/step/moveDone");
  // Registering comes after the checks that can fail, so an error return above leaves no listener
  // of this match on the event.
  if (m_moveDone != nullptr) m_moveDone->Register(this, Zelmor::OnRaiseDelegate(this, &SnapshotRun::HandleMoveDone));
  return {};
}

// Needs m_loader and m_replay already looked up by SceneStarted. Returns an error text, or an
// empty string when the load is primed.
std::string SnapshotRun::PrepareLoad(const std::filesystem::path& p_file) {
  if (m_loader == nullptr || m_replay == nullptr) return "the match scene has no snapshot loader or replay";
  m_loader->m_snapshotFilename = std::filesystem::absolute(p_file).string();
  // Read once now, so a file that cannot be used stops the run before a move is played.
  if (!m_loader->LoadSnapshot(m_loader->m_snapshotFilename))
    return fmt::format("cannot load the snapshot {}: {}", p_file.string(), m_loader->LastLoadError());
  // A replay alone never hands the match to the seats: they stay passive when it ends.
  if (!m_options.replayFile.empty()) m_replay->m_playingStatus = m_replay->m_synchronizingStatus;
  // The match loads it again once dealt, into the emptied decks.
  m_loader->SetEnabled(true);
  return {};
}

// With saveAfter 12, moves 1 to 11 only count and move 12 freezes the match; with 0 the match is
// never frozen. The test is for equality, so the freeze is triggered once.
void SnapshotRun::HandleMoveDone(Zelmor::Event&, const Zelmor::Args&) {
  ++m_moves;
  if (m_options.saveAfter <= 0 || m_moves != m_options.saveAfter || m_db == nullptr) return;
  // The seats answer no more orders: the match holds still where it is saved.
  auto* status = m_db->Get<CurrentGameStatusSO>("status/current");
  // Raising the flag does not depend on these assets: if either is missing, the status stays as it
  // is and Stop still ends the match after the current frame.
  auto* passive = m_db->Get<GameStatusSO>("status/asyncReplay");
  if (status != nullptr && passive != nullptr) status->Value(passive);
  m_frozen = true;
}

// A resumed match is not stopped by its replay, since only replayFile is tested; it runs on until
// game over or until saveAfter is reached.
bool SnapshotRun::Stop() const {
  if (m_frozen) return true;
  // A replay stops once its last move is done and the next order waits.
  return !m_options.replayFile.empty() && m_replay != nullptr && m_replay->IsOver() && m_replay->HasOpenOrder();
}

// The order matters: the listener goes first, then the replay is reported, the file saved and the
// state described while the scene still exists. The returned text is the first error met.
std::string SnapshotRun::MatchEnded(const MatchResult&) {
  if (m_moveDone != nullptr) m_moveDone->Unregister(this, Zelmor::OnRaiseDelegate(this, &SnapshotRun::HandleMoveDone));
  std::string error;
  if (m_replay != nullptr && !m_options.LoadFile().empty()) {
    m_out << "replayed " << m_replay->MovesReplayed() << " recorded moves\n";
    // A negative value means that no recorded move was refused. A refusal fails a pure replay, but
    // a resumed match only gets a warning, because the seats could carry on.
    if (m_replay->RefusedOrder() >= 0) {
      const std::string why =
          fmt::format("the recorded move of order {} was refused, so the replay ended there", m_replay->RefusedOrder());
      if (!m_options.replayFile.empty())
        error = why;
      else
        m_err << "tarvo_match: " << why << "; the seats played on\n";
    }
  }
  // Saving is attempted even after a refused replay, and a failed save does not overwrite that
  // earlier error. The actions are collected just before writing, so the file reflects the match
  // as it ended.
  if (!m_options.saveFile.empty() && m_recorder != nullptr) {
    m_recorder->TakeActionsSnapshots();
    const std::string file = std::filesystem::absolute(m_options.saveFile).string();
    if (m_recorder->SaveSnapshot(file))
      m_out << "snapshot saved to " << m_options.saveFile.string() << " after " << m_moves << " moves\n";
    else if (error.empty())
      error = "cannot save the snapshot to " + m_options.saveFile.string();
  }
  // The text is kept for LastStateText, which stays readable after the match. The hash is padded
  // to 16 hex digits, so 0xab prints as 00000000000000ab.
  if (m_db != nullptr) {
    m_stateText = StateDigestText(*m_db);
    m_out << fmt::format("state digest {:016x}\n", StateDigest(m_stateText));
  }
  // The scene goes away after this hook, so its component pointers must not survive it.
  m_recorder = nullptr;
  m_loader = nullptr;
  m_replay = nullptr;
  return error;
}

}  // namespace Tarvo
