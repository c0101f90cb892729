#include "online/TarvoUserClientModule.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/ClientFixture.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/TarvoUserData.h"

namespace Tarvo {
namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;

class TarvoUserClientModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    addModules = [this](Engine::SceneObject& p_object) { user = p_object.AddComponent<TarvoUserClientModule>(); };
    StartClient();
    Connect();
  }
  void PushElo(std::optional<Bytes> p_body) {
    socket->ServerPeer()->SendMessage(
        Message::Create(static_cast<std::int16_t>(TarvoUserProtocol::EloScoreUpdated), std::move(p_body)),
        DeliveryType::Reliable, ResultCallback());
    Pump();
  }

  struct Listener {
    std::vector<std::int32_t> ratings;
    void OnElo(std::int32_t p_elo) { ratings.push_back(p_elo); }
  } listener;
  TarvoUserClientModule* user = nullptr;
};

TEST_F(TarvoUserClientModuleTest, EachEloPushIsRaisedInOrderAndAnUnreadableOneIsNot) {
  user->EloScoreUpdated += {&listener, &Listener::OnElo};
  PushElo(Bytes{0, 0, 0x04, 0xB0});
  PushElo(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
  PushElo(std::nullopt);
  EXPECT_EQ(listener.ratings, (std::vector<std::int32_t>{1200, -1}));
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "Notification : Score Elo mis a jour -> '1200'"), 1);

  user->Stop();
  PushElo(Bytes{0, 0, 0, 1});
  EXPECT_EQ(listener.ratings.size(), 2u);
}

TEST_F(TarvoUserClientModuleTest, TheLogInAnswerIsReadAsTheGameRecord) {
  TarvoAccountInfoData account;
  static_cast<AccountInfoData&>(account) = Account("alice");
  account.avatarID = 1004;
  account.eloScore = 1333;
  auth->LogIn("alice@x.io", "pw", nullptr);
  Pump();
  LastRequest()->Respond(account.ToBytes(), ResultCallback(), ResponseStatus::Success);
  Pump();
  const auto* game = dynamic_cast<const TarvoAccountInfoData*>(auth->AccountInfo().get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->avatarID, 1004);
  EXPECT_EQ(game->eloScore, 1333);
}

}  // namespace
}  // namespace Tarvo
