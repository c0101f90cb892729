#include <gtest/gtest.h>

#include <vector>

#include "ClientFixture.h"
#include "client/SarnicUserClientModule.h"
#include "client/dev/ClientBehaviourDebugger.h"
#include "client/dev/SarnicUserClientModuleDebugger.h"

namespace ZlmClientTest {
namespace {

class ClientPanelsTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    addModules = [this](Engine::SceneObject& p_object) {
      clientPanel = p_object.AddComponent<ClientBehaviourDebugger>();
      user = p_object.AddComponent<SarnicUserClientModule>();
      userPanel = p_object.AddComponent<SarnicUserClientModuleDebugger>();
    };
    StartClient();
  }
  void LogIn() {
    SarnicAccountInfoData account;
    static_cast<AccountInfoData&>(account) = Account("ann");
    auth->LogIn("ann@x.io", "pw", nullptr);
    Pump();
    LastRequest()->Respond(account.ToBytes(), ResultCallback(), ResponseStatus::Success);
    Pump();
    ASSERT_TRUE(auth->IsLoggedIn());
  }
  void Answer(std::optional<Bytes> p_body, ResponseStatus p_status) {
    ASSERT_NE(LastRequest(), nullptr);
    LastRequest()->Respond(std::move(p_body), ResultCallback(), p_status);
    Pump();
  }

  ClientBehaviourDebugger* clientPanel = nullptr;
  SarnicUserClientModule* user = nullptr;
  SarnicUserClientModuleDebugger* userPanel = nullptr;
};

TEST_F(ClientPanelsTest, TheStatusBoxFollowsTheMasterSocket) {
  EXPECT_EQ(clientPanel->m_client, host);
  auto box = clientPanel->InfoBoxUpdate();
  EXPECT_EQ(box.text, "Disconnected");
  EXPECT_EQ(box.colour, "#DD0000");
  clientPanel->Connect();
  Pump();
  box = clientPanel->InfoBoxUpdate();
  EXPECT_EQ(box.text, "Connected");
  EXPECT_EQ(box.colour, "#00DD00");
  socket->DropConnection(NetworkError::Timeout);
  EXPECT_EQ(clientPanel->InfoBoxUpdate().text, "Disconnected");
}

TEST_F(ClientPanelsTest, WithoutHostTheBoxIsRedAndTheButtonsDoNothing) {
  auto* lone = Engine::SceneObject::Create("Alone");
  auto* panel = lone->AddComponent<ClientBehaviourDebugger>();
  auto* userAlone = lone->AddComponent<SarnicUserClientModuleDebugger>();
  m_engine->Step();
  EXPECT_EQ(panel->m_client, nullptr);
  EXPECT_EQ(userAlone->Module(), nullptr);
  panel->Connect();
  panel->Secure();
  panel->Ping();
  panel->Disconnect();
  userAlone->GetAvatar();
  userAlone->AvailablesAvatar();
  const auto box = panel->InfoBoxUpdate();
  EXPECT_EQ(box.text, "Disconnected");
  EXPECT_EQ(box.colour, "#DD0000");
  EXPECT_EQ(socket->Status(), ConnectionStatus::Disconnected);
}

TEST_F(ClientPanelsTest, ReadingButtonsKeepOnlyASuccessfulAnswer) {
  Connect();
  LogIn();
  userPanel->m_avatar = 5;
  userPanel->GetAvatar();
  Pump();
  Answer(Bytes{0, 6}, ResponseStatus::Error);
  EXPECT_EQ(userPanel->m_avatar, 5);
  userPanel->GetAvatar();
  Pump();
  Answer(Bytes{0, 0, 0, 12}, ResponseStatus::Success);
  EXPECT_EQ(userPanel->m_avatar, 12);

  SarnicUserAvatarsData list;
  list.availableAvatars = std::vector<std::int32_t>{1001};
  userPanel->m_avatars = {1, 2};
  userPanel->AvailablesAvatar();
  EXPECT_TRUE(userPanel->m_avatars.empty());  // emptied before the answer
  Pump();
  Answer(list.ToBytes(), ResponseStatus::Error);
  EXPECT_TRUE(userPanel->m_avatars.empty());
  userPanel->AvailablesAvatar();
  Pump();
  Answer(list.ToBytes(), ResponseStatus::Success);
  EXPECT_EQ(userPanel->m_avatars, (std::vector<std::int32_t>{1001}));

  // The writing buttons send the fields.
  userPanel->m_gameId = "g1";
  userPanel->SetGame();
  Pump();
  EXPECT_EQ(LastRequest()->AsString(""), "g1");
  userPanel->m_avatar = 7;
  userPanel->SetAvatar();
  Pump();
  EXPECT_EQ(LastRequest()->AsInt(), 7);
}

}  // namespace
}  // namespace ZlmClientTest
