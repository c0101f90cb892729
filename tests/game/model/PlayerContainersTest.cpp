/*
 * Checks when a player's containers raise their events and when they hand out or take back what an
 * element brings. The tests add to and remove from a container while an event recorder keeps the
 * text of the raises, and in places a probe reads the game state in the middle of one. The order
 * is what matters: a built card's event comes before its gains on adding and before their loss on
 * removal, while a monument already has its owner at both events. A recorded line reads container,
 * element, owner, leaving out an element or owner that is absent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/EventRecorder.h"
#include "game/model/RulesFixture.h"

namespace Tarvo {
namespace {

using Testing::RulesWorld;
using Testing::Side;

// What the listener of a container event saw of the player at the time of the raise.
struct Seen {
  std::vector<std::string> lines;
};

class PlayerContainersTest : public ::testing::Test {
 protected:
  void SetUp() override { m_world.InitPlayers(); }

  // googletest builds a new fixture object for each test, so names, owners and event pointers set
  // on this world do not carry over to the next test.
  RulesWorld m_world;
  TestSupport::EventRecorder m_recorder;
};

// Snapshot of a player taken inside a raise.
class StateProbe : public Zelmor::Engine::Object {
 public:
  StateProbe(PlayerSO& p_player, ResourceElement& p_resource, ChainLinkElement& p_link)
      : m_player(p_player), m_resource(p_resource), m_link(p_link) {}
  void Listen(Zelmor::Event& p_event) { p_event.Register(this, Zelmor::OnRaiseDelegate(this, &StateProbe::OnRaise)); }
  // Runs inside the raise, so the text shows what the player holds between the container's own
  // change and the container's next step. Reading after Add or Remove returns could not tell the
  // two orders apart.
  void OnRaise(Zelmor::Event&, const Zelmor::Args&) {
    seen.push_back("wood=" + std::to_string(m_player.GetResourceCount(&m_resource)) +
                   " link=" + (m_player.HasChainLink(&m_link) ? "yes" : "no"));
  }
  std::vector<std::string> seen;

 private:
  PlayerSO& m_player;
  ResourceElement& m_resource;
  ChainLinkElement& m_link;
};

TEST_F(PlayerContainersTest, BuiltCardsGiveTheirLinkAndPowersAfterTheEventAndTakeThemBackAfterIt) {
  Side& a = m_world.a;
  Power* wood = m_world.MakePower(&m_world.get, &m_world.self, &m_world.wood, 1);
  CardElement* card = m_world.MakeCard("sawmill", &m_world.brown, {}, 0, {wood}, &m_world.moon);
  m_recorder.Listen(a.cardsAdded);
  m_recorder.Listen(a.cardsRemoved);
  m_recorder.Listen(a.cardsCleared);
  StateProbe probe(a.player, m_world.wood, m_world.moon);
  probe.Listen(a.cardsAdded);
  probe.Listen(a.cardsRemoved);

  a.cards.Add(card, false);
  EXPECT_EQ(a.player.GetResourceCount(&m_world.wood), 1);
  EXPECT_TRUE(a.player.HasChainLink(&m_world.moon));
  a.cards.Remove(card, false);
  EXPECT_EQ(a.player.GetResourceCount(&m_world.wood), 0);
  EXPECT_FALSE(a.player.HasChainLink(&m_world.moon));
  // The card is already gone here: clearing an empty container still raises, and the line names no
  // element.
  a.cards.Clear();

  // At the add the wood and the link are not there yet, at the remove both are still held. Running
  // the powers before the add event would turn the first entry into "wood=1 link=yes".
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"wood=0 link=no", "wood=1 link=yes"}));
  EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"[PlayerACards,sawmill,PlayerA]",
                                                          "[PlayerACards,sawmill,PlayerA]", "[PlayerACards,PlayerA]"}));
}

// The powers need a player to act on, so a container with no owner only raises its event, and the
// line ends after the element.
TEST_F(PlayerContainersTest, WithoutOwnerTheCardsContainerRunsNoPowers) {
  PlayerCardsContainer loose;
  loose.SetName("loose");
  Zelmor::Event added;
  loose.m_eventOnAdd = &added;
  m_recorder.Listen(added);
  Power* wood = m_world.MakePower(&m_world.get, &m_world.self, &m_world.wood, 1);
  CardElement* card = m_world.MakeCard("sawmill", &m_world.brown, {}, 0, {wood}, &m_world.moon);
  loose.Add(card, false);
  EXPECT_EQ(m_world.a.player.GetResourceCount(&m_world.wood), 0);
  EXPECT_EQ(m_recorder.Lines(), std::vector<std::string>{"[loose,sawmill]"});

  // With an owner set, the only thing lacking for a recorded removal is the event itself. The
  // count stays at the one line from the add, and Remove must cope with the null event pointer.
  loose.SetOwner(&m_world.b.player);
  loose.Remove(card, false);
  EXPECT_EQ(m_recorder.Lines().size(), 1u) << "no remove event asset";
}

TEST_F(PlayerContainersTest, TokensRunTheirPowersAndAreNotUndone) {
  Side& a = m_world.a;
  Zelmor::Event added;
  Zelmor::Event removed;
  a.progress.SetName("PlayerAProgress");
  a.progress.m_eventOnAdd = &added;
  a.progress.m_eventOnRemove = &removed;
  m_recorder.Listen(added);
  m_recorder.Listen(removed);
  Power* woodPower = m_world.MakePower(&m_world.get, &m_world.self, &m_world.wood, 2);
  ProgressElement* token = m_world.MakeProgress("agriculture", {woodPower});
  a.progress.Add(token, false);
  EXPECT_EQ(a.player.GetResourceCount(&m_world.wood), 2);
  a.progress.Remove(token, false);
  // Unlike a built card, a removed token leaves its gain behind: the 2 wood stay, though the
  // remove event is raised as usual.
  EXPECT_EQ(a.player.GetResourceCount(&m_world.wood), 2);
  EXPECT_EQ(m_recorder.Lines(), (std::vector<std::string>{"[PlayerAProgress,agriculture,PlayerA]",
                                                          "[PlayerAProgress,agriculture,PlayerA]"}));
}

TEST_F(PlayerContainersTest, MonumentsCarryTheOwnerToTheirTuckedCardContainer) {
  Side& a = m_world.a;
  ObelonElement* monument = m_world.MakeObelon("lighthouse");
  ASSERT_NE(monument->Cards(), nullptr);
  Zelmor::Event added;
  Zelmor::Event removed;
  a.obelons.SetName("PlayerAMonuments");
  a.obelons.m_eventOnAdd = &added;
  a.obelons.m_eventOnRemove = &removed;

  // The owner is handed over before the add event and taken back after the remove event.
  class OwnerProbe : public Zelmor::Engine::Object {
   public:
    explicit OwnerProbe(ObelonElement& p_monument) : m_monument(p_monument) {}
    void OnRaise(Zelmor::Event&, const Zelmor::Args&) {
      // The owner is read from the tucked card container and not from the monument container,
      // because handing it on is the step under test.
      PlayerSO* owner = m_monument.Cards()->Owner();
      seen.push_back(owner != nullptr ? owner->Name() : "null");
    }
    std::vector<std::string> seen;

   private:
    ObelonElement& m_monument;
  } probe(*monument);
  added.Register(&probe, Zelmor::OnRaiseDelegate(&probe, &OwnerProbe::OnRaise));
  removed.Register(&probe, Zelmor::OnRaiseDelegate(&probe, &OwnerProbe::OnRaise));
  // The recorder hears only the add, hence one line below, while the probe hears both events and
  // keeps two entries.
  m_recorder.Listen(added);

  a.obelons.Add(monument, false);
  EXPECT_EQ(monument->Cards()->Owner(), &a.player);
  a.obelons.Remove(monument, false);
  EXPECT_EQ(monument->Cards()->Owner(), nullptr);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"PlayerA", "PlayerA"}));
  EXPECT_EQ(m_recorder.Lines(), std::vector<std::string>{"[PlayerAMonuments,lighthouse,PlayerA]"});
}

TEST_F(PlayerContainersTest, AnOwnedCountedContainerAndAnOwnedSharedOneRaiseTheOwner) {
  Side& a = m_world.a;
  Zelmor::Event added;
  // Both containers share this one event, so the recorder shows their raises in a single sequence,
  // and the third entry tells whose container it was.
  a.resources.m_eventOnAdd = &added;
  m_recorder.Listen(added);
  a.resources.Add(&m_world.clay, true);

  CardsContainer shared;
  shared.SetName("shared");
  shared.m_eventOnAdd = &added;
  shared.SetOwner(&m_world.b.player);
  CardElement* card = m_world.MakeCard("altar", &m_world.blue);
  shared.Add(card, false);
  EXPECT_EQ(m_recorder.Lines(),
            (std::vector<std::string>{"[PlayerAResources,Clay,PlayerA]", "[shared,altar,PlayerB]"}));
}

}  // namespace
}  // namespace Tarvo
