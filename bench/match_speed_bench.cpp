// Match speed side by side, in one run:
// - BM_FullStackVsSimulated: seeded random-vs-random matches through the whole stack (state machine,
//   events, controllers, guards), then the same seeds again with each card move of the random seats also
//   applied to the scoring brain's simulated copy of the match (a copy, the card off the layout, the
//   payment, the chain link, the shields), and recorded. Then the recorded matches once more through the
//   whole stack, the card moves read from the record: the copy only applies moves, so the headline figure
//   (full_us_per_move, ratio) leaves out choosing them as well (the random brain prices every card and
//   monument of the layout before each card move). The plain random matches, choice included, stay
//   printed as full_with_choice_us_per_move, and ratio_as_before compares them with the copy timed as
//   before. Reading the thread's CPU clock costs about a microsecond here: the replayed matches read it at
//   their first and last moves only, and both sides take the cost of one read off each timed stretch.
//   Cost per move (thread CPU time) and heap allocations per move of each, and their ratio. The full stack
//   counts the steady state only: from a match's first move to its last. Under
//   `valgrind --tool=callgrind --collect-atstart=no` only the replayed steady state is collected.
// - BM_Decisions/<preset>/<opponent>: every scoring preset of the content, against the random brain and
//   against itself (and the default preset looking four plies ahead): the decision-time distribution
//   (thread CPU time: median, p99, worst) and heap allocations per decision, all decisions and those after
//   each seat's first decision of a match. A decision is the brain's choice alone, not the move it then makes.

#include <benchmark/benchmark.h>

#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "MatchRunner.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainIA.h"
#include "match/ai/BrainRandom.h"
#include "match/ai/IAPAradigm.h"
#include "match/ai/IAScores.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldContext.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "support/BenchMatch.h"
#include "support/CountingAllocator.h"
#include "threading/ZLMThread.h"

namespace Tarvo {
namespace {

using Zelmor::Testing::AllocationCount;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// What reading the thread's CPU clock adds to a timed stretch (a system call here, about a microsecond on
// a virtual machine): the median of empty stretches, taken off each timed stretch.
double ClockCost() {
  static const double k_cost = [] {
    std::vector<double> empty(2001);
    for (double& stretch : empty) {
      const double start = CpuSeconds();
      stretch = CpuSeconds() - start;
    }
    std::nth_element(empty.begin(), empty.begin() + 1000, empty.end());
    return empty[1000];
  }();
  return k_cost;
}

void Boot() { BenchSupport::BootEngine("match_speed_bench"); }

MatchOptions Options(const std::string& p_seat1, const std::string& p_seat2, int p_games) {
  MatchOptions options = BenchSupport::SceneOptions();
  options.games = p_games;
  options.seed = 1;
  options.seat1 = p_seat1;
  options.seat2 = p_seat2;
  return options;
}

// ---- Full stack against the simulated copy ----

// A match's steady state, from its first move to its last.
struct MoveSpan {
  double seconds = 0.0;
  long allocations = 0;
  long moves = 0;

  double startSeconds = 0.0, lastSeconds = 0.0;
  long startAllocations = 0, lastAllocations = 0;
  int first = 0, last = 0;
  // Whether the clock is read at the first and last moves only (the number of moves is known), not at each.
  bool ends = false;

