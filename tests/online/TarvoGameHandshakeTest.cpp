// Two real in-match modules, host and guest, on one engine: the whole handshake over their joined
// game links, twice in the same processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "online/InMemoryMatchModule.h"
#include "support/TempFolder.h"

namespace Tarvo {
namespace {

class TarvoGameHandshakeTest : public ::testing::Test {
 protected:
  ZlmTest::TempFolder m_folder{"zlm_handshake_"};
};

std::string Swapped(std::string p_digest) {
  for (auto [from, to] : {std::pair{"first:player", "first:opponent"}, std::pair{"first:opponent", "first:player"}})
    if (const auto at = p_digest.find(from); at != std::string::npos)
      return p_digest.replace(at, std::string(from).size(), to);
  return p_digest;
}

TEST_F(TarvoGameHandshakeTest, TheGuestsCopyEqualsTheHostsDealInTwoMatchesInARow) {
  Testing::LinkedDevices devices(m_folder);
  auto& host = *devices.host;
  auto& guest = *devices.guest;
  // Ready: the guest's 500 names the host's opponent; without an account it is "Guest".
  guest.model.accountElo.Value(1280);
  int clientReady = 0;
  struct Count {
    int* n;
    void On(Zelmor::Event&, const Zelmor::Args&) { ++*n; }
  } counter{&clientReady};
  host.onClientReady.Register(nullptr, {&counter, &Count::On});
  guest.sendClientReady.Raise();
  for (int i = 0; i < 5; ++i) devices.Step();
  EXPECT_EQ(clientReady, 1);
  EXPECT_EQ(host.model.opponent.Pseudo(), "Guest");
  EXPECT_EQ(host.model.opponentElo.Value(), 1280);
  host.onClientReady.Unregister(nullptr, {&counter, &Count::On});

  for (const bool hostStarts : {true, false}) {
    SCOPED_TRACE(hostStarts ? "the host starts" : "the guest starts");
    devices.Deal(hostStarts);
    ASSERT_TRUE(devices.Handshake());
    EXPECT_EQ(guest.game->AwaitedCount(), 0u);
    EXPECT_EQ(guest.model.ageI.Count(), 20);  // the card without an id is not copied
    EXPECT_EQ(guest.game->SynchronisedDigest(), Swapped(host.game->SynchronisedDigest()));
    EXPECT_NE(host.game->SynchronisedDigest().find(hostStarts ? "first:player" : "first:opponent"), std::string::npos);
  }
}

}  // namespace
}  // namespace Tarvo
