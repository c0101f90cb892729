/*
 * Checks that a slot of the getter's event array can be read or written only at indexes from 0 to
 * the length minus one, and that a refused write does not grow the array.
 */
#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "ui/events/TarvoEventsGetter.h"

namespace Tarvo {
namespace {

TEST(TarvoEventsGetterTest, IndexesInsideTheArrayOnly) {
  Zelmor::Event first;
  Zelmor::Event second;
  TarvoEventsGetter getter;
  EXPECT_EQ(getter.GetEvent(0), nullptr) << "no array";
  EXPECT_FALSE(getter.SetEvent(0, &first));

  // The null in slot 1 shows that an empty slot reads as null too, yet can still be filled.
  getter.m_events = std::vector<Zelmor::Event*>{&first, nullptr};
  EXPECT_EQ(getter.GetEvent(0), &first);
  EXPECT_EQ(getter.GetEvent(1), nullptr);
  EXPECT_EQ(getter.GetEvent(2), nullptr);
  EXPECT_EQ(getter.GetEvent(-1), nullptr);
  EXPECT_TRUE(getter.SetEvent(1, &second));
  EXPECT_EQ(getter.GetEvent(1), &second);
  EXPECT_FALSE(getter.SetEvent(2, &first)) << "an index equal to the length";
  EXPECT_FALSE(getter.SetEvent(-1, &first));
  EXPECT_EQ(getter.m_events->size(), 2u);
}

}  // namespace
}  // namespace Tarvo