  // p_lastMove: the match's number of moves when known, else 0 (the clock is then read at every move).
  void OnMove(int p_move, int p_lastMove = 0) {
    if (first == 0) {
      first = p_move;
      startAllocations = AllocationCount();
      startSeconds = CpuSeconds();
      ends = p_lastMove > 0;
      if (ends) CALLGRIND_TOGGLE_COLLECT;
      return;
    }
    if (p_lastMove > 0 && p_move != p_lastMove) return;
    if (ends) CALLGRIND_TOGGLE_COLLECT;
    lastSeconds = CpuSeconds();
    lastAllocations = AllocationCount();
    last = p_move;
  }
  // Closes the match counted so far.
  void EndMatch() {
    if (first != 0 && last > first) {
      seconds += lastSeconds - startSeconds - (ends ? ClockCost() : 0.0);
      allocations += lastAllocations - startAllocations;
      moves += last - first;
    }
    first = last = 0;
  }
};

enum class CardMove { Build, Sell, Obelon };

// The move applied to a fresh copy of the live match, as the scoring brain simulates one.
void ApplyToCopy(const IAPAradigm& p_live, CardMove p_move, CardElement* p_card, ObelonElement* p_obelon) {
  IAPAradigm copy(p_live);
  int freed = 0;
  SimulatedCardsPyramid::CardList hidden, shown;
  copy.SimulateRemoveCard(p_card, freed, hidden, shown);
  IAPlayerParadigm& side = copy.PlayerParadigm();
  switch (p_move) {
    case CardMove::Build: {
      side.SetGold(side.Gold() - side.ComputeCardCost(p_card).GetTotalGoldCost());
      if (p_card->ChainLink() != nullptr) side.AddChainLink(p_card->ChainLink());
      if (const int shields = p_card->DoGiveShield(); shields > 0) {
        int debt = 0;
        bool supremacy = false;
        copy.MilitaryTrack().SimulateMoveBattleLine(side.Player(), shields, debt, supremacy);
      }
      break;
    }
    case CardMove::Sell:
      side.SetGold(side.Gold() + (side.Player() != nullptr ? side.Player()->GoldSellAmount() : 2));
      break;
    case CardMove::Obelon:
      side.SetGold(side.Gold() - side.ComputeObelonCost(p_obelon).GetTotalGoldCost());
      side.SimulateBuildObelon(p_obelon);
      break;
  }
  benchmark::DoNotOptimize(side.Gold());
  benchmark::DoNotOptimize(copy.MilitaryTrack());
}

MoveSpan g_simulated;
// The copy's time with the clock reads left in, as measured before.
double g_simulatedWithClock = 0.0;

// A card move of a random seat as it was drawn: the random draw it made, the card's place in the order's
// list and the monument's place in the player's monuments.
struct RecordedPlay {
  CardMove move = CardMove::Sell;
  int choices = 0;
  int card = 0;
  int obelon = -1;
};

// The card moves of each match in the order they were played (both seats).
std::vector<std::vector<RecordedPlay>> g_recorded;

template <class T>
int IndexOf(const std::vector<T*>& p_list, const T* p_item) {
  const auto at = std::find(p_list.begin(), p_list.end(), p_item);
  return at == p_list.end() ? -1 : static_cast<int>(at - p_list.begin());
}

// A random brain whose card moves are TBrain::Play's: posted as the random brain posts its own (after its
// delay, run only while the controller is still there), the list read when the move runs.
template <class TBrain>
class CardMoveBrain : public BrainRandom {
 public:
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override {
    if (!m_playCard || p_player == nullptr) return;
    Zelmor::Engine::Ref<PlayerController> player(p_player);
    auto* list = &p_cards;
    Zelmor::Threading::ZLMThread::ExecuteOnMainThread(Zelmor::Threading::Action([player, list]() {
                                                        if (PlayerController* live = player.Get())
                                                          TBrain::Play(live, *list);
                                                      }),
                                                      m_timeToPlayCard);
  }
};

// Plays exactly as the random brain does (the same draws in the same order); before a card move reaches
// the controller, it applies the move to copies of the brain's view of the live match.
class MirroringBrain : public CardMoveBrain<MirroringBrain> {
  friend CardMoveBrain<MirroringBrain>;

  template <class T>
  static T* Draw(const std::vector<T*>& p_list) {
    return p_list[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(p_list.size())))];
  }

  static void Mirror(PlayerController* p_player, CardMove p_move, CardElement* p_card, ObelonElement* p_obelon) {
    const IAPAradigm live(p_player);
    constexpr int k_repeats = 16;
    const long allocations = AllocationCount();
    const double start = CpuSeconds();
    for (int i = 0; i < k_repeats; ++i) ApplyToCopy(live, p_move, p_card, p_obelon);
    const double seconds = CpuSeconds() - start;
    g_simulated.seconds += (seconds - ClockCost()) / k_repeats;
    g_simulatedWithClock += seconds / k_repeats;
    g_simulated.allocations += AllocationCount() - allocations;
    g_simulated.moves += 1;
  }

