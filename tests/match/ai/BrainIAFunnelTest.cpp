#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/CardElement.h"
#include "match/ai/BrainIA.h"
#include "match/control/FunnelFixture.h"

namespace Tarvo {
namespace {

using Lines = std::vector<std::string>;

// The scoring brain of the opponent side ("bob") announcing its moves through the funnel's IA events.
class BrainIAFunnelTest : public FunnelFixture {
 protected:
  void SetUp() override {
    FunnelFixture::SetUp();
    m_brain.BrainType = ControllerType::IA;
    m_brain.m_iaPlayCardEvent = &m_ia[2];
    m_brain.m_iaChooseNextPlayerEvent = &m_ia[0];
    MakeControllers(&m_aliceBrain, &m_brain);
    m_players.SetCurrentPlayer(&m_bob);
    m_bobCtrl = dynamic_cast<PlayerController*>(m_players.OpposantCtrl());
    m_card.SetName("quarry");
    // An animation that holds the UI-event queue until it is acknowledged.
    m_animation.SetName("animation");
    m_animation.Register(&m_animationListener, Zelmor::OnRaiseDelegate(&m_animationListener, &Listener::Handle));
  }

  struct Listener : Zelmor::Engine::Object {
    void Handle(Zelmor::Event&, const Zelmor::Args&) {}
  };

  BrainIA m_brain;
  PlayerController* m_bobCtrl = nullptr;
  CardElement m_card;
  Zelmor::UIEvent m_animation;
  Listener m_animationListener;
};

TEST_F(BrainIAFunnelTest, AnAnnouncedMoveWaitsBehindTheAnimationsThenReachesTheTry) {
  ASSERT_NE(m_bobCtrl, nullptr);
  m_animation.Raise();
  // Nothing can be paid: the brain sells, which the funnel must read as a sale and not as no move.
  std::vector<CardElement*> order{&m_card};
  m_brain.PlayCard(m_bobCtrl, order);
  m_brain.ChooseNextPlayer(m_bobCtrl);
  EXPECT_EQ(m_log->m_lines, Lines{}) << "the moves wait for the animation";

  m_animation.Ack(&m_animationListener);
  ASSERT_EQ(m_log->m_lines.size(), 2u);
  EXPECT_EQ(m_log->m_lines[0].rfind("trySell: bob", 0), 0u) << m_log->m_lines[0];
  EXPECT_EQ(m_log->m_lines[1], "tryChoose: bob, alice") << "with no move for either side the other starts";
}

TEST_F(BrainIAFunnelTest, WithoutUIEventsTheBrainTriesAtOnce) {
  ASSERT_NE(m_bobCtrl, nullptr);
  m_brain.m_iaPlayCardEvent = nullptr;
  m_brain.m_iaChooseNextPlayerEvent = nullptr;
  m_animation.Raise();
  m_brain.ChooseNextPlayer(m_bobCtrl);
  EXPECT_EQ(m_log->m_lines, Lines{"tryChoose: bob, alice"});
}

}  // namespace
}  // namespace Tarvo
