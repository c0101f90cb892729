/*
 * Checks how board input becomes a human move: a card view dropped on the build zone turns into a
 * build, a click on a monument into a draft. Both components raise the fixture's human events, and
 * the moves that reach the current controller are read back from m_log. The drop and panel events
 * are queued UI events, so the tests also check that the queue is free again after each one, even
 * when no move follows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FunnelFixture.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "match/control/BuildCardZoneAction.h"
#include "match/control/ObelonInteraction.h"
#include "match/control/views/BoardViews.h"

namespace Tarvo {
namespace {

using Lines = std::vector<std::string>;

// It is an engine object so that m_dropZone can point to it, and an IDropZone so that the action
// can switch it.
class DropZoneStandIn : public Zelmor::Engine::Object, public IDropZone {
 public:
  bool DropEnabled() const override { return m_enabled; }
  void SetDropEnabled(bool p_enabled) override { m_enabled = p_enabled; }
  bool m_enabled = true;
};

// Listed as the first base of the fixture, so it is built before FunnelFixture and destroyed after
// it, and the components' pointers stay valid throughout. The views come after the elements whose
// addresses they take.
struct ZoneAssets {
  Zelmor::UIEvent m_dropped;
  Zelmor::UIEvent m_panelOpen;
  Zelmor::UIEvent m_panelClose;
  DropZoneStandIn m_zone;
  CardElement m_card;
  ObelonElement m_obelon;
  PlainCardView m_cardView{&m_card};
  PlainObelonView m_obelonView{&m_obelon};
};

// The build zone and the monument click, wired into the funnel as on the board; the local human alice is
// to move.
class BuildCardZoneActionTest : public ZoneAssets, public FunnelFixture {
 protected:
  void SetUp() override {
    FunnelFixture::SetUp();
    m_card.SetName("quarry");
    m_obelon.SetName("lighthouse");
    m_zone.SetName("zone");
    MakeControllers(&m_aliceBrain, &m_bobBrain);
    m_players.SetCurrentPlayer(&m_alice);
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("board");
    object->SetActive(false);
    m_action = object->AddComponent<BuildCardZoneAction>();
    m_action->m_playersCtrl = &m_players;
    m_action->m_dropZone = &m_zone;
    m_action->m_cardDroppedEvent = &m_dropped;
    m_action->m_buildObelonPanelOpen = &m_panelOpen;
    m_action->m_buildObelonPanelClose = &m_panelClose;
    m_action->m_actionOnDropEvent = &Human(1);
    m_click = object->AddComponent<ObelonInteraction>();
    m_click->m_onClickObelonEvent = &Human(0);
    m_click->m_obelonView = &m_obelonView;
    object->SetActive(true);
  }

  // Idle means that no event is being handled and none is waiting. An event that its listener
  // failed to acknowledge would remain current and hold up those behind it.
  bool QueueIdle() const {
    return Zelmor::UIEventManager::Instance()->CurrentEvent().Event.Get() == nullptr &&
           Zelmor::UIEventManager::Instance()->QueuedEvent().empty();
  }

  BuildCardZoneAction* m_action = nullptr;
  ObelonInteraction* m_click = nullptr;
};

TEST_F(BuildCardZoneActionTest, ADroppedCardIsAHumanBuildAndEveryDropIsAcknowledged) {
  struct Case {
    const char* what;
    PlayerSO* affected;
    Zelmor::Args args;
    Lines expected;
  };
  // A null affected player accepts the drop for whoever is to move, while a set one must be the
  // current player. The argument has to be the card's view; the bare card or no argument gives no
  // move.
  const std::vector<Case> cases = {
      {"a card view", nullptr, {&m_cardView}, {"tryBuild: alice, quarry"}},
      {"on alice's zone", &m_alice, {&m_cardView}, {"tryBuild: alice, quarry"}},
      {"on bob's zone while alice is to move", &m_bob, {&m_cardView}, {}},
      {"a card, not its view", nullptr, {&m_card}, {}},
      {"nothing", nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_log->m_lines.clear();
    m_action->m_affectedPlayer = c.affected;
    m_dropped.Raise(c.args);
    EXPECT_EQ(m_log->m_lines, c.expected);
    EXPECT_TRUE(QueueIdle());
  }
}

TEST_F(BuildCardZoneActionTest, TheMonumentPanelSwitchesTheZoneOffAndOn) {
  m_panelOpen.Raise();
  EXPECT_FALSE(m_zone.DropEnabled());
  EXPECT_TRUE(QueueIdle());
  m_panelClose.Raise();
  EXPECT_TRUE(m_zone.DropEnabled());
  EXPECT_TRUE(QueueIdle());

  // Without a zone, or with an object that is none, the panel events are still acknowledged.
  Zelmor::Engine::Object notAZone;
  // This object is not an IDropZone, so there is nothing to switch.
  m_action->m_dropZone = &notAZone;
  m_panelOpen.Raise();
  m_action->m_dropZone = nullptr;
  m_panelClose.Raise();
  EXPECT_TRUE(QueueIdle());
}

TEST_F(BuildCardZoneActionTest, AClickOnAMonumentIsAHumanDraft) {
  m_click->OnClickAsButton();
  m_players.SetCurrentPlayer(&m_bob);  // the computer is to move: the local click is dropped
  m_click->OnClickAsButton();
  // Two clicks but one line: the log holds only the draft made while alice was to move.
  EXPECT_EQ(m_log->m_lines, Lines{"tryDraft: alice, lighthouse"});
}

}  // namespace
}  // namespace Tarvo
