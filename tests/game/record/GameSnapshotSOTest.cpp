// The starting position a snapshot deals must be one that could have been dealt: a whole, undamaged
// file can still name a card twice or leave an age without cards, and such a match would stall.
#include "game/record/GameSnapshotSO.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"

namespace Tarvo {
namespace {

class GameSnapshotSOTest : public ::testing::Test {
 protected:
  GameSnapshotSOTest() {
    for (int i = 0; i < 6; ++i) m_cards[i].SetName("cards/c" + std::to_string(i));
    for (int i = 0; i < 3; ++i) m_obelons[i].SetName("monuments/m" + std::to_string(i));
    for (int i = 0; i < 3; ++i) m_tokens[i].SetName("tokens/t" + std::to_string(i));
  }

  // A sound position: two cards per age, two monuments, one token on the board and two in the box.
  void Deal(GameSnapshotSO& o_snapshot) {
    o_snapshot.SetCards_AgeI({&m_cards[0], &m_cards[1]});
    o_snapshot.SetCards_AgeII({&m_cards[2], &m_cards[3]});
    o_snapshot.SetCards_AgeIII({&m_cards[4], &m_cards[5]});
    o_snapshot.SetObelons({&m_obelons[0], &m_obelons[1]});
    o_snapshot.SetProgress_Board({&m_tokens[0]});
    o_snapshot.SetProgress_Box({&m_tokens[1], &m_tokens[2]});
  }

  CardElement m_cards[6];
  ObelonElement m_obelons[3];
  ProgressElement m_tokens[3];
};

TEST_F(GameSnapshotSOTest, AStartingPositionThatCouldNotBeDealtIsNamed) {
  struct Case {
    std::string expected;  // empty: sound
    std::function<void(GameSnapshotSO&)> change;
  };
  const std::vector<Case> cases = {
      {"", [](GameSnapshotSO&) {}},
      {"the age II deck is empty", [](GameSnapshotSO& s) { s.SetCards_AgeII({}); }},
      {"the card cards/c1 is dealt twice (again in the age I deck)",
       [this](GameSnapshotSO& s) {
         s.SetCards_AgeI({&m_cards[0], &m_cards[1], &m_cards[1]});
       }},
      {"the card cards/c0 is dealt twice (again in the age III deck)",
       [this](GameSnapshotSO& s) {
         s.SetCards_AgeIII({&m_cards[4], &m_cards[0]});
       }},
      {"the monument monuments/m0 is dealt twice",
       [this](GameSnapshotSO& s) {
         s.SetObelons({&m_obelons[0], &m_obelons[1], &m_obelons[0]});
       }},
      {"the progress token tokens/t0 is dealt twice (again among the box tokens)",
       [this](GameSnapshotSO& s) {
         s.SetProgress_Box({&m_tokens[1], &m_tokens[0]});
       }},
      {"the progress token tokens/t0 is dealt twice (again among the board tokens)",
       [this](GameSnapshotSO& s) {
         s.SetProgress_Board({&m_tokens[0], &m_tokens[0]});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    GameSnapshotSO snapshot;
    Deal(snapshot);
    c.change(snapshot);
    EXPECT_EQ(snapshot.MakeUpProblem(), c.expected);
  }
}

}  // namespace
}  // namespace Tarvo
