/*
 * Checks that the user module turns rating pushes into callbacks and answers each avatar request
 * through its callback. The fixture connects but does not log in, which decides the path a request
 * takes: logged out, it is answered on the spot and never reaches the socket. Logged in, it takes
 * one pump to go out, a Respond made as the server, and a second pump to bring the answer to the
 * callback. Tests that need an account therefore answer the log-in request themselves first.
 */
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

// Leaves the client connected and logged out; the test of refused requests depends on that state.
class TarvoUserClientModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // The user pointer is null until this hook has run, so it is set before the client starts.
    addModules = [this](Engine::SceneObject& p_object) { user = p_object.AddComponent<TarvoUserClientModule>(); };
    StartClient();
    Connect();
  }
  // Ratings reach the listener during this pump; no engine step is needed.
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
  // 0x04B0 is 4 * 256 + 176 = 1200, and four 0xFF bytes are -1 as a signed integer. The push
  // without a body leaves no entry, not a 0.
  EXPECT_EQ(listener.ratings, (std::vector<std::int32_t>{1200, -1}));
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "Notification : Score Elo mis a jour -> '1200'"), 1);

  user->Stop();
  // A readable rating, so only the Stop above can keep it from the listener.
  PushElo(Bytes{0, 0, 0, 1});
  EXPECT_EQ(listener.ratings.size(), 2u);
}

TEST_F(TarvoUserClientModuleTest, TheLogInAnswerIsReadAsTheGameRecord) {
  TarvoAccountInfoData account;
  // Assigns through the base class, which fills only the inherited part of the record; the game's
  // own two fields are set separately.
  static_cast<AccountInfoData&>(account) = Account("alice");
  account.avatarID = 1004;
  account.eloScore = 1333;
  auth->LogIn("alice@x.io", "pw", nullptr);
  Pump();
  LastRequest()->Respond(account.ToBytes(), ResultCallback(), ResponseStatus::Success);
  Pump();
  // The cast gives null if the answer was read as a plain AccountInfoData, which has no place for
  // the avatar and the rating.
  const auto* game = dynamic_cast<const TarvoAccountInfoData*>(auth->AccountInfo().get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->avatarID, 1004);
  EXPECT_EQ(game->eloScore, 1333);
}

TEST_F(TarvoUserClientModuleTest, LoggedOutEveryRequestAnswersAtOnceAndSendsNothing) {
  using Seen = ZlmClientTest::CallOutcome<TarvoUserOperationResult, TarvoUserOperationResult::Success>;
  Seen seen[5];
  // The avatar and the list start with values that the refusal does not give, so 0 and
  // std::nullopt below prove that the callbacks were handed them.
  std::int32_t avatar = -1;
  TarvoUserClientModule::AvatarList list = std::vector<std::int32_t>{1};
  user->GetPlayerAvatar([&](std::int32_t a, ResponseStatus s, NetworkError e, TarvoUserOperationResult r) {
    avatar = a;
    seen[0].Set(s, e, r);
  });
  // The overloads that name another player are refused in the same way as those for the own
  // account.
  user->GetPlayerAvatar(IO::Guid::NewGuid(), [&](std::int32_t, ResponseStatus s, NetworkError e,
                                                 TarvoUserOperationResult r) { seen[1].Set(s, e, r); });
  user->SetPlayerAvatar(1005,
                        [&](ResponseStatus s, NetworkError e, TarvoUserOperationResult r) { seen[2].Set(s, e, r); });
  user->GetPlayerAvailableAvatars(
      [&](const TarvoUserClientModule::AvatarList& l, ResponseStatus s, NetworkError e, TarvoUserOperationResult r) {
        list = l;
        seen[3].Set(s, e, r);
      });
  user->GetPlayerAvailableAvatars(IO::Guid::NewGuid(),
                                  [&](const TarvoUserClientModule::AvatarList&, ResponseStatus s, NetworkError e,
                                      TarvoUserOperationResult r) { seen[4].Set(s, e, r); });
  // Checked before any pump: each callback has already run, once, inside its own call. The lambdas
  // hold references to locals of this test, so a late call would be a dangling one.
  for (const Seen& s : seen) {
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.status, ResponseStatus::Unauthorized);
    // The refusal shows in the status and the result; it is not reported as a network error.
    EXPECT_EQ(s.error, NetworkError::NoError);
    EXPECT_EQ(s.result, TarvoUserOperationResult::NotLogged);
  }
  EXPECT_EQ(avatar, 0);
  EXPECT_EQ(list, std::nullopt);
  // Gives a request that was queued by mistake the chance to be recorded.
  Pump();
  EXPECT_TRUE(recorder.requests.empty());
  // Only the operations' first lines.
  EXPECT_EQ(recorder.Count(LogLevel::Error, "TarvoUserResult"), 0);
  // One for each overload of GetPlayerAvatar.
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "GetPlayerAvatar..."), 2);
}

