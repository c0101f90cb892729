#include "common/ClassCast.h"

#include <gtest/gtest.h>

namespace {

struct Base {
  virtual ~Base() = default;
  int tag = 0;
};
struct Left : Base {
  int left = 1;
};
struct Right : Base {
  int right = 2;
};
// Two Base parts: which one a cast starts from decides the Left or Right it reaches.
struct Both : Left, Right {
  int both = 3;
};
struct Other : Base {};
// Two Middle parts: a cast down to Middle reaches the one above the Base it starts from.
struct Middle : Base {};
struct MiddleLeft : Middle {};
struct MiddleRight : Middle {};
struct TwoMiddles : MiddleLeft, MiddleRight {};
struct Mixin {
  virtual ~Mixin() = default;
};
struct WithMixin : Left, Mixin {};

TEST(ClassCastTest, AgreesWithDynamicCastWhateverWasCastBefore) {
  Both both;
  Base* viaLeft = static_cast<Left*>(&both);
  Base* viaRight = static_cast<Right*>(&both);
  Left left;
  Other other;
  WithMixin withMixin;
  Base* mixinBase = static_cast<Left*>(&withMixin);
  const Base* constLeft = &left;
  TwoMiddles twoMiddles;
  Base* middleLeft = static_cast<MiddleLeft*>(&twoMiddles);
  Base* middleRight = static_cast<MiddleRight*>(&twoMiddles);

  // Each case twice in a row and interleaved with the others: a remembered conversion must never answer
  // for another class or another base part of the same object.
  for (int round = 0; round < 3; ++round) {
    for (Base* object : {viaLeft, viaRight, static_cast<Base*>(&left), static_cast<Base*>(&other), mixinBase,
                         middleLeft, middleRight}) {
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(Zelmor::ClassCast<Left>(object), dynamic_cast<Left*>(object));
        EXPECT_EQ(Zelmor::ClassCast<Right>(object), dynamic_cast<Right*>(object));
        EXPECT_EQ(Zelmor::ClassCast<Both>(object), dynamic_cast<Both*>(object));
        EXPECT_EQ(Zelmor::ClassCast<Mixin>(object), dynamic_cast<Mixin*>(object));
        EXPECT_EQ(Zelmor::ClassCast<Other>(object), dynamic_cast<Other*>(object));
        EXPECT_EQ(Zelmor::ClassCast<Middle>(object), dynamic_cast<Middle*>(object));
      }
    }
    EXPECT_EQ(Zelmor::ClassCast<const Left>(constLeft), &left);
    EXPECT_EQ(Zelmor::ClassCast<const Right>(constLeft), nullptr);
  }
  EXPECT_EQ(Zelmor::ClassCast<Both>(viaRight), &both);
  EXPECT_EQ(Zelmor::ClassCast<Middle>(middleLeft), static_cast<Middle*>(static_cast<MiddleLeft*>(&twoMiddles)));
  EXPECT_EQ(Zelmor::ClassCast<Middle>(middleRight), static_cast<Middle*>(static_cast<MiddleRight*>(&twoMiddles)));
  EXPECT_EQ(Zelmor::ClassCast<Mixin>(mixinBase), static_cast<Mixin*>(&withMixin));
  EXPECT_EQ(Zelmor::ClassCast<Left>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
