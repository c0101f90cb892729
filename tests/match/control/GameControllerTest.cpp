/*
 * Tests the match rules kept by GameController and the handling of results and orders by
 * PlayerController, on plain objects without a scene. Match assembles a small board, its
 * containers and a wired game controller; Seat adds one player controller with a recording brain,
 * and ResultSeats adds two on shared channels. The tests call handlers directly or raise events
 * that the controllers registered for in OnEnable, then read the outcome, coins, points or
 * recorded calls. The guard and result tables build a fresh world for each row, so no row depends
 * on another.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/model/GameConfigSO.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/LayoutTestSupport.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/RulesFixture.h"
#include "match/ai/BrainBase.h"
#include "match/control/GameController.h"
#include "match/control/PlayerController.h"
#include "match/control/neighbours/SceneController.h"

namespace Tarvo {
namespace {

using Testing::RulesWorld;

// The enable and disable hooks, callable without a scene.
struct OpenController : GameController {
  using GameController::OnDisable;
  using GameController::OnEnable;
};

// A small match: age I layout of three slots (slot 2 covers slot 0), the discard, board and box
// monuments and tokens, and the match players asset with PlayerA current.
struct Match {
  // Declared first and so destroyed last, because the containers and assets below point to its
  // players and cards.
  RulesWorld world;
  // Each inner list names the slots that this slot covers. Only slot 2 has an entry, so at the
  // start free1 and top can be played and covered cannot.
  std::unique_ptr<CardsPyramid> layout = TestSupport::MakeLayout({{}, {}, {0}}, {false, false, false});
  BoardCardsContainer board;
  CardsContainer discard;
  ObelonsContainer boardObelons, boxObelons;
  ProgressContainer boardProgress, boxProgress;
  PlayersControllerSO players;
  GameOverSO gameOver;
  VictoryType military, scientific, abandon;
  Zelmor::Event waitForPick, militarySupremacy, scientificSupremacy, surrender, notifier;
  GameStatusSO playing, replaying;
  CurrentGameStatusSO status;
  OpenController controller;

  CardElement* covered;  // slot 0, under slot 2
  CardElement* free1;    // slot 1
  CardElement* top;      // slot 2
  CardElement* discarded;
  CardElement* greyCard;
  CardElement* brownCard;
  ObelonElement* obelon;
  std::vector<ProgressElement*> tokens;

  Match() {
    world.InitPlayers();
    board.m_cardsPyramidsPerAge = {layout.get()};
    board.InitPyramid(1);
    covered = world.MakeCard("covered", &world.blue);
    free1 = world.MakeCard("free", &world.blue);
    top = world.MakeCard("top", &world.blue);
    discarded = world.MakeCard("discarded", &world.blue);
    greyCard = world.MakeCard("grey", &world.grey);
    brownCard = world.MakeCard("brown", &world.brown);
    // The order of adding decides the slot: covered goes to slot 0, free1 to slot 1 and top to
    // slot 2.
    for (CardElement* card : {covered, free1, top}) board.Add(card, true);
    discard.Add(discarded, true);
    obelon = world.MakeObelon("monument");
    for (int i = 0; i < 5; ++i) tokens.push_back(world.MakeProgress("token" + std::to_string(i)));
    boardProgress.Add(tokens[0], true);
    // The box index is one less than the token index: tokens[1] sits at box position 0 and
    // tokens[4] at position 3. The rows on box tokens depend on this shift.
    for (int i = 1; i < 5; ++i) boxProgress.Add(tokens[static_cast<std::size_t>(i)], true);
    world.accessors.m_boardsCards = &board;
    world.accessors.m_discard = &discard;
    world.accessors.m_boardObelons = &boardObelons;
    world.accessors.m_boxObelons = &boxObelons;
    world.accessors.m_boardProgress = &boardProgress;
    world.accessors.m_boxProgress = &boxProgress;
    players.m_player = &world.a.player;
    players.m_opponent = &world.b.player;
    players.SetCurrentPlayer(&world.a.player);
    status.m_notInGame = nullptr;
    status.Value(&playing);
    controller.m_playersCtrl = &players;
    controller.m_gameOverSO = &gameOver;
    controller.m_militarySupremacy = &military;
    controller.m_scientificSupremacy = &scientific;
    controller.m_abandon = &abandon;
    controller.m_waitForPickProgress = &waitForPick;
    controller.m_militarySupremacyEvent = &militarySupremacy;
    controller.m_scientificSupremacyEvent = &scientificSupremacy;
    controller.m_playerWonBySurrenderEvent = &surrender;
    controller.m_messageNotifier = &notifier;
    controller.m_gameStatus = &status;
    // This is the same object that the status holds above, so surrender outcomes are accepted
    // until a test switches the status to replaying.
    controller.m_playingGameStatus = &playing;
  }
  // The destructor body runs before any member is destroyed, so the current player is cleared
  // while both players still exist.
  ~Match() { players.SetCurrentPlayer(nullptr); }

  PlayerSO* A() { return &world.a.player; }
  PlayerSO* B() { return &world.b.player; }
};

using Guard = bool (GameController::*)(const Zelmor::Args&);

struct GuardCase {
  const char* name;
  Guard guard;
  // A function rather than a ready list, because each row gets its own Match and the pointers to
  // its cards exist only then.
  std::function<Zelmor::Args(Match&)> args;
  bool accepted;
};

TEST(GameControllerTest, GuardTable) {
  const std::vector<GuardCase> cases = {
      {"turn: current player, more items ignored", &GameController::VerifyPlayerTurn,
       [](Match& m) {
         return Zelmor::Args{m.A(), 3};
       },
       true},
      {"turn: the other player", &GameController::VerifyPlayerTurn, [](Match& m) { return Zelmor::Args{m.B()}; },
       false},
      {"turn: empty", &GameController::VerifyPlayerTurn, [](Match&) { return Zelmor::Args{}; }, false},
      {"turn: not a player first", &GameController::VerifyPlayerTurn,
       [](Match& m) {
         // The current player is in the list, but in second place; the guard looks at the first
         // item.
         return Zelmor::Args{m.top, m.A()};
       },
       false},
      {"build: playable card", &GameController::IsBuildableCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.top};
       },
       true},
      {"build: covered card", &GameController::IsBuildableCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.covered};
       },
       false},
      {"build: discard card", &GameController::IsBuildableCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.discarded};
       },
       false},
      {"build: three items", &GameController::IsBuildableCard,
       [](Match& m) {
         // Unlike the turn guard, this one wants an exact number of items: the first two are valid
         // and the third alone causes the refusal.
         return Zelmor::Args{m.A(), m.top, m.top};
       },
       false},
      {"sell: playable card", &GameController::IsDiscardableCardBoard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.free1};
       },
       true},
      {"sell: covered card", &GameController::IsDiscardableCardBoard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.covered};
       },
       false},
      {"monument: playable card", &GameController::IsBuildableObelon,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.obelon, m.top};
       },
       true},
      {"monument: covered card", &GameController::IsBuildableObelon,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.obelon, m.covered};
       },
       false},
      {"monument: discard card", &GameController::IsBuildableObelon,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.obelon, m.discarded};
       },
       false},
      {"monument: not the player's", &GameController::IsBuildableObelon,
       [](Match& m) {
         // The loop below gives the monument to PlayerA and the card is playable, so the wrong
         // owner is the only reason to refuse.
         return Zelmor::Args{m.B(), m.obelon, m.top};
       },
       false},
      {"monument: no card", &GameController::IsBuildableObelon,
       [](Match& m) {
         // The null still takes up the third place, so the number of items is right and the
         // refusal comes from the absent card.
         return Zelmor::Args{m.A(), m.obelon, nullptr};
       },
       false},
      {"discard build: discard card", &GameController::IsBuildableFromDiscard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.discarded};
       },
       true},
      {"discard build: board card", &GameController::IsBuildableFromDiscard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.top};
       },
       false},
      {"grey: grey card of the opponent", &GameController::IsDestroyableGreyCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.B(), m.greyCard};
       },
       true},
      {"grey: brown card", &GameController::IsDestroyableGreyCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.B(), m.brownCard};
       },
       false},
      {"grey: own card", &GameController::IsDestroyableGreyCard,
       [](Match& m) {
         // The loop also puts the grey card among PlayerA's cards, so the refusal comes from
         // naming oneself as the target and not from a card that cannot be found.
         return Zelmor::Args{m.A(), m.A(), m.greyCard};
       },
       false},
      {"brown: brown card of the opponent", &GameController::IsDestroyableBrownCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.B(), m.brownCard};
       },
       true},
      {"brown: grey card", &GameController::IsDestroyableBrownCard,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.B(), m.greyCard};
       },
       false},
      {"board token", &GameController::IsPickableProgress,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.tokens[0]};
       },
       true},
      {"board token: a box token", &GameController::IsPickableProgress,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.tokens[1]};
       },
       false},
      {"box token at 0", &GameController::IsPickableOutProgress,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.tokens[1]};
       },
       true},
      {"box token at 2", &GameController::IsPickableOutProgress,
       [](Match& m) {
         // Box position 2 is the last one on offer; the next row takes position 3 and is refused.
         return Zelmor::Args{m.A(), m.tokens[3]};
       },
       true},
      {"box token at 3", &GameController::IsPickableOutProgress,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.tokens[4]};
       },
       false},
      {"box token: not in the box", &GameController::IsPickableOutProgress,
       [](Match& m) {
         return Zelmor::Args{m.A(), m.tokens[0]};
       },
       false},
      {"choose: two players", &GameController::IsChoosablePlayer,
       [](Match& m) {
         // PlayerA is current, yet B named twice is accepted: the guard wants two players and
         // compares them neither with each other nor with the turn.
         return Zelmor::Args{m.B(), m.B()};
       },
       true},
      {"choose: one item", &GameController::IsChoosablePlayer, [](Match& m) { return Zelmor::Args{m.A()}; }, false},
  };
  for (const GuardCase& c : cases) {
    Match m;
    // PlayerA owns the monument, both players hold the grey card and only PlayerB holds the brown
    // one. The colour rows therefore fail on colour alone, since the card itself is in the named
    // player's cards.
    m.A()->AddObelon(m.obelon);
    m.world.b.cards.Add(m.greyCard, true);
    m.world.b.cards.Add(m.brownCard, true);
    m.world.a.cards.Add(m.greyCard, true);
    EXPECT_EQ((m.controller.*c.guard)(c.args(m)), c.accepted) << c.name;
  }
}

TEST(GameControllerTest, EnablingBindsEveryGuardAndDisablingClearsThem) {
  Match m;
  std::vector<std::unique_ptr<Zelmor::GuardSO>> guards;
  // Holds the addresses of the controller's own pointers, so that the loop can fill each field and
  // keep ownership in the guards vector.
  Zelmor::GuardSO** fields[] = {&m.controller.m_isCurrentPlayerGuard,   &m.controller.m_isDiscardableCardGuard,
                                &m.controller.m_isBuildableCardGuard,   &m.controller.m_isDraftableObelonGuard,
                                &m.controller.m_isBuildableObelonGuard, &m.controller.m_isDestroyableGreyCard,
                                &m.controller.m_isDestroyableBrownCard, &m.controller.m_isBuildableFromDiscard,
                                &m.controller.m_isOutProgressPickable,  &m.controller.m_isProgressPickable,
                                &m.controller.m_isPlayerChoosable};
  for (auto** field : fields) {
    guards.push_back(std::make_unique<Zelmor::GuardSO>());
    *field = guards.back().get();
  }
  // PlayerA twice would satisfy the turn and choice guards once they are bound, so a refusal here
  // shows that an unbound guard lets nothing through.
  for (auto& guard : guards) EXPECT_FALSE(guard->Authorize({m.A(), m.A()}));
  m.controller.OnEnable();
  EXPECT_TRUE(m.controller.m_isCurrentPlayerGuard->Authorize({m.A()}));
  EXPECT_TRUE(m.controller.m_isPlayerChoosable->Authorize({m.A(), m.B()}));
  EXPECT_TRUE(m.controller.m_isBuildableCardGuard->Authorize({m.A(), m.top}));
  m.controller.OnDisable();
  // These arguments passed the choice guard a moment ago; the refusal now shows that disabling
  // removed the binding.
  for (auto& guard : guards) EXPECT_FALSE(guard->Authorize({m.A(), m.B()}));
}

TEST(GameControllerTest, SupremaciesAreWrittenBeforeTheirEventAndOnlyOnce) {
  Match m;
  PlayerSO* seenWinner = nullptr;
  struct Listener : Zelmor::Engine::Object {
    Match* m;
    PlayerSO** seen;
    // Copies the winner at the moment of the raise. If the outcome were written after the event,
    // seenWinner would stay null although the later checks on gameOver passed.
    void On(Zelmor::Event&, const Zelmor::Args&) { *seen = m->gameOver.Winner; }
  } listener;
  listener.m = &m;
  listener.seen = &seenWinner;
  m.militarySupremacy.Register(&listener, Zelmor::OnRaiseDelegate(&listener, &Listener::On));
  Zelmor::Event track;
  m.controller.HandleMilitaryTrackReachEnd(track, {m.A(), m.A()});
  EXPECT_FALSE(m.gameOver.IsDecided()) << "two items are not a track end";
  m.controller.HandleMilitaryTrackReachEnd(track, {m.B()});
  EXPECT_EQ(m.gameOver.VictoryType, &m.military);
  EXPECT_EQ(m.gameOver.Winner, m.B());
  EXPECT_EQ(seenWinner, m.B());

  // A later outcome of any kind leaves the decided match alone.
  m.controller.HandleMilitaryTrackReachEnd(track, {m.A()});
  // On an undecided match each of these calls would write an abandon outcome; here the earlier
  // military win blocks them.
  m.controller.HandleOpponentLeaves(track, {});
  m.controller.HandlePlayerLostConnection(track, {});
  m.controller.SetPlayerWonBySurrender(m.A());
  // Both fields are needed: a lost connection would also name PlayerB as the winner, so only the
  // victory type would reveal that it had overwritten the result.
  EXPECT_EQ(m.gameOver.VictoryType, &m.military);
  EXPECT_EQ(m.gameOver.Winner, m.B());
}

TEST(GameControllerTest, SurrenderOnlyWhilePlayingAndUndecided) {
  struct Counter : Zelmor::Engine::Object {
    std::vector<Zelmor::Args> calls;
    void On(Zelmor::Event&, const Zelmor::Args& p_args) { calls.push_back(p_args); }
  };
  {
    Match m;
    Counter notices, wins;
    m.notifier.Register(&notices, Zelmor::OnRaiseDelegate(&notices, &Counter::On));
    m.surrender.Register(&wins, Zelmor::OnRaiseDelegate(&wins, &Counter::On));
    Zelmor::Event e;
    // This status differs from the controller's playing status, so the departure is dropped
    // entirely, with neither a notice nor an outcome.
    m.status.Value(&m.replaying);
    m.controller.HandleOpponentLeaves(e, {});
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_FALSE(m.gameOver.IsDecided());
    m.status.Value(&m.playing);
    // The departure dropped during the replay was not kept for later; a second call is what
    // decides the match, with one notice and one win event.
    m.controller.HandleOpponentLeaves(e, {});
    ASSERT_EQ(notices.calls.size(), 1u);
    EXPECT_EQ(Zelmor::ArgReaders::GetParam<NetworkNotificationType>(notices.calls[0][0]),
              NetworkNotificationType::Success);
    EXPECT_EQ(m.gameOver.VictoryType, &m.abandon);
    EXPECT_EQ(m.gameOver.Winner, m.A());
    ASSERT_EQ(wins.calls.size(), 1u);
  }
  {
    // A new Match is needed because the one above is already decided and would ignore the next
    // outcome.
    Match m;
    Zelmor::Event e;
    // Here the win goes to the opponent side, PlayerB, whereas the opponent's departure above gave
    // it to PlayerA.
    m.controller.HandlePlayerLostConnection(e, {});
    EXPECT_EQ(m.gameOver.Winner, m.B());
  }
}

TEST(GameControllerTest, SymbolPairSetsTheTokenPickAndSixSymbolsWin) {
  Match m;
  std::vector<std::unique_ptr<ScientificSymbol>> symbols(6);
  for (auto& symbol : symbols) symbol = std::make_unique<ScientificSymbol>();
  auto& container = m.world.a.symbols;
  Zelmor::Event e;
  // The symbol goes into the container before the handler runs, because the handler judges by what
  // is held: the second copy must already be there to count as a pair.
  auto add = [&](ScientificSymbol* p_symbol) {
    container.Add(p_symbol, true);
    m.controller.HandleScientificSymbolAdded(e, {&container, p_symbol, m.A()});
  };
  add(symbols[0].get());
  EXPECT_EQ(m.A()->NextAction(), nullptr);
  add(symbols[0].get());
  EXPECT_EQ(m.A()->NextAction(), &m.waitForPick);
  // Cleared by hand, so that a third copy wrongly granting another pick would be visible.
  m.A()->SetNextAction(nullptr);
  add(symbols[0].get());
  EXPECT_EQ(m.A()->NextAction(), nullptr) << "a third copy gives nothing";
  // PlayerA now holds seven symbols, three copies of the first and one each of four others. That
  // makes five different ones, so the match stays open: copies do not count towards the six.
  for (int i = 1; i < 5; ++i) add(symbols[static_cast<std::size_t>(i)].get());
  EXPECT_FALSE(m.gameOver.IsDecided());
  add(symbols[5].get());
  EXPECT_EQ(m.gameOver.VictoryType, &m.scientific);
  EXPECT_EQ(m.gameOver.Winner, m.A());
}

TEST(GameControllerTest, SixthSymbolThatIsAlsoASecondCopyWinsWithoutAPick) {
  Match m;
  std::vector<std::unique_ptr<ScientificSymbol>> symbols(6);
  for (auto& symbol : symbols) symbol = std::make_unique<ScientificSymbol>();
  auto& container = m.world.a.symbols;
  // The container is filled without calling the handler, so the single call below meets both
  // conditions at once: six different symbols and a second copy of the first.
  for (auto& s : symbols) container.Add(s.get(), true);
  container.Add(symbols[0].get(), true);
  Zelmor::Event e;
  m.controller.HandleScientificSymbolAdded(e, {&container, symbols[0].get(), m.A()});
  EXPECT_EQ(m.gameOver.VictoryType, &m.scientific);
  // The win takes precedence over the pair; a pick set here would leave an action waiting in a
  // finished match.
  EXPECT_EQ(m.A()->NextAction(), nullptr);
}

TEST(GameControllerTest, ReplayGivesTheCurrentPlayerTheNextTurnOnly) {
  Match m;
  Zelmor::Event e;
  // With PlayerB set as next beforehand, an ignored replay shows as no change and an accepted one
  // as a switch to PlayerA.
  m.players.SetNextPlayer(m.B());
  // PlayerB is not the current player, so neither the next player nor the replay flag may change.
  m.controller.HandleReplay(e, {m.B()});
  EXPECT_EQ(m.players.NextPlayer(), m.B());
  EXPECT_FALSE(m.players.ReplayNextTurn());
  m.controller.HandleReplay(e, {m.A()});
  EXPECT_EQ(m.players.NextPlayer(), m.A());
  EXPECT_TRUE(m.players.ReplayNextTurn());
}

TEST(GameControllerTest, SeventhMonumentSendsEveryUnbuiltMonumentBackToTheBox) {
  Match m;
  m.world.a.player.m_forceOperations = true;
  m.world.b.player.m_forceOperations = true;
  std::vector<ObelonElement*> aObelons, bObelons;
  for (int i = 0; i < 4; ++i) aObelons.push_back(m.world.MakeObelon("a" + std::to_string(i)));
  for (int i = 0; i < 4; ++i) bObelons.push_back(m.world.MakeObelon("b" + std::to_string(i)));
  for (ObelonElement* o : aObelons) m.A()->AddObelon(o);
  for (ObelonElement* o : bObelons) m.B()->AddObelon(o);
  // One card for each monument that gets built: the first four go to PlayerA and the last three to
  // PlayerB.
  std::vector<CardElement*> cards(7);
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = m.world.MakeCard("t" + std::to_string(i), &m.world.blue);
  // PlayerA builds 4 (the first one last), PlayerB builds 3 of 4.
  for (int i = 0; i < 4; ++i)
    m.A()->BuildObelon(aObelons[static_cast<std::size_t>(i)], cards[static_cast<std::size_t>(i)]);
  Zelmor::Event e;
  // The offset of one skips b0, so PlayerB builds b1 and b2. Together with PlayerA's four that
  // makes six, one short of the limit.
  for (int i = 0; i < 2; ++i)
    m.B()->BuildObelon(bObelons[static_cast<std::size_t>(i) + 1], cards[4 + static_cast<std::size_t>(i)]);
  // The argument list is empty, so the handler has to work out the total from the players' own
  // monuments.
  m.controller.HandleObelonBuilt(e, {});
  EXPECT_EQ(m.boxObelons.Count(), 0) << "six built: nothing returns";
  // Building b3 brings the total to seven and leaves b0 as the only unbuilt monument on either
  // side.
  m.B()->BuildObelon(bObelons[3], cards[6]);
  m.controller.HandleObelonBuilt(e, {});
  ASSERT_EQ(m.boxObelons.Count(), 1);
  // Only b0 goes back. PlayerB keeps three monuments and PlayerA four, which are exactly the seven
  // that were built.
  EXPECT_EQ(m.boxObelons.Objects()[0], bObelons[0]);
  EXPECT_EQ(m.B()->Obelons().size(), 3u);
  EXPECT_EQ(m.A()->Obelons().size(), 4u);
}

// The machine starts with the current mode's own start event and the match content as its argument;
// without a mode, or with a mode that names no start event, nothing starts.
TEST(GameControllerTest, TheCurrentModeNamesTheStartEvent) {
  Match m;
  GameConfigSO content;
  Zelmor::Event local, joining;
  GameModeSO plain, silent;
  plain.m_startStateMachineEvent = &local;
  DefiModeSO host, client;
  // Both sides of the challenge carry the same two events, so the client flag set on one of them
  // is the only thing that can change which event starts.
  for (DefiModeSO* challenge : {&host, &client}) {
    challenge->m_startStateMachineEvent = &local;
    challenge->m_forceClientStateMachineEvent = &joining;
  }
  client.IsClient(true);
  SyncGameModeSO current;
  Testing::Recorder started;
  started.Listen(local);
  started.Listen(joining);
  m.controller.m_gameConfig = &content;
  struct Case {
    const char* name;
    SyncGameModeSO* variable;
    GameModeSO* mode;
    Zelmor::Event* expected;
  };
  const Case cases[] = {
      {"no mode variable", nullptr, &plain, nullptr},
      {"no current mode", &current, nullptr, nullptr},
      {"a mode without a start event", &current, &silent, nullptr},
      {"a mode's own event", &current, &plain, &local},
      {"the hosting side of a challenge", &current, &host, &local},
      {"the joining side of a challenge", &current, &client, &joining},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Match and the recorder serve all rows, so without clearing, a start from one row would
    // be counted again in the next.
    started.Clear();
    current.Value(c.mode);
    // The first row leaves this pointer null while current holds a mode with a valid event, so
    // only the absent variable can stop the start.
    m.controller.m_gameMode = c.variable;
    m.controller.InitGame();
    if (c.expected == nullptr) {
      EXPECT_TRUE(started.calls.empty());
      continue;
    }
    // Fatal on failure, because the lines below index the first call and its first argument.
    ASSERT_EQ(started.calls.size(), 1u);
    EXPECT_EQ(started.calls[0].event, c.expected);
    ASSERT_EQ(started.calls[0].args.size(), 1u);
    EXPECT_EQ(Testing::ArgAs<GameConfigSO*>(started.calls[0].args, 0), &content);
  }
}

TEST(GameControllerTest, EconomyPaysOnlyTheResourcePartOfTheOpponentsPurchases) {
  Match m;
  PlayerController controller;
  controller.SetPlayer(m.A());
  m.A()->SetHasEconomy(true);
  const int gold = m.A()->Gold();
  // Three coins and no bought resource: the resource part is zero, so the economy has nothing to
  // pay out.
  Purchase coinsOnly(3);
  controller.CheckEconomyProc(m.B(), coinsOnly);
  EXPECT_EQ(m.A()->Gold(), gold);
  // One coin for the card plus 2 for wood and 3 for glass: the buyer spends 6, but the economy
  // pays only the resource part of 5.
  Purchase bought(1);
  bought.AddResourceBuyed(&m.world.wood, 2);
  bought.AddResourceBuyed(&m.world.glass, 3);
  controller.CheckEconomyProc(m.A(), bought);
  EXPECT_EQ(m.A()->Gold(), gold) << "own purchases pay nothing";
  controller.CheckEconomyProc(m.B(), bought);
  EXPECT_EQ(m.A()->Gold(), gold + bought.GetResourceCost());
  EXPECT_EQ(bought.GetResourceCost(), 5);
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// Records the decisions it is asked for.
struct RecordingBrain : BrainBase {
  std::vector<std::string> calls;
  // Size of the latest candidate list. Both decisions write it, so it belongs to the last entry in
  // calls.
  std::size_t lastCount = 0;
  void DraftObelon(PlayerController*, std::vector<ObelonElement*>& p_obelons) override {
    calls.push_back("draft");
    lastCount = p_obelons.size();
  }
  void PickProgress(PlayerController*, std::vector<ProgressElement*>& p_progress) override {
    calls.push_back("progress");
    lastCount = p_progress.size();
  }
};

// Makes the hooks callable from Seat and ResultSeats, which enable and disable their controllers
// by hand because no engine drives them.
struct OpenPlayerController : PlayerController {
  using PlayerController::OnDisable;
  using PlayerController::OnEnable;
};

struct Seat {
  Match m;
  RecordingBrain brain;
  OpenPlayerController ctrl;
  Zelmor::Event draft, pickOut;
  Seat() {
    ctrl.SetPlayer(m.A());
    ctrl.SetBrain(&brain);
    ctrl.m_orderDraftObelon = &draft;
    ctrl.m_orderPickProgressOut = &pickOut;
    // The same status object that the tests switch, so each change of status reaches this
    // controller.
    ctrl.m_gameStatus = &m.status;
    ctrl.m_gameAsyncReplaying = &m.replaying;
    // Must come last: the hook can only register on channels that are already set.
    ctrl.OnEnable();
  }
  // The events are declared after the controller and so are destroyed before it. Unregistering
  // here, in the destructor body, happens while they still exist.
  ~Seat() { ctrl.OnDisable(); }
};

// Both players' controllers on the shared result channels, as the match scene wires them.
struct ResultSeats {
  Match m;
  OpenPlayerController ctrlA, ctrlB;
  Zelmor::Event goldBreak, cardBuilt, obelonBuilt, cardChained, purchase, progressPick, frontlineMove, goldChange;
  ResultSeats() {
    // The two controllers differ only in their player. Each raise reaches both, so a handler has
    // to decide from the arguments whether the result concerns its own player.
    for (auto [ctrl, player] : {std::pair{&ctrlA, m.A()}, std::pair{&ctrlB, m.B()}}) {
      ctrl->SetPlayer(player);
      ctrl->m_militaryGoldBreak = &goldBreak;
      ctrl->m_cardBuilt = &cardBuilt;
      ctrl->m_obelonBuilt = &obelonBuilt;
      ctrl->m_cardChained = &cardChained;
      ctrl->m_purchase = &purchase;
      ctrl->m_progressPick = &progressPick;
      ctrl->m_militaryFrontlineMove = &frontlineMove;
      ctrl->m_goldChange = &goldChange;
      ctrl->OnEnable();
    }
  }
  ~ResultSeats() {
    // Both controllers let go here because the shared events, declared after them, are destroyed
    // first.
    ctrlA.OnDisable();
    ctrlB.OnDisable();
  }

  RulesWorld& W() { return m.world; }
  Power* CoinsForSelf(int p_count) { return W().MakePower(&W().get, &W().self, &W().coin, p_count); }
  // A triggered power of A, fired when a player of p_whose chains or builds (a colour for builds).
  void GiveATrigger(Condition* p_on, Target* p_whose, Element* p_colour, int p_coins) {
    // The trigger always belongs to PlayerA; p_whose says whose action fires it. Chain triggers
    // pass a null colour, since a chain is not matched by card colour.
    m.A()->AddPowerProc(W().MakePowerProc(p_on, &W().self, p_whose, p_colour, CoinsForSelf(p_coins)));
  }
  // p_payer pays a card's coin and 2 coins for bought wood.
  void RaisePurchaseOfWood(PlayerSO* p_payer) {
    Purchase bought(1);
    bought.AddResourceBuyed(&W().wood, 2);
    purchase.Raise({p_payer, bought});
  }
  // A's points that follow a count: p_count points per p_divisor of p_counted.
  void GiveADynamicPoints(Element* p_counted, int p_count, int p_divisor = 0) {
    // With a count of 1 and a divisor of 3, six coins are worth 2 points. Rows that leave the
    // divisor at 0 expect the full count for each item, such as 2 points per blue card.
    m.A()->AddDynamicVPPower(
        W().MakePower(&W().get, &W().self, &W().vp, p_count, &W().countOf, &W().self, p_counted, p_divisor));
  }
};

struct ResultCase {
  const char* name;
  // Runs before the starting amounts are read, so coins or cards given here are not part of the
  // expected changes.
  std::function<void(ResultSeats&)> setUp;
  std::function<void(ResultSeats&)> raise;
  // Changes made by the raise; the points leave out those the coins give by themselves.
  int goldA, goldB, pointsA, pointsB;
};

// A side's points without the point per three coins that its treasury gives by itself.
int PointsBesidesCoins(const PlayerSO* p_player) { return p_player->VictoryPoints() - p_player->Gold() / 3; }

// Which player a result changes, and by how much.
TEST(PlayerControllerResultTest, ResultHandlerTable) {
  const auto none = [](ResultSeats&) {};
  const std::vector<ResultCase> cases = {
      {"a gold block entered by A costs B", none,
       [](ResultSeats& s) {
         s.goldBreak.Raise({s.m.A(), 3});
       },
       0, -3, 0, 0},
      {"a gold block entered by B costs A", none,
       [](ResultSeats& s) {
         s.goldBreak.Raise({s.m.B(), 2});
       },
       -2, 0, 0, 0},
      {"the loss stops at no coins", [](ResultSeats& s) { s.m.B()->AddGold(1 - s.m.B()->Gold()); },
       [](ResultSeats& s) {
         // The setup leaves PlayerB exactly 1 coin, so a demand for 5 takes 1 and the balance ends
         // at zero instead of -4.
         s.goldBreak.Raise({s.m.A(), 5});
       },
       0, -1, 0, 0},
      {"a gold block with a third item is ignored", none,
       [](ResultSeats& s) {
         // The handler wants exactly two items; the valid player and amount in front do not save
         // the event.
         s.goldBreak.Raise({s.m.A(), 3, 1});
       },
       0, 0, 0, 0},
      {"A's own chain fires A's own-chain power",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onChain, &s.W().self, nullptr, 4); },
       [](ResultSeats& s) {
         s.cardChained.Raise({s.m.A(), s.m.free1, &s.W().moon});
       },
       4, 0, 0, 0},
      {"B's chain leaves A's own-chain power",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onChain, &s.W().self, nullptr, 4); },
       [](ResultSeats& s) {
         s.cardChained.Raise({s.m.B(), s.m.free1, &s.W().moon});
       },
       0, 0, 0, 0},
      {"B's chain fires A's other-side chain power",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onChain, &s.W().opponent, nullptr, 4); },
       [](ResultSeats& s) {
         // PlayerA's power watches the other side, so PlayerB's chain pays PlayerA and PlayerB's
         // own coins stay as they were.
         s.cardChained.Raise({s.m.B(), s.m.free1, &s.W().moon});
       },
       4, 0, 0, 0},
      {"a chain without its link is ignored",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onChain, &s.W().self, nullptr, 4); },
       [](ResultSeats& s) {
         // Same as PlayerA's own chain above but without the third item; an incomplete event must
         // not fire a power that would otherwise match.
         s.cardChained.Raise({s.m.A(), s.m.free1});
       },
       0, 0, 0, 0},
      {"B's blue build fires A's other-side blue power",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onBuild, &s.W().opponent, &s.W().blue, 2); },
       [](ResultSeats& s) {
         s.cardBuilt.Raise({&s.W().b.cards, s.m.top, s.m.B()});
       },
       2, 0, 0, 0},
      {"A's blue build leaves A's other-side blue power",
       [](ResultSeats& s) { s.GiveATrigger(&s.W().onBuild, &s.W().opponent, &s.W().blue, 2); },
       [](ResultSeats& s) {
         s.cardBuilt.Raise({&s.W().a.cards, s.m.top, s.m.A()});
       },
       0, 0, 0, 0},
      {"B's purchase pays A's economy its resource part", [](ResultSeats& s) { s.m.A()->SetHasEconomy(true); },
       [](ResultSeats& s) { s.RaisePurchaseOfWood(s.m.B()); }, 2, 0, 0, 0},
      {"A's own purchase pays A's economy nothing", [](ResultSeats& s) { s.m.A()->SetHasEconomy(true); },
       [](ResultSeats& s) { s.RaisePurchaseOfWood(s.m.A()); }, 0, 0, 0, 0},
      {"a purchase pays nobody without the economy", none, [](ResultSeats& s) { s.RaisePurchaseOfWood(s.m.B()); }, 0, 0,
       0, 0},
      {"A's coins refresh A's points per three coins",
       [](ResultSeats& s) {
         s.GiveADynamicPoints(&s.W().coin, 1, 3);
         // Six more coins are two more groups of three whatever the starting amount. The points
         // stay as they were until the event below refreshes them.
         s.m.A()->AddGold(6);
       },
       [](ResultSeats& s) {
         s.goldChange.Raise({s.m.A()->Gold() - 6, s.m.A()->Gold(), s.m.A()});
       },
       0, 0, 2, 0},
      {"a gold change of B leaves A's points per coin",
       [](ResultSeats& s) {
         s.GiveADynamicPoints(&s.W().coin, 1, 3);
         s.m.A()->AddGold(6);
       },
       [](ResultSeats& s) {
         // PlayerA's coins did grow in the setup, so a refresh triggered by the wrong player's
         // event would show up as 2 points.
         s.goldChange.Raise({0, 6, s.m.B()});
       },
       0, 0, 0, 0},
      {"A's blue build refreshes A's points per blue card",
       [](ResultSeats& s) {
         s.GiveADynamicPoints(&s.W().blue, 2);
         // The card enters PlayerA's cards without a build event, so its 2 points are still
         // outstanding when the starting points are read.
         s.W().GiveCards(s.W().a, &s.W().blue, 1);
       },
       [](ResultSeats& s) {
         s.cardBuilt.Raise({&s.W().a.cards, s.m.A()->Cards().back(), s.m.A()});
       },
       0, 0, 2, 0},
      {"a red build leaves A's points per blue card",
       [](ResultSeats& s) {
         s.GiveADynamicPoints(&s.W().blue, 2);
         s.W().GiveCards(s.W().a, &s.W().blue, 1);
       },
       [](ResultSeats& s) {
         // A blue card from the setup is still waiting to be counted, so a refresh caused by the
         // red build would show as 2 points instead of 0.
         s.cardBuilt.Raise({&s.W().a.cards, s.W().MakeCard("r", &s.W().red), s.m.A()});
       },
       0, 0, 0, 0},
      {"A's token refreshes A's points per token",
       [](ResultSeats& s) {
         // The counted element is tokens[0] while the token added is tokens[4]. The 3 points
         // expected show that the power counts tokens in general and not one particular token.
         s.GiveADynamicPoints(s.m.tokens[0], 3);
         s.W().a.progress.Add(s.m.tokens[4], true);
       },
       [](ResultSeats& s) {
         s.progressPick.Raise({&s.W().a.progress, s.m.tokens[4], s.m.A()});
       },
       0, 0, 3, 0},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets new seats, because triggers, coins and cards given by one setup would
    // otherwise carry over to the next.
    ResultSeats s;
    c.setUp(s);
    const int goldA = s.m.A()->Gold(), goldB = s.m.B()->Gold();
    // Coins move the points by themselves: going from 7 to 11 raises the whole thirds from 2 to 3.
    // Leaving that share out lets a row that pays coins expect 0 points.
    const int pointsA = PointsBesidesCoins(s.m.A()), pointsB = PointsBesidesCoins(s.m.B());
    c.raise(s);
    EXPECT_EQ(s.m.A()->Gold() - goldA, c.goldA);
    EXPECT_EQ(s.m.B()->Gold() - goldB, c.goldB);
    EXPECT_EQ(PointsBesidesCoins(s.m.A()) - pointsA, c.pointsA);
    EXPECT_EQ(PointsBesidesCoins(s.m.B()) - pointsB, c.pointsB);
  }
}

// The simulation names the powers a chain would fire, in list order, and fires none.
TEST(PlayerControllerResultTest, SimulatedChainListsThePowersWithoutFiringThem) {
  ResultSeats s;
  Power* own = s.CoinsForSelf(4);
  Power* others = s.CoinsForSelf(1);
  s.m.A()->AddPowerProc(s.W().MakePowerProc(&s.W().onChain, &s.W().self, &s.W().self, nullptr, own));
  // This build power sits between the two chain powers and shares its effect with the last, so
  // listing it by mistake would give an extra entry.
  s.m.A()->AddPowerProc(s.W().MakePowerProc(&s.W().onBuild, &s.W().self, &s.W().self, &s.W().blue, others));
  // A target of both matches a chain by either player, which is why this power appears in both
  // lists while the first one appears only for PlayerA.
  s.m.A()->AddPowerProc(s.W().MakePowerProc(&s.W().onChain, &s.W().self, &s.W().both, nullptr, others));
  const int gold = s.m.A()->Gold();
  EXPECT_EQ(s.ctrlA.SimulatePowersOnChain(s.m.A()), (std::vector<Power*>{own, others}));
  EXPECT_EQ(s.ctrlA.SimulatePowersOnChain(s.m.B()), (std::vector<Power*>{others}));
  EXPECT_TRUE(s.ctrlB.SimulatePowersOnChain(s.m.A()).empty()) << "B holds no triggered power";
  // A real chain by PlayerA would have paid 4 and 1 coins here, so an unchanged balance proves
  // that nothing fired.
  EXPECT_EQ(s.m.A()->Gold(), gold);
}

TEST(PlayerControllerOrderTest, OnlyTheNamedPlayersControllerAsksItsBrain) {
  Seat s;
  // One monument on the board gives the brain a list of exactly one candidate, checked through
  // lastCount.
  s.m.boardObelons.Add(s.m.obelon, true);
  s.draft.Raise({s.m.B()});
  // PlayerA is named first, but an order must carry exactly one item, so this one is ignored like
  // the one for PlayerB and the empty one.
  s.draft.Raise({s.m.A(), s.m.A()});
  s.draft.Raise({});
  EXPECT_TRUE(s.brain.calls.empty());
  s.draft.Raise({s.m.A()});
  ASSERT_EQ(s.brain.calls.size(), 1u);
  EXPECT_EQ(s.brain.lastCount, 1u);
  PlayerController bare;
  EXPECT_EQ(bare.CtrlType(), ControllerType::Unknow);
}

TEST(PlayerControllerOrderTest, AnOrderMissedWhilePassiveGoesToTheBrainWhenTheReplayEnds) {
  Seat s;
  s.m.status.Value(&s.m.replaying);
  EXPECT_TRUE(s.ctrl.IsPassive());
  // While passive, the controller keeps the order instead of asking the brain, so no call is
  // recorded yet.
  s.draft.Raise({s.m.A()});
  EXPECT_TRUE(s.brain.calls.empty());
  // The change of status alone hands the kept order over; the event is not raised a second time.
  s.m.status.Value(&s.m.playing);
  EXPECT_FALSE(s.ctrl.IsPassive());
  EXPECT_EQ(s.brain.calls, std::vector<std::string>{"draft"});

  // An order for the other player, or one already handed over, is not handed again.
  s.m.status.Value(&s.m.replaying);
  s.draft.Raise({s.m.B()});
  s.m.status.Value(&s.m.playing);
  // This second replay brings no new order. If the first draft were still kept after being handed
  // over, the brain would be asked again when it ends.
  s.m.status.Value(&s.m.replaying);
  s.m.status.Value(&s.m.playing);
  EXPECT_EQ(s.brain.calls.size(), 1u);
}

TEST(PlayerControllerOrderTest, OutOfGameCandidatesAreTheFirstThreeBoxTokens) {
  Seat s;
  // The box holds four tokens, but the list for the brain is cut to three.
  s.pickOut.Raise({s.m.A()});
  EXPECT_EQ(s.brain.lastCount, 3u) << "a box of four";
  // Removing two of the four leaves fewer than the limit, so the brain gets the two that remain
  // and the list is not filled up.
  s.m.boxProgress.Remove(s.m.tokens[1], true);
  s.m.boxProgress.Remove(s.m.tokens[2], true);
  s.pickOut.Raise({s.m.A()});
  EXPECT_EQ(s.brain.lastCount, 2u);
}

}  // namespace
}  // namespace Tarvo