  // BrainRandom::RandomPlayCard, mirrored.
  static void Play(PlayerController* p_player, const std::vector<CardElement*>& p_cards) {
    if (p_cards.empty()) return;
    PlayerSO* player = p_player->Player();
    std::vector<CardElement*> cards;
    std::vector<ObelonElement*> obelons;
    if (player != nullptr) {
      for (CardElement* card : p_cards)
        if (card != nullptr && player->CanPay(card)) cards.push_back(card);
      for (ObelonElement* obelon : player->Obelons()) {
        if (obelon == nullptr) continue;
        ObelonCardContainer* tucked = obelon->Cards();
        if ((tucked == nullptr || tucked->Count() == 0) && player->CanPay(obelon)) obelons.push_back(obelon);
      }
    }
    const int choices = static_cast<int>(cards.size() + obelons.size());
    std::vector<RecordedPlay>& record = g_recorded.back();
    if (choices == 0) {
      CardElement* card = Draw(p_cards);
      record.push_back({CardMove::Sell, choices, IndexOf(p_cards, card), -1});
      Mirror(p_player, CardMove::Sell, card, nullptr);
      p_player->TryToSell(card);
      return;
    }
    const auto drawn = static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, choices));
    if (drawn < cards.size()) {
      record.push_back({CardMove::Build, choices, IndexOf(p_cards, cards[drawn]), -1});
      Mirror(p_player, CardMove::Build, cards[drawn], nullptr);
      p_player->TryToBuild(cards[drawn]);
      return;
    }
    ObelonElement* obelon = obelons[drawn - cards.size()];
    CardElement* card = Draw(p_cards);
    record.push_back({CardMove::Obelon, choices, IndexOf(p_cards, card), IndexOf(player->Obelons(), obelon)});
    Mirror(p_player, CardMove::Obelon, card, obelon);
    p_player->TryToBuildObelon(obelon, card);
  }
};

std::size_t g_replayMatch = 0, g_replayNext = 0;
bool g_replayFault = false;

// Plays a recorded match: the card moves come from the record, with the random draws they made, so the
// match and its later draws are the recorded ones; every other decision is the random brain's own.
class ReplayBrain : public CardMoveBrain<ReplayBrain> {
  friend CardMoveBrain<ReplayBrain>;

  static void Play(PlayerController* p_player, const std::vector<CardElement*>& p_cards) {
    if (p_cards.empty()) return;
    const std::vector<RecordedPlay>& record = g_recorded[g_replayMatch];
    if (g_replayNext >= record.size()) {
      g_replayFault = true;
      return;
    }
    const RecordedPlay& play = record[g_replayNext++];
    const auto size = static_cast<int>(p_cards.size());
    if (play.card < 0 || play.card >= size) {
      g_replayFault = true;
      return;
    }
    CardElement* card = p_cards[static_cast<std::size_t>(play.card)];
    if (play.choices == 0) {
      Zelmor::Engine::Random::Range(0, size);
      p_player->TryToSell(card);
      return;
    }
    Zelmor::Engine::Random::Range(0, play.choices);
    if (play.move == CardMove::Build) {
      p_player->TryToBuild(card);
      return;
    }
    Zelmor::Engine::Random::Range(0, size);
    PlayerSO* player = p_player->Player();
    if (player == nullptr || play.obelon < 0 || play.obelon >= static_cast<int>(player->Obelons().size())) {
      g_replayFault = true;
      return;
    }
    p_player->TryToBuildObelon(player->Obelons()[static_cast<std::size_t>(play.obelon)], card);
  }
};

