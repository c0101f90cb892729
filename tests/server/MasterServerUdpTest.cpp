#include <gtest/gtest.h>

#include <string>

#include "common/logging/FileLogger.h"
#include "networking/RelayExtension.h"
#include "platform/engine/SceneManager.h"
#include "server/MasterServer.h"
#include "server/roles/RelayServerRole.h"
#include "server/support/ScriptedClient.h"
#include "server/support/ServerTestEngine.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Server;
using namespace ZlmTest;
using namespace std::chrono_literals;

namespace {

// The relay scene in this process, on real sockets, with every line of the host's logger kept.
class MasterServerUdpTest : public ::testing::Test {
 protected:
  static ServerTestEngine::Options Options() {
    ServerTestEngine::Options options;
    options.config = QuietServerSection() + "\n" + SettingsSection();
    options.scenes = {Engine::SceneSource::File("Relay", std::string(ZLM_TEST_DATA_DIR) + "/server/relay_scene.json")};
    return options;
  }
  void SetUp() override {
    log.Attach(*Engine::SceneManager::FindObjectOfType<FileLogger>());
    host = Engine::SceneManager::FindObjectOfType<MasterServer>();
    relay = Engine::SceneManager::FindObjectOfType<RelayServerRole>();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(relay, nullptr);
    ASSERT_TRUE(engine.PumpUntil([&] { return host->IsRunning(); }));
  }
  // Connects a client and gives the server's peer for it.
  PeerPtr Connect(ScriptedClient& p_client) {
    const std::size_t before = host->Peers()->size();
    EXPECT_TRUE(p_client.Connect("127.0.0.1", static_cast<std::uint16_t>(host->Port())));
    EXPECT_TRUE(engine.PumpUntil([&] { return host->Peers()->size() > before; }));
    return host->Peers()->empty() ? nullptr : host->Peers()->back();
  }

  LogCapture log;
  ServerTestEngine engine{Options()};
  MasterServer* host = nullptr;
  RelayServerRole* relay = nullptr;
};

TEST_F(MasterServerUdpTest, APairedPeersCode108ReachesItsPartnerByteForByteAndItsPingIsAnsweredByTheHost) {
  ScriptedClient a(engine), b(engine), c(engine);
  const PeerPtr atA = Connect(a);
  const PeerPtr atB = Connect(b);
  Connect(c);
  relay->CreateRelay(atA, atB);

  const Bytes payload = {0x00, 0x01, 0xfe, 0xff, 0x80, 0x7f, 0x00};
  a.Send(108, payload);
  const IncommingMessagePtr relayed = b.WaitForReceived(108);
  ASSERT_NE(relayed, nullptr);
  EXPECT_EQ(relayed->Data(), std::optional<Bytes>(payload));

  const ScriptedClient::Answer ping = a.Request(48);
  EXPECT_EQ(ping.status, ResponseStatus::Success);
  engine.PumpFor(100ms);
  EXPECT_EQ(b.Received().size(), 1u);
  EXPECT_TRUE(c.Received().empty());

  // An unpaired peer's unknown request gets no answer at all.
  const ScriptedClient::Answer unanswered = c.Request(108, std::nullopt, 1000ms);
  EXPECT_FALSE(unanswered.arrived);
  EXPECT_EQ(unanswered.error, NetworkError::Timeout);
}

TEST_F(MasterServerUdpTest, TheSessionKeyIsSixtyFourCharactersAndNoLogLineHoldsIt) {
  ScriptedClient client(engine);
  Connect(client);
  ASSERT_TRUE(client.Secure());
  const std::string key = client.SessionKey();
  EXPECT_EQ(key.size(), MasterServer::AesKeyLength);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(client.Request(48).status, ResponseStatus::Success);
  // Every line, Trace included, was kept.
  EXPECT_TRUE(log.Contains("Nouvelle clef de session générée pour "));
  EXPECT_TRUE(log.Contains("Generation d'une nouvelle clef RSA public :\n"));
  EXPECT_FALSE(log.Contains(key));
}

}  // namespace
