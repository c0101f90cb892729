#include "networking/RelayExtension.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/networking/InMemoryPeer.h"

using namespace Zelmor::Networking;
using Zelmor::Testing::InMemoryPeer;
using Zelmor::Testing::InMemoryPeerPair;

TEST(RelayExtensionTest, PairsTwoPeersWithoutKeepingEitherAlive) {
  auto pair = std::make_unique<InMemoryPeerPair>();
  PeerPtr host = pair->Server();
  std::weak_ptr<IPeer> guest = pair->Client();

  host->AddExtension(std::make_shared<RelayExtension>(pair->Client()));
  pair->Client()->AddExtension(std::make_shared<RelayExtension>(host));
  EXPECT_EQ(host->GetExtension<RelayExtension>()->Partner(), guest.lock());
  EXPECT_EQ(guest.lock()->GetExtension<RelayExtension>()->Partner(), host);

  // The partner can be replaced, and a partner that is gone reads as none.
  auto other = std::make_shared<InMemoryPeer>("127.0.0.1", 9);
  host->GetExtension<RelayExtension>()->SetPartner(other);
  EXPECT_EQ(host->GetExtension<RelayExtension>()->Partner(), other);
  other.reset();
  EXPECT_EQ(host->GetExtension<RelayExtension>()->Partner(), nullptr);

  // Two peers naming each other do not form a cycle.
  host->GetExtension<RelayExtension>()->SetPartner(guest.lock());
  host.reset();
  pair.reset();
  EXPECT_TRUE(guest.expired());
}