// Sets the seats to the brains given, with the timings of the random brains they stand for.
template <class TBrain>
void Substitute(PlayersControllerSO& p_players, TBrain& p_first, TBrain& p_second) {
  TBrain* brains[] = {&p_first, &p_second};
  IBrain* seats[] = {p_players.PlayerBrain(), p_players.OpponantBrain()};
  for (int i = 0; i < 2; ++i)
    if (const auto* random = dynamic_cast<const BrainRandom*>(seats[i]))
      static_cast<BrainTimings&>(*brains[i]) = static_cast<const BrainTimings&>(*random);
  p_players.FixBrain(&p_first, &p_second);
}

bool SameMatches(const std::vector<MatchResult>& p_a, const std::vector<MatchResult>& p_b) {
  if (p_a.size() != p_b.size()) return false;
  for (std::size_t i = 0; i < p_a.size(); ++i)
    if (p_a[i].moves != p_b[i].moves || p_a[i].winner != p_b[i].winner || p_a[i].victoryType != p_b[i].victoryType ||
        p_a[i].total[0] != p_b[i].total[0] || p_a[i].total[1] != p_b[i].total[1])
      return false;
  return true;
}

void BM_FullStackVsSimulated(benchmark::State& p_state) {
  constexpr int k_games = 300;
  Boot();
  ClockCost();
  double fullPerMove = 0.0, fullAllocations = 0.0, choicePerMove = 0.0, choiceAllocations = 0.0;
  double simPerMove = 0.0, simAllocations = 0.0, simWithClockPerMove = 0.0;
  long fullMoves = 0, mirroredMoves = 0;
  bool same = true;
  for (auto _ : p_state) {
    // The whole stack alone, the random brain choosing.
    MoveSpan chosen;
    MatchOptions options = Options("random", "random", k_games);
    options.prepare = [&](PlayersControllerSO&) { chosen.EndMatch(); };
    std::vector<MatchResult> plain;
    if (!BenchSupport::PlayMatches(p_state, options, &plain,
                                   [&](int p_move, Zelmor::Engine::AssetDatabase&) { chosen.OnMove(p_move); }))
      return;
    chosen.EndMatch();

    // The same seeds, each card move also applied to the simulated copy, and recorded.
    g_simulated = {};
    g_simulatedWithClock = 0.0;
    g_recorded.clear();
    g_recorded.reserve(k_games);
    MirroringBrain first, second;
    options.prepare = [&](PlayersControllerSO& p_players) {
      g_recorded.emplace_back().reserve(128);
      Substitute(p_players, first, second);
    };
    std::vector<MatchResult> mirrored;
    if (!BenchSupport::PlayMatches(p_state, options, &mirrored)) return;
    same = same && SameMatches(plain, mirrored);

    // The recorded matches through the whole stack.
    MoveSpan full;
    ReplayBrain replay1, replay2;
    bool firstMatch = true;
    g_replayFault = false;
    options.prepare = [&](PlayersControllerSO& p_players) {
      full.EndMatch();
      g_replayMatch = firstMatch ? 0 : g_replayMatch + 1;
      g_replayNext = 0;
      firstMatch = false;
      if (g_replayMatch >= g_recorded.size()) g_replayFault = true;
      Substitute(p_players, replay1, replay2);
    };
    std::vector<MatchResult> replayed;
    // The clock is read at a match's first and last moves only: per move, it would cost about as much as the
    // move.
    const auto onMove = [&](int p_move, Zelmor::Engine::AssetDatabase&) {
      full.OnMove(p_move, g_replayMatch < plain.size() ? plain[g_replayMatch].moves : 0);
    };
    if (!BenchSupport::PlayMatches(p_state, options, &replayed, onMove)) return;
    full.EndMatch();
    same = same && !g_replayFault && SameMatches(plain, replayed);

    fullPerMove = full.seconds / static_cast<double>(full.moves);
    fullAllocations = static_cast<double>(full.allocations) / static_cast<double>(full.moves);
    choicePerMove = chosen.seconds / static_cast<double>(chosen.moves);
    choiceAllocations = static_cast<double>(chosen.allocations) / static_cast<double>(chosen.moves);
    simPerMove = g_simulated.seconds / static_cast<double>(g_simulated.moves);
    simWithClockPerMove = g_simulatedWithClock / static_cast<double>(g_simulated.moves);
    simAllocations = static_cast<double>(g_simulated.allocations) / static_cast<double>(g_simulated.moves * 16);
    fullMoves = full.moves;
    mirroredMoves = g_simulated.moves;
  }
  if (!same) p_state.SkipWithError("the mirrored or replayed matches played other moves than the plain ones");
  p_state.counters["full_us_per_move"] = 1e6 * fullPerMove;
  p_state.counters["sim_us_per_move"] = 1e6 * simPerMove;
  p_state.counters["ratio"] = simPerMove > 0.0 ? fullPerMove / simPerMove : 0.0;
  p_state.counters["full_allocs_per_move"] = fullAllocations;
  p_state.counters["sim_allocs_per_move"] = simAllocations;
  p_state.counters["full_with_choice_us_per_move"] = 1e6 * choicePerMove;
  p_state.counters["full_with_choice_allocs_per_move"] = choiceAllocations;
  p_state.counters["ratio_with_choice"] = simPerMove > 0.0 ? choicePerMove / simPerMove : 0.0;
  // The figures as measured before: the full stack choosing its moves and reading the clock at each, the copy
  // with its clock reads.
  p_state.counters["sim_with_clock_us_per_move"] = 1e6 * simWithClockPerMove;
  p_state.counters["ratio_as_before"] = simWithClockPerMove > 0.0 ? choicePerMove / simWithClockPerMove : 0.0;
  p_state.counters["clock_read_us"] = 1e6 * ClockCost();
  p_state.counters["full_moves"] = static_cast<double>(fullMoves);
  p_state.counters["sim_moves"] = static_cast<double>(mirroredMoves);
}
BENCHMARK(BM_FullStackVsSimulated)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Decisions of the scoring brain ----

