/*
 * Drives the scoring brain directly, with no funnel behind it, and checks which event each
 * decision raises and with which arguments. The fixture seats the brain on side A and wires the
 * controller's tries to local actions that one recorder listens to, while ScriptedScores fixes the
 * totals the brain compares. A test scripts the scores, calls a decision and reads the recorded
 * calls. When the brain has UI events set, the same decisions must come out there instead of as
 * tries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AiFixture.h"
#include "ScriptedScores.h"
#include "game/flow/status/PlayerAction.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/ObelonElement.h"
#include "match/ai/BrainIA.h"
#include "match/control/PlayerController.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {
namespace {

using Action = IADecision::ActionType;
using CardAction = HumanOrder::CardAction;

// A scoring brain seated on side A of AiWorld with real controllers, its layout on the board.
struct BrainIATest : ::testing::Test {
  Testing::AiWorld world;
  Testing::ScriptedScores scripts;
  BoardCardsContainer boardCards;
  PlayerController mine, other;
  PlayerAction sell, build, buildObelon, destroy, pick, nextPlayer, discard;
  Testing::Recorder recorder;
  // A reference into world, as the order below holds pointers to its layout cards. Members are
  // initialised in the order declared, so both have to stay after world.
  BrainIA& brain = world.brain;
  std::vector<CardElement*> order{world.layoutCards[0], world.layoutCards[1]};

  BrainIATest() {
    boardCards.m_currentCardsPyramid = world.layout.get();
    world.accessors.m_boardsCards = &boardCards;
    mine.SetPlayer(&world.a.player);
    other.SetPlayer(&world.b.player);
    mine.SetOpponentCtrl(&other);
    other.SetOpponentCtrl(&mine);
    mine.SetBrain(&brain);
    mine.m_tryToSellCard = &sell;
    mine.m_tryToBuildCard = &build;
    mine.m_tryToBuildObelon = &buildObelon;
    mine.m_tryToDestroy = &destroy;
    mine.m_tryToPickProgress = &pick;
    mine.m_tryToChooseNextPlayer = &nextPlayer;
    mine.m_tryToBuildFromDiscard = &discard;
    for (PlayerAction* action : {&sell, &build, &buildObelon, &destroy, &pick, &nextPlayer, &discard}) {
      recorder.Listen(*action);
    }
    world.a.player.AddGold(5 - world.a.player.Gold());
  }
  // Checks that a single event was raised and hands it back. The recorder adds up calls until it
  // is cleared, so after a second play a test has to call Clear() before using this again.
  const Testing::Recorder::Call& OnlyCall() const {
    EXPECT_EQ(recorder.calls.size(), 1u);
    return recorder.calls.back();
  }
};

TEST_F(BrainIATest, EachEvaluatorMoveMapsToItsFunnelAction) {
  const struct {
    Action action;
    CardAction expected;
  } rows[] = {{Action::Sell, CardAction::Sell},
              {Action::BuildObelon, CardAction::BuildObelon},
              {Action::BuildCard, CardAction::BuildCard}};
  for (const auto& row : rows) {
    EXPECT_EQ(ToCardAction(row.action), row.expected) << static_cast<int>(row.action);
    // The funnel reads the argument as its own action, which the evaluator's value is not.
    const Zelmor::Arg argument(ToCardAction(row.action));
    CardAction read = CardAction::None;
    EXPECT_TRUE(argument.TryGet(read));
    EXPECT_EQ(read, row.expected);
    EXPECT_FALSE(argument.Is<Action>());
  }
}

TEST_F(BrainIATest, ReplayMonumentBuildsInARowAreCountedAndAnyOtherPlayResetsTheCount) {
  ObelonElement* harbour = world.MakeObelon("Harbour");
  world.a.player.AddObelon(harbour);
  scripts.Mine(harbour, {.total = 20.0f, .replay = true, .cardToUse = order[0]});
  brain.PlayCard(&mine, order);
  ASSERT_EQ(OnlyCall().event, &buildObelon);
  EXPECT_EQ(Testing::ArgAs<ObelonElement*>(recorder.calls[0].args, 1), harbour);
  EXPECT_EQ(Testing::ArgAs<CardElement*>(recorder.calls[0].args, 2), order[0]);
  // The recorder only notes the build and nothing carries it out, so the monument is still open
  // and the next call picks it again: the count goes from 1 to 2.
  EXPECT_EQ(brain.LastReplayActionsCount, 1);
  brain.PlayCard(&mine, order);
  EXPECT_EQ(brain.LastReplayActionsCount, 2);

  // No candidates: no decision, the count stays.
  std::vector<CardElement*> none;
  brain.PlayCard(&mine, none);
  EXPECT_EQ(brain.LastReplayActionsCount, 2);

  // Nothing worth a sale: the brain sells and the count falls back.
  scripts.Clear();
  // The monument is now worth -20 to side A and order[1] is worth 4 to the opponent, so the brain
  // sells order[1], the card that would serve the other side.
  scripts.Mine(harbour, {.total = -20.0f});
  scripts.Theirs(order[1], {.total = 4.0f});
  recorder.Clear();
  brain.PlayCard(&mine, order);
  ASSERT_EQ(OnlyCall().event, &sell);
  EXPECT_EQ(Testing::ArgAs<CardElement*>(recorder.calls[0].args, 1), order[1]);
  EXPECT_EQ(brain.LastReplayActionsCount, 0);
}

TEST_F(BrainIATest, WithUIEventsSetTheMovesAreAnnouncedInsteadOfTried) {
  Zelmor::UIEvent playEvent, destroyEvent, nextPlayerEvent;
  brain.m_iaPlayCardEvent = &playEvent;
  brain.m_iaDestroyCardEvent = &destroyEvent;
  brain.m_iaChooseNextPlayerEvent = &nextPlayerEvent;
  Testing::Recorder announced;
  announced.Listen(playEvent);
  announced.Listen(destroyEvent);
  announced.Listen(nextPlayerEvent);

  scripts.Mine(order[1], {.total = 9.0f});
  brain.PlayCard(&mine, order);
  ObelonElement* harbour = world.MakeObelon("Harbour");
  world.a.player.AddObelon(harbour);
  scripts.Mine(harbour, {.total = 30.0f, .cardToUse = order[0]});
  brain.PlayCard(&mine, order);
  brain.ChooseNextPlayer(&mine);
  // One UI event plays at a time: each is let go once its listener acknowledges it.
  for (std::size_t i = 0; i < announced.calls.size(); ++i) {
    // An acknowledgement can let the next queued event play, which appends a call to the list
    // being walked. The loop therefore reads the size again on each pass and casts the recorded
    // event back to acknowledge it.
    static_cast<Zelmor::UIEvent*>(announced.calls[i].event)->Ack(&announced);
  }
  EXPECT_TRUE(recorder.calls.empty()) << "no try runs while the brain announces its moves";
  ASSERT_EQ(announced.calls.size(), 3u);
  EXPECT_EQ(announced.calls[0].event, &playEvent);
  EXPECT_EQ(Testing::ArgAs<CardAction>(announced.calls[0].args, 0), CardAction::BuildCard);
  EXPECT_EQ(Testing::ArgAs<CardElement*>(announced.calls[0].args, 1), order[1]);
  EXPECT_EQ(Testing::ArgAs<CardAction>(announced.calls[1].args, 0), CardAction::BuildObelon);
  // The announcement carries the card at 1 and the monument at 2, the reverse of the build try,
  // which has the monument at 1 and the card at 2.
  EXPECT_EQ(Testing::ArgAs<CardElement*>(announced.calls[1].args, 1), order[0]);
  EXPECT_EQ(Testing::ArgAs<ObelonElement*>(announced.calls[1].args, 2), harbour);
  EXPECT_EQ(announced.calls[2].event, &nextPlayerEvent);
}

TEST_F(BrainIATest, ADestructionWithNoSingleResourceCardStillDestroysACandidate) {
  // Blue cards produce nothing: the evaluator finds no card to destroy.
  std::vector<CardElement*> candidates{world.MakeCard("hall", &world.blue), world.MakeCard("forum", &world.blue)};
  brain.DestroyCard(&mine, candidates);
  ASSERT_EQ(OnlyCall().event, &destroy);
  // The card to destroy lies with the opponent, so the player argument names side B although the
  // brain decides for side A.
  EXPECT_EQ(Testing::ArgAs<PlayerSO*>(recorder.calls[0].args, 1), &world.b.player);
  const auto* destroyed = Testing::ArgAs<CardElement*>(recorder.calls[0].args, 2);
  EXPECT_TRUE(destroyed == candidates[0] || destroyed == candidates[1]);
}

TEST_F(BrainIATest, ABrainNamingNoAccessorsReadsTheMatchScenes) {
  // Nothing here links this brain to world.accessors, so finding them shows a lookup outside the
  // brain. A registry set on the brain itself then takes precedence.
  BrainIA preset;
  EXPECT_EQ(preset.GameAccessors(), &world.accessors);
  GameAccessors own;
  preset.m_gameAccessors = &own;
  EXPECT_EQ(preset.GameAccessors(), &own);
}

TEST_F(BrainIATest, DecisionsWithoutCandidatesAnswerNothing) {
  std::vector<CardElement*> cards;
  std::vector<ObelonElement*> obelons;
  std::vector<ProgressElement*> tokens;
  brain.DraftObelon(&mine, obelons);
  brain.PlayCard(&mine, cards);
  brain.BuildCardFromDiscard(&mine, cards);
  brain.DestroyCard(&mine, cards);
  brain.PickProgress(&mine, tokens);
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace Tarvo