TEST_F(TarvoUserClientModuleTest, AnswersAreReadAndSummedUpOperationFirst) {
  auth->LogIn("alice@x.io", "pw", nullptr);
  Pump();
  TarvoAccountInfoData account;
  static_cast<AccountInfoData&>(account) = Account("alice");
  LastRequest()->Respond(account.ToBytes(), ResultCallback(), ResponseStatus::Success);
  Pump();
  // Stops here if the log-in failed, since the requests below would then be refused locally and
  // LastRequest would still be the log-in.
  ASSERT_TRUE(auth->IsLoggedIn());

  // A Success answer without a body is avatar 0; the own uuid travels in the request.
  std::int32_t avatar = -1;
  TarvoUserOperationResult result = TarvoUserOperationResult::UnknownError;
  user->GetPlayerAvatar([&](std::int32_t a, ResponseStatus, NetworkError, TarvoUserOperationResult r) {
    avatar = a;
    result = r;
  });
  Pump();
  EXPECT_EQ(LastRequest()->MsgCode(), static_cast<std::int16_t>(TarvoUserProtocol::GetUserAvatar));
  EXPECT_EQ(LastRequest()->Deserialize<GetTarvoUserData>()->uuid, account.UserUUID());
  LastRequest()->Respond(std::nullopt, ResultCallback(), ResponseStatus::Success);
  Pump();
  EXPECT_EQ(avatar, 0);
  EXPECT_EQ(result, TarvoUserOperationResult::Success);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "User Avatar : 0"), 1);
  EXPECT_EQ(
      recorder.Count(LogLevel::Trace, "GetPlayerAvatar : Status.Success | NetError.NoError | TarvoUserResult.Success"),
      1);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "[TarvoUser] GetPlayerAvatar"), 0);

  // A refusal carries the server's code; the list's text is named after the module.
  user->SetPlayerAvatar(1005, [&](ResponseStatus, NetworkError, TarvoUserOperationResult r) { result = r; });
  Pump();
  // The avatar id travels as a big-endian 32-bit integer: 3 * 256 + 237 = 1005.
  EXPECT_EQ(LastRequest()->Data(), (Bytes{0, 0, 3, 0xED}));
  // A refusal's body is a two-byte code; 3 arrives as InvalidData.
  LastRequest()->Respond(Bytes{0, 3}, ResultCallback(), ResponseStatus::Error);
  Pump();
  EXPECT_EQ(result, TarvoUserOperationResult::InvalidData);
  EXPECT_EQ(recorder.Count(LogLevel::Error,
                           "SetPlayerAvatar : Status.Error | NetError.NoError | TarvoUserResult.InvalidData"),
            1);
  TarvoUserAvatarsData owned;
  owned.availableAvatars = std::vector<std::int32_t>{1000, 1004};
  TarvoUserClientModule::AvatarList list;
  user->GetPlayerAvailableAvatars([&](const TarvoUserClientModule::AvatarList& l, ResponseStatus, NetworkError,
                                      TarvoUserOperationResult) { list = l; });
  Pump();
  LastRequest()->Respond(owned.ToBytes(), ResultCallback(), ResponseStatus::Success);
  Pump();
  EXPECT_EQ(list, owned.availableAvatars);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "[TarvoUser] " + owned.ToString()), 1);
}

}  // namespace
}  // namespace Tarvo
