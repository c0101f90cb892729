/*
 * Checks the funnel through which human, computer and automatic moves reach the controller of the
 * current player. The tests raise moves on three sets of channels and read the log, where each try
 * of a controller leaves a line such as "trySell: alice, quarry"; an empty log means the move was
 * dropped. They cover who may act, how each move's arguments are read, the acknowledgement of
 * computer moves in the UI-event queue, client mode, destroyed views and disabling. Controllers
 * must be made and a current player set before a move can pass.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FunnelFixture.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"
#include "match/control/views/BoardViews.h"

namespace Tarvo {
namespace {

using Origin = HumanOrder::ActionOrigin;
using CardAction = HumanOrder::CardAction;
using Lines = std::vector<std::string>;

// Adds one named card, obelon and progress token, each with a view that shows it. The element
// names are what appears in the expected log lines; the views have names of their own, so a view
// mistaken for its element would be noticed.
class HumanOrderTest : public FunnelFixture {
 protected:
  void SetUp() override {
    FunnelFixture::SetUp();
    m_card.SetName("quarry");
    m_obelon.SetName("lighthouse");
    m_progress.SetName("masonry");
    m_cardView.SetName("quarryView");
    m_obelonView.SetName("lighthouseView");
    m_progressView.SetName("masonryView");
  }

  // Raises a sale of the card from the given origin.
  void RaiseSale(Origin p_origin) {
    // The same sale needs a different channel and payload per origin: human moves carry the view
    // that was clicked, while computer and automatic moves carry the element itself. The channel
    // numbers differ as well, with card plays on 1 for humans and on 2 for the other two.
    switch (p_origin) {
      case Origin::Human:
        Human(1).Raise({CardAction::Sell, &m_cardView});
        break;
      case Origin::IA:
        m_ia[2].Raise({CardAction::Sell, &m_card});
        break;
      case Origin::Auto:
        Auto(2).Raise({CardAction::Sell, &m_card});
        break;
    }
  }

  CardElement m_card;
  ObelonElement m_obelon;
  ProgressElement m_progress;
  PlainCardView m_cardView{&m_card};
  PlainObelonView m_obelonView{&m_obelon};
  PlainProgressView m_progressView{&m_progress};
};

// Who may act for the current player: every controller type (and no controller at all), every origin,
// with human input on and off. A move that passes reaches the current controller's try; IA moves are
// acknowledged either way, so the UI-event queue never stalls on a refused one.
TEST_F(HumanOrderTest, TheOriginRuleOverEveryControllerTypeOriginAndHumanInputSwitch) {
  BrainBase unknow, localHuman, distantHuman, computer;
  localHuman.BrainType = ControllerType::LocalHuman;
  distantHuman.BrainType = ControllerType::DistantHuman;
  computer.BrainType = ControllerType::IA;
  // One kind of current side. The last two flags state the expected rule by hand, so the test does
  // not derive it from the code it checks.
  struct Seat {
    const char* name;
    IBrain* brain;  // the current side's brain
    bool hasController;
    bool human, ia;  // the origins accepted besides Auto
  };
  const Seat seats[] = {
      {"none", nullptr, false, false, false},
      {"no brain", nullptr, true, false, false},
      {"Unknow", &unknow, true, false, false},
      {"LocalHuman", &localHuman, true, true, false},
      {"DistantHuman", &distantHuman, true, false, false},
      {"IA", &computer, true, false, true},
  };
  for (const Seat& seat : seats) {
    // The seat without controllers has to stay first: nothing is made for it, so it relies on no
    // earlier seat having set any.
    if (seat.hasController) MakeControllers(seat.brain, &computer);
    m_players.SetCurrentPlayer(&m_alice);
    for (const bool humanInput : {true, false}) {
      m_funnel->m_ignoreHumanInteraction = !humanInput;
      for (const Origin origin : {Origin::Human, Origin::IA, Origin::Auto}) {
        SCOPED_TRACE(std::string(seat.name) + (humanInput ? " input on" : " input off") + " origin " +
                     std::to_string(static_cast<int>(origin)));
        // Of the 36 combinations 13 pass: automatic moves for the five seats with a controller
        // under both switch settings, computer moves for the IA seat under both, and the human
        // move for LocalHuman with input on. For example, LocalHuman with input off still counts
        // as authorized below, yet its sale leaves no line.
        const bool accepted = seat.hasController && (origin == Origin::Auto || (origin == Origin::IA && seat.ia) ||
                                                     (origin == Origin::Human && seat.human && humanInput));
        // The switch is the handlers' business, not the origin rule's.
        EXPECT_EQ(m_funnel->IsAuthorized(origin),
                  seat.hasController && (origin == Origin::Auto || (origin == Origin::IA && seat.ia) ||
                                         (origin == Origin::Human && seat.human)));
        // Cleared before each sale, so a line left by an accepted one cannot pass for the result
        // of the next.
        m_log->m_lines.clear();
        RaiseSale(origin);
        EXPECT_EQ(m_log->m_lines, accepted ? Lines{"trySell: alice, quarry"} : Lines{});
        // Holds for refused moves too: no listener is still awaited and no event is current, so
        // the queue is free for the next sale.
        EXPECT_TRUE(m_ia[2].AwaitingListeners().empty());
        EXPECT_EQ(Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
      }
    }
    // The next seat makes new controllers, so the present pair is destroyed here. For the seat
    // without any, the cast of a null pointer gives null and nothing happens.
    for (IPlayerController* ctrl : {m_players.PlayerCtrl(), m_players.OpposantCtrl()})
      if (auto* component = dynamic_cast<Zelmor::Engine::Component*>(ctrl))
        Zelmor::Engine::DestroyImmediate(component->GetSceneObject());
  }
}

// Each move's argument layout per origin, read into the matching try of the current controller; a
// destruction targets the current player's opponent.
TEST_F(HumanOrderTest, EachMoveIsReadFromItsLayoutAndGoesToTheCurrentController) {
  m_aliceBrain.BrainType = ControllerType::LocalHuman;
  m_bobBrain.BrainType = ControllerType::IA;
  MakeControllers(&m_aliceBrain, &m_bobBrain);
  // The current player is set before the event is raised, and expected holds the whole log
  // afterwards, empty for a dropped move.
  struct Case {
    const char* what;
    PlayerSO* current;
    Zelmor::Event* event;
    Zelmor::Args args;
    Lines expected;
  };
  // Expected lines name the acting player first. A monument arrives as card then obelon but is
  // tried as obelon then card, and a destruction gains a target that is not in its arguments:
  // bob's gives "tryDestroy: bob, alice, quarry". Unreadable arguments end in two ways. Card plays
  // with a readable action and choices of the next player go on with none, while drafts, picks,
  // discard builds and destructions are dropped.
  const std::vector<Case> cases = {
      {"human draft", &m_alice, &Human(0), {&m_obelonView}, {"tryDraft: alice, lighthouse"}},
      {"human sell", &m_alice, &Human(1), {CardAction::Sell, &m_cardView}, {"trySell: alice, quarry"}},
      {"human build", &m_alice, &Human(1), {CardAction::BuildCard, &m_cardView}, {"tryBuild: alice, quarry"}},
      {"human monument",
       &m_alice,
       &Human(1),
       {CardAction::BuildObelon, &m_cardView, &m_obelonView},
       {"tryBuildObelon: alice, lighthouse, quarry"}},
      {"human pick", &m_alice, &Human(2), {&m_progressView}, {"tryPick: alice, masonry"}},
      {"human next", &m_alice, &Human(3), {&m_bob}, {"tryChoose: alice, bob"}},
      {"human discard", &m_alice, &Human(4), {&m_card}, {"tryFromDiscard: alice, quarry"}},
      {"human destroy", &m_alice, &Human(5), {&m_card}, {"tryDestroy: alice, bob, quarry"}},
      {"ia draft", &m_bob, &m_ia[1], {&m_obelon}, {"tryDraft: bob, lighthouse"}},
      {"ia monument",
       &m_bob,
       &m_ia[2],
       {CardAction::BuildObelon, &m_card, &m_obelon},
       {"tryBuildObelon: bob, lighthouse, quarry"}},
      {"ia pick", &m_bob, &m_ia[5], {&m_progress}, {"tryPick: bob, masonry"}},
      {"ia next", &m_bob, &m_ia[0], {&m_bob}, {"tryChoose: bob, bob"}},
      {"ia discard", &m_bob, &m_ia[3], {&m_card}, {"tryFromDiscard: bob, quarry"}},
      {"ia destroy", &m_bob, &m_ia[4], {&m_card}, {"tryDestroy: bob, alice, quarry"}},
      {"auto draft", &m_bob, &Auto(1), {&m_obelon}, {"tryDraft: bob, lighthouse"}},
      {"auto build", &m_alice, &Auto(2), {CardAction::BuildCard, &m_card}, {"tryBuild: alice, quarry"}},
      {"auto pick", &m_alice, &Auto(5), {&m_progress}, {"tryPick: alice, masonry"}},
      {"auto next", &m_alice, &Auto(0), {&m_alice}, {"tryChoose: alice, alice"}},
      {"auto discard", &m_bob, &Auto(3), {&m_card}, {"tryFromDiscard: bob, quarry"}},
      {"auto destroy", &m_alice, &Auto(4), {&m_card}, {"tryDestroy: alice, bob, quarry"}},
      // A plain integer reads as the card action.
      {"integer action", &m_alice, &Auto(2), {int32_t{1}, &m_card}, {"trySell: alice, quarry"}},
      // Whichever player a move meant, it is the current player's.
      {"another player's move", &m_alice, &Auto(3), {&m_card, &m_bob}, {"tryFromDiscard: alice, quarry"}},
      // Unreadable elements are tried as none: the guards refuse them.
      {"sell without card", &m_alice, &Auto(2), {CardAction::Sell}, {"trySell: alice, none"}},
      {"monument without monument",
       &m_alice,
       &Human(1),
       {CardAction::BuildObelon, &m_cardView},
       {"tryBuildObelon: alice, none, quarry"}},
      {"element where a view belongs", &m_alice, &Human(1), {CardAction::Sell, &m_card}, {"trySell: alice, none"}},
      {"view where an element belongs", &m_alice, &Auto(2), {CardAction::Sell, &m_cardView}, {"trySell: alice, none"}},
      {"next player unreadable", &m_alice, &Auto(0), {}, {"tryChoose: alice, none"}},
      // Dropped moves.
      {"none action", &m_alice, &Human(1), {CardAction::None, &m_cardView}, {}},
      {"not an action", &m_alice, &Auto(2), {std::string("sell"), &m_card}, {}},
      {"empty play", &m_alice, &Auto(2), {}, {}},
      {"human draft without a view", &m_alice, &Human(0), {&m_obelon}, {}},
      {"empty draft", &m_alice, &Auto(1), {}, {}},
      {"pick without token", &m_alice, &Auto(5), {&m_card}, {}},
      {"human pick of an element", &m_alice, &Human(2), {&m_progress}, {}},
      {"empty discard", &m_alice, &Auto(3), {}, {}},
      {"empty destroy", &m_alice, &Auto(4), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_players.SetCurrentPlayer(c.current);
    m_log->m_lines.clear();
    c.event->Raise(c.args);
    EXPECT_EQ(m_log->m_lines, c.expected);
  }
  EXPECT_EQ(Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get(), nullptr);
}

// A brain's moves while the local human is to move are refused, and the UI-event queue still goes on to
// the next move queued behind them.
TEST_F(HumanOrderTest, RefusedComputerMovesAreAcknowledgedSoTheQueueGoesOn) {
  // The brain types are left as the fixture set them; the accepted pick at the end depends on
  // bob's being IA.
  MakeControllers(&m_aliceBrain, &m_bobBrain);
  m_players.SetCurrentPlayer(&m_alice);
  auto* queue = Zelmor::UIEventManager::Instance();
  // Paused, so that all four moves pile up before the first is handled. Otherwise each would be
  // dealt with as it is raised, and nothing would show whether a refused move lets the next one
  // through.
  queue->SetState(Zelmor::UIEventManager::ManagerState::Paused);
  m_ia[1].Raise({&m_obelon});
  m_ia[2].Raise({CardAction::Sell, &m_card});
  m_ia[4].Raise({});  // unreadable as well
  m_ia[5].Raise({&m_progress});
  EXPECT_EQ(queue->QueuedEvent().size(), 4u);
  // Running again drains the queue in one go. A refused move that was not acknowledged would stay
  // current and hold back those behind it.
  queue->SetState(Zelmor::UIEventManager::ManagerState::Running);
  EXPECT_TRUE(queue->QueuedEvent().empty());
  EXPECT_EQ(queue->CurrentEvent().Event.Get(), nullptr);
  EXPECT_TRUE(m_log->m_lines.empty());

  m_players.SetCurrentPlayer(&m_bob);
  // The pick refused a moment ago now passes, since the turn has moved to the computer's side.
  m_ia[5].Raise({&m_progress});
  EXPECT_EQ(m_log->m_lines, Lines{"tryPick: bob, masonry"});
  EXPECT_EQ(queue->CurrentEvent().Event.Get(), nullptr);
}

// The client-mode event switches human input off for good; the computer's and automatic moves still act.
TEST_F(HumanOrderTest, ClientModeDropsHumanMovesOnly) {
  m_bobBrain.BrainType = ControllerType::LocalHuman;
  BrainBase computer;
  computer.BrainType = ControllerType::IA;
  MakeControllers(&m_aliceBrain, &computer);
  m_players.SetCurrentPlayer(&m_alice);
  // Shows that human moves do pass before the switch, so the silence afterwards is due to client
  // mode.
  Human(1).Raise({CardAction::Sell, &m_cardView});
  EXPECT_EQ(m_log->m_lines, Lines{"trySell: alice, quarry"});

  // The string stands in for an arbitrary payload: the switch does not depend on what the event
  // carries.
  ClientMode().Raise({std::string("ignored")});
  EXPECT_TRUE(m_funnel->m_ignoreHumanInteraction);
  m_log->m_lines.clear();
  for (int i = 0; i < 6; ++i) Human(i).Raise({CardAction::Sell, &m_cardView});
  EXPECT_TRUE(m_log->m_lines.empty());
  Auto(2).Raise({CardAction::Sell, &m_card});
  m_players.SetCurrentPlayer(&m_bob);
  // The computer's move needs bob as current player, because its origin is accepted only when the
  // current side's brain is of type IA.
  m_ia[2].Raise({CardAction::BuildCard, &m_card});
  EXPECT_EQ(m_log->m_lines, (Lines{"trySell: alice, quarry", "tryBuild: bob, quarry"}));
}

// A view destroyed before its event is handled gives no element.
TEST_F(HumanOrderTest, ADestroyedViewGivesNoElement) {
  MakeControllers(&m_aliceBrain, &m_bobBrain);
  m_players.SetCurrentPlayer(&m_alice);
  Zelmor::Engine::SceneObject* board = Zelmor::Engine::SceneObject::Create("board");
  // The plain views of the fixture are not engine objects. This one is a component as well, so it
  // can be destroyed with its object while an argument list still refers to it.
  struct CardViewComponent : Zelmor::Engine::Component, ICardView {
    CardElement* m_shown = nullptr;
    CardElement* Card() const override { return m_shown; }
  };
  auto* view = board->AddComponent<CardViewComponent>();
  view->m_shown = &m_card;
  // The same list is raised before and after the destruction. The action stays readable, so the
  // second build is still tried, but with none in place of the card.
  const Zelmor::Args args{CardAction::BuildCard, view};
  Human(1).Raise(args);
  Zelmor::Engine::DestroyImmediate(board);
  Human(1).Raise(args);
  EXPECT_EQ(m_log->m_lines, (Lines{"tryBuild: alice, quarry", "tryBuild: alice, none"}));
}

// Disabled, the funnel hears nothing; enabled again, it hears each move once.
TEST_F(HumanOrderTest, DisablingUnsubscribesEveryChannel) {
  MakeControllers(&m_aliceBrain, &m_bobBrain);
  m_players.SetCurrentPlayer(&m_alice);
  m_funnel->SetEnabled(false);
  // A payload readable as a sale goes to every one of these channels, so a subscription left on a
  // card-play channel would leave a line in the log.
  for (Zelmor::Event& channel : m_channels) channel.Raise({CardAction::Sell, &m_card});
  for (Zelmor::UIEvent& channel : m_ia) {
    EXPECT_TRUE(channel.Listeners().empty());
  }
  EXPECT_TRUE(m_log->m_lines.empty());
  // A client-mode event that was still heard would have set this flag.
  EXPECT_FALSE(m_funnel->m_ignoreHumanInteraction);
  m_funnel->SetEnabled(true);
  // The log must hold exactly one line; a subscription made twice would give two.
  Auto(2).Raise({CardAction::Sell, &m_card});
  EXPECT_EQ(m_log->m_lines, Lines{"trySell: alice, quarry"});
}

}  // namespace
}  // namespace Tarvo