struct DecisionSamples {
  std::vector<double> seconds;
  long allocations = 0;
  long allocationsAfterFirst = 0;
  long afterFirst = 0;

  void Reset() {
    seconds.clear();
    seconds.reserve(1 << 20);
    allocations = allocationsAfterFirst = afterFirst = 0;
  }
};

DecisionSamples g_decisions;

// The scoring brain, each choice also made once more on its own, timed and counted, before the brain
// makes it again and plays it. Choices draw no random numbers, so the match is the plain one.
class TimedScoringBrain : public BrainIA {
 public:
  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override {
    if (p_player != nullptr && !p_obelons.empty())
      Time([&] { benchmark::DoNotOptimize(IAScores::GetBestObelonToPick(p_player, p_obelons, this)); });
    BrainIA::DraftObelon(p_player, p_obelons);
  }
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override {
    if (p_player != nullptr && !p_cards.empty())
      Time([&] { benchmark::DoNotOptimize(IAScores::GetBestActionForPlayer(p_player, p_cards, this)); });
    BrainIA::PlayCard(p_player, p_cards);
  }
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override {
    if (p_player != nullptr && !p_cards.empty())
      Time([&] { benchmark::DoNotOptimize(IAScores::GetBestDiscardedCardToPlay(p_player, p_cards, this)); });
    BrainIA::BuildCardFromDiscard(p_player, p_cards);
  }
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override {
    if (p_player != nullptr && !p_cards.empty())
      Time([&] { benchmark::DoNotOptimize(IAScores::GetBestCardToDestroy(p_player, p_cards)); });
    BrainIA::DestroyCard(p_player, p_cards);
  }
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override {
    if (p_player != nullptr && !p_progress.empty())
      Time([&] { benchmark::DoNotOptimize(IAScores::GetBestProgressForPlayer(p_player, p_progress, this)); });
    BrainIA::PickProgress(p_player, p_progress);
  }
  void ChooseNextPlayer(PlayerController* p_player) override {
    if (p_player != nullptr) Time([&] { benchmark::DoNotOptimize(IAScores::GetBestPlayerToStart(p_player, this)); });
    BrainIA::ChooseNextPlayer(p_player);
  }

