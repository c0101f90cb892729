#include <gtest/gtest.h>

#include <memory>

#include "networking/Message.h"
#include "networking/RelayExtension.h"
#include "server/roles/RelayServerRole.h"
#include "server/support/ServerTestEngine.h"
#include "support/networking/PeerRecorder.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Server;
using namespace ZlmTest;

namespace {

class RelayServerRoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.WriteConfig(QuietServerSection());
    Engine::SceneObject* root = Engine::SceneObject::Create("Server");
    host = AddHost(*root, log);
    relay = AddChildComponent<RelayServerRole>(*root, "relay");
    engine.Harness().Step();
    ASSERT_TRUE(host->IsRunning());
    for (auto* pair : {&a, &b, &c}) *pair = host->MemorySocket()->Connect();
  }
  void PumpAll() {
    for (int round = 0; round < 3; ++round)
      for (const auto& pair : {a, b, c}) pair->PumpAll();
  }

  LogCapture log;  // outlives the engine, whose loggers write to it
  ServerTestEngine engine;
  InMemoryHost<MasterServer>* host = nullptr;
  RelayServerRole* relay = nullptr;
  std::shared_ptr<Testing::InMemoryPeerPair> a, b, c;
};

TEST_F(RelayServerRoleTest, APairedPeersUnhandledCodeReachesItsPartnerByteForByteAndItsPingStaysWithTheHost) {
  relay->CreateRelay(a->Server(), b->Server());
  Testing::PeerRecorder atB(*b->Client());
  Testing::PeerRecorder atC(*c->Client());
  const Bytes payload = {0x00, 0xff, 0x10, 0x80, 0x7f};

  auto status = std::make_shared<ResponseStatus>(ResponseStatus::Default);
  a->Client()->SendMessage(Message::Create(108, payload), DeliveryType::Reliable, {});
  a->Client()->SendMessage(
      Message::Create(48),
      [status](ResponseStatus p_status, const IncommingMessagePtr&, NetworkError) { *status = p_status; }, 3,
      DeliveryType::Reliable);
  PumpAll();

  const auto received = atB.Messages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->MsgCode(), 108);
  EXPECT_EQ(received[0]->Data(), std::optional<Bytes>(payload));
  EXPECT_FALSE(received[0]->IsExpectingResponse());
  EXPECT_EQ(*status, ResponseStatus::Success);
  EXPECT_TRUE(atC.Messages().empty());

  // Both ways.
  b->Client()->SendMessage(Message::Create(109, Bytes{1, 2, 3}), DeliveryType::Reliable, {});
  Testing::PeerRecorder atA(*a->Client());
  PumpAll();
  ASSERT_EQ(atA.Messages().size(), 1u);
  EXPECT_EQ(atA.Messages()[0]->Data(), std::optional<Bytes>(Bytes{1, 2, 3}));
}

TEST_F(RelayServerRoleTest, CreateRelayLeavesAPairedPeerAsItIs) {
  relay->CreateRelay(a->Server(), b->Server());
  relay->CreateRelay(a->Server(), c->Server());
  relay->CreateRelay(c->Server(), b->Server());
  EXPECT_EQ(a->Server()->GetExtension<RelayExtension>()->Partner(), b->Server());
  EXPECT_EQ(b->Server()->GetExtension<RelayExtension>()->Partner(), a->Server());
  EXPECT_FALSE(c->Server()->HasExtension<RelayExtension>());
}

TEST_F(RelayServerRoleTest, AnUnpairedPeersUnknownRequestIsDroppedWithoutAnAnswer) {
  auto answered = std::make_shared<bool>(false);
  c->Client()->SendMessage(
      Message::Create(777),
      [answered](ResponseStatus, const IncommingMessagePtr&, NetworkError p_error) {
        *answered = p_error == NetworkError::NoError;
      },
      3, DeliveryType::Reliable);
  PumpAll();
  EXPECT_FALSE(*answered);
  EXPECT_FALSE(log.Contains("Message non géré"));
}

TEST_F(RelayServerRoleTest, APairDoesNotKeepItsPeersAlive) {
  std::weak_ptr<IPeer> left;
  {
    auto first = std::make_shared<Testing::InMemoryPeerPair>();
    auto second = std::make_shared<Testing::InMemoryPeerPair>();
    relay->CreateRelay(first->Server(), second->Server());
    left = first->Server();
  }
  EXPECT_TRUE(left.expired());
}

}  // namespace
