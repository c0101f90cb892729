/*
 * Tests the developer panels inside the process, on the fixture's in-memory socket. A button press
 * is a plain method call: it reads the panel's public fields and sends through the host or a
 * module, Pump() takes the request to the recorder, and the test answers it and looks at the
 * fields again. SetUp puts the panels and the modules they use on the host's object before the
 * start-up frame. Other tests place a panel on an object of its own to see what it does without
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClientFixture.h"
#include "client/SarnicUserClientModule.h"
#include "client/dev/ClientBehaviourDebugger.h"
#include "client/dev/SarnicStatisticsModuleDebugger.h"
#include "client/dev/SarnicUserClientModuleDebugger.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/SerializedPlayerSarnicStats.h"
#include "networking/payloads/SerializedSarnicGameStats.h"

namespace ZlmClientTest {
namespace {

class ClientPanelsTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // Has to be assigned before StartClient, which calls it just ahead of the start-up frame; the
    // panels are then present when that frame runs.
    addModules = [this](Engine::SceneObject& p_object) {
      clientPanel = p_object.AddComponent<ClientBehaviourDebugger>();
      user = p_object.AddComponent<SarnicUserClientModule>();
      userPanel = p_object.AddComponent<SarnicUserClientModuleDebugger>();
      stats = p_object.AddComponent<SarnicStatisticsClientModule>();
      statsPanel = p_object.AddComponent<SarnicStatisticsModuleDebugger>();
    };
    StartClient();
  }
  // Needs a connected socket. The first pump delivers the log-in request and the second the
  // answer.
  void LogIn() {
    SarnicAccountInfoData account;
    // Assigns only the base part; the fields added by the derived record keep their defaults. The
    // reply is then written from the derived type, so it carries those fields too.
    static_cast<AccountInfoData&>(account) = Account("ann");
    auth->LogIn("ann@x.io", "pw", nullptr);
    Pump();
    LastRequest()->Respond(account.ToBytes(), ResultCallback(), ResponseStatus::Success);
    Pump();
    ASSERT_TRUE(auth->IsLoggedIn());
  }

  // Filled in by addModules. The objects belong to the scene, so the fixture doesn't delete them.
  ClientBehaviourDebugger* clientPanel = nullptr;
  SarnicUserClientModule* user = nullptr;
  SarnicUserClientModuleDebugger* userPanel = nullptr;
  SarnicStatisticsClientModule* stats = nullptr;
  SarnicStatisticsModuleDebugger* statsPanel = nullptr;
};

TEST_F(ClientPanelsTest, TheStatusBoxFollowsTheMasterSocket) {
  // The panel found its host during the start-up frame; the test never sets it.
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
  // The box is worked out on each call, so it has to be fetched again after the connection drops.
  EXPECT_EQ(clientPanel->InfoBoxUpdate().text, "Disconnected");
}

TEST_F(ClientPanelsTest, WithoutHostTheBoxIsRedAndTheButtonsDoNothing) {
  // The scene does hold a host, on another object. The panel must stay without one and not pick
  // that one up.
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
  // This is the socket of the other host; still disconnected, it shows that the lone panel's
  // Connect didn't reach it.
  EXPECT_EQ(socket->Status(), ConnectionStatus::Disconnected);
}

TEST_F(ClientPanelsTest, ReadingButtonsKeepOnlyASuccessfulAnswer) {
  Connect();
  LogIn();
  userPanel->m_avatar = 5;
  userPanel->GetAvatar();
  Pump();
  // The body is readable but belongs to an error, so it must not end up as avatar 6.
  Answer(Bytes{0, 6}, ResponseStatus::Error);
  EXPECT_EQ(userPanel->m_avatar, 5);
  userPanel->GetAvatar();
  Pump();
  // A successful answer holds a four-byte number, high byte first: {0, 0, 0, 12} is 12.
  Answer(Bytes{0, 0, 0, 12}, ResponseStatus::Success);
  EXPECT_EQ(userPanel->m_avatar, 12);

  SarnicUserAvatarsData list;
  list.availableAvatars = std::vector<std::int32_t>{1001};
  // Starts with two entries so that the clearing can be seen. Unlike m_avatar, which keeps its old
  // value on an error, the list is lost as soon as the button is pressed.
  userPanel->m_avatars = {1, 2};
  userPanel->AvailablesAvatar();
  EXPECT_TRUE(userPanel->m_avatars.empty());  // emptied before the answer
  Pump();
  // A complete, valid list is sent with an error status to show that the status decides, not the
  // body.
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

TEST_F(ClientPanelsTest, TheStatisticsPanelSendsItsValuesWithATimestampOfZero) {
  Connect();
  const IO::Guid player = IO::Guid::NewGuid();
  statsPanel->Guid = player.ToString();
  statsPanel->GameID = "g-1";
  statsPanel->ObelonFace = "A";
  statsPanel->ScoreMilitaire = -3;
  statsPanel->Gold = 14;
  statsPanel->Debts = 2;
  const auto entry = statsPanel->Entry();
  EXPECT_EQ(entry.GameID(), "g-1");
  EXPECT_EQ(entry.ScoreMilitaire(), -3);
  EXPECT_EQ(entry.Debts(), 2);
  // The panel puts no clock time into the record, which is what allows the byte comparison of two
  // presses below.
  EXPECT_EQ(entry.Timestamp(), 0.0);

  // Two presses with the same values send the same record twice.
  EXPECT_EQ(statsPanel->SendGameStats(), SarnicStatisticsClientModule::SendResult::Sent);
  EXPECT_EQ(statsPanel->SendGameStats(), SarnicStatisticsClientModule::SendResult::Sent);
  Pump();
  ASSERT_EQ(recorder.requests.size(), 2u);
  EXPECT_EQ(recorder.requests[0]->MsgCode(), static_cast<std::int16_t>(SarnicStatisticsProtocol::AddGameEntry));
  EXPECT_EQ(recorder.requests[0]->Data(), recorder.requests[1]->Data());
  const auto sent = recorder.requests[0]->Deserialize<SerializedSarnicGameStats>();
  ASSERT_TRUE(sent);
  // The panel holds the id as text; here it has gone through parsing and sending and still equals
  // the original.
  EXPECT_EQ(sent->UUID, player);
  EXPECT_EQ(sent->Timestamp, 0.0);

  statsPanel->GetUserStats();
  Pump();
  ASSERT_EQ(recorder.requests.size(), 3u);
  EXPECT_EQ(recorder.requests[2]->MsgCode(), static_cast<std::int16_t>(SarnicStatisticsProtocol::GetPlayerStats));
  EXPECT_EQ(recorder.requests[2]->Deserialize<SerializedPlayerSarnicStatsRequest>()->uuid, player);
}

TEST_F(ClientPanelsTest, TheStatisticsPanelSendsNothingForABadGuidOrAValueOutOfRange) {
  Connect();
  using SendResult = SarnicStatisticsClientModule::SendResult;
  // Text that can't be read as an id throws before anything is sent, in both buttons.
  for (const char* text : {"", "not-a-uuid"}) {
    statsPanel->Guid = text;
    EXPECT_THROW(statsPanel->SendGameStats(), std::invalid_argument) << text;
    EXPECT_THROW(statsPanel->GetUserStats(), std::invalid_argument) << text;
  }
  // This text does parse, so nothing is thrown; the id is turned down later, with a result value
  // and a log line.
  statsPanel->Guid = IO::Guid().ToString();
  EXPECT_EQ(statsPanel->SendGameStats(), SendResult::Refused);
  EXPECT_EQ(recorder.Count(LogLevel::Error, "SendGameEntry : UUID is empty."), 1);

  statsPanel->Guid = IO::Guid::NewGuid().ToString();
  // The field itself accepts 300, and the range is checked only on sending. A value of -3 passes
  // in the test above; here the send is stopped and the reason names the field.
  statsPanel->ScoreMilitaire = 300;
  std::string why;
  EXPECT_EQ(statsPanel->SendGameStats(&why), SendResult::OutOfRange);
  EXPECT_NE(why.find("ScoreMilitaire"), std::string::npos) << why;
  // Taking a record does nothing.
  statsPanel->SendGameStats(statsPanel->Entry());
  // Pumped first, so that anything sent by mistake would have arrived before the list is checked.
  Pump();
  EXPECT_TRUE(recorder.requests.empty());

  auto* lone = Engine::SceneObject::Create("Alone")->AddComponent<SarnicStatisticsModuleDebugger>();
  // A valid id is needed here: std::invalid_argument derives from std::logic_error, so a bad id
  // would also satisfy the check and hide whether the missing module is noticed.
  lone->Guid = IO::Guid::NewGuid().ToString();
  EXPECT_THROW(lone->SendGameStats(), std::logic_error);
}

}  // namespace
}  // namespace ZlmClientTest