  // Each seat's first decision of a match fills its buffers; the later ones are the steady state.
  bool m_firstOfMatch = true;

 private:
  template <class F>
  void Time(F p_decide) {
    const long allocations = AllocationCount();
    const double start = CpuSeconds();
    p_decide();
    const double seconds = CpuSeconds() - start;
    const long made = AllocationCount() - allocations;
    g_decisions.seconds.push_back(seconds);
    g_decisions.allocations += made;
    if (!m_firstOfMatch) {
      g_decisions.allocationsAfterFirst += made;
      ++g_decisions.afterFirst;
    }
    m_firstOfMatch = false;
  }
};

void Decisions(benchmark::State& p_state, const std::string& p_preset, bool p_againstItself, int p_depth) {
  constexpr int k_games = 60;
  Boot();
  const std::string seat = "scoring:" + p_preset;
  MatchOptions options = Options(seat, p_againstItself ? seat : "random", k_games);
  TimedScoringBrain first, second;
  options.prepare = [&](PlayersControllerSO& p_players) {
    first.m_firstOfMatch = second.m_firstOfMatch = true;
    TimedScoringBrain* timed[] = {&first, &second};
    IBrain* seats[] = {p_players.PlayerBrain(), p_players.OpponantBrain()};
    for (int i = 0; i < 2; ++i) {
      if (!BenchSupport::TakeScoringSettings(*timed[i], seats[i])) continue;
      if (p_depth > 0) timed[i]->m_iaSettings.maxDeepness = p_depth;
      seats[i] = timed[i];
    }
    p_players.FixBrain(seats[0], seats[1]);
  };
  g_decisions.Reset();
  for (auto _ : p_state)
    if (!BenchSupport::PlayMatches(p_state, options)) return;
  std::vector<double> sorted = g_decisions.seconds;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty()) return;
  const auto at = [&](double p_share) {
    return 1e6 *
           sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p_share * static_cast<double>(sorted.size())))];
  };
  p_state.counters["decisions"] = static_cast<double>(sorted.size());
  p_state.counters["median_us"] = at(0.5);
  p_state.counters["p99_us"] = at(0.99);
  p_state.counters["max_us"] = 1e6 * sorted.back();
  p_state.counters["allocs_per_decision"] =
      static_cast<double>(g_decisions.allocations) / static_cast<double>(sorted.size());
  p_state.counters["allocs_after_first"] =
      g_decisions.afterFirst > 0
          ? static_cast<double>(g_decisions.allocationsAfterFirst) / static_cast<double>(g_decisions.afterFirst)
          : 0.0;
}

// The presets of the content's brains file.
std::vector<std::string> Presets() {
  std::vector<std::string> presets;
  std::ifstream in(std::string(TARVO_MATCH_CONTENT_DIR) + "/brains/brains.json");
  const Zelmor::Engine::Json file = Zelmor::Engine::Json::parse(in, nullptr, false);
  constexpr std::string_view k_prefix = "brains/ia.";
  if (file.is_object() && file.contains("assets"))
    for (const auto& asset : file["assets"])
      if (asset.contains("id") && asset["id"].is_string()) {
        const std::string id = asset["id"].get<std::string>();
        if (id.rfind(k_prefix, 0) == 0) presets.push_back(id.substr(k_prefix.size()));
      }
  return presets;
}

const bool k_registered = [] {
  std::vector<std::pair<std::string, int>> cases;
  for (const std::string& preset : Presets()) cases.emplace_back(preset, 0);
  cases.emplace_back("default", 4);
  for (const auto& [preset, depth] : cases)
    for (const bool itself : {false, true}) {
      const std::string name = "BM_Decisions/" + preset + (depth > 0 ? "_depth" + std::to_string(depth) : "") +
                               (itself ? "/vs_itself" : "/vs_random");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [preset = preset, depth = depth, itself](benchmark::State& p_state) {
                                     Decisions(p_state, preset, itself, depth);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  return true;
}();

}  // namespace
}  // namespace Tarvo
