/*
 * Logs a test client in over an in-memory socket and checks what the account module sends, how it
 * reads each answer, and which result its callbacks receive. The fixture starts the host and the
 * module, connects, and gives each test a recorder that keeps the requests and log lines. A test
 * calls the module, pumps so the request reaches the recorder, answers it, then reads the values
 * an Outcome captured. Requests stay in the recorder until cleared, so tests that count them clear
 * the list first.
 */
#include "online/TarvoAuthModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "networking/ProtocolFamilies.h"
#include "online/TarvoStatus.h"

namespace Tarvo {
namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;
using ZlmClientTest::Recorder;
using Result = TarvoUserOperationResult;

// Keeps what a callback delivered and how often it ran. The starting avatar of -1 and the list
// {-1} match no expected answer below, so a comparison with 0, 999 or an absent list fails if the
// callback did not run.
struct Outcome {
  int calls = 0;
  bool onMainThread = false;
  std::int32_t avatar = -1;
  TarvoAuthModule::AvatarList avatars = std::vector<std::int32_t>{-1};
  ResponseStatus status = ResponseStatus::Default;
  NetworkError error = NetworkError::Undefined;
  Result result = Result::UnknownError;

  void Done(ResponseStatus p_status, NetworkError p_error, Result p_result) {
    ++calls;
    onMainThread = Threading::ZLMThread::IsMainThread();
    status = p_status;
    error = p_error;
    result = p_result;
  }
  // The returned lambda captures this, so the Outcome must stay in place and alive until the
  // answer has been pumped through.
  TarvoAuthModule::AvatarCallback Avatar() {
    return [this](std::int32_t a, ResponseStatus s, NetworkError e, Result r) {
      avatar = a;
      Done(s, e, r);
    };
  }
  TarvoAuthModule::SetAvatarCallback Set() {
    return [this](ResponseStatus s, NetworkError e, Result r) { Done(s, e, r); };
  }
  TarvoAuthModule::AvatarsCallback Avatars() {
    return [this](const TarvoAuthModule::AvatarList& l, ResponseStatus s, NetworkError e, Result r) {
      avatars = l;
      Done(s, e, r);
    };
  }
};

// Message codes travel as 16-bit integers, so the enum value is narrowed once here for comparison
// with MsgCode().
std::int16_t Code(TarvoUserProtocol p_code) { return static_cast<std::int16_t>(p_code); }

class TarvoAuthModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    m_notInGame.ChangeDBStatus = true;
    m_notInGame.PlayerStatus = TarvoPlayerStatus::Online;
    m_current.m_notInGame = &m_notInGame;
    // The host finds its modules when it starts: the game's account module is there from the first frame.
    m_object = Engine::SceneObject::Create("ClientServices");
    // The object stays inactive while components are added and wired. Activating it earlier would
    // let the host start before its socket factory, status asset and key store are set.
    m_object->SetActive(false);
    host = m_object->AddComponent<Client::ClientBehaviour>();
    // The recorder subscribes to the server end before the host receives the socket, so requests
    // are recorded from the first one on.
    host->m_socketFactory = [this] {
      socket = std::make_shared<Testing::InMemoryClientSocket>();
      socket->ServerPeer()->MessageReceived() += {&recorder, &Recorder::OnRequest};
      return socket;
    };
    host->OnLog += {&recorder, &Recorder::OnLog};
    module = m_object->AddComponent<TarvoAuthModule>();
    module->m_currentGameStatus = &m_current;
    module->SetDataFolder(m_folder.string());
    // Keys go to a file under the test folder, which keeps the test apart from any key store of
    // the machine.
    module->SetKeyStore(std::make_shared<Platform::FileKeyStore>((m_folder / "keys").string()));
    m_object->SetActive(true);
    // One engine step starts the components. The module has to be Running before Connect,
    // otherwise the tests would fail later with a less telling message.
    m_engine->Step();
    ASSERT_EQ(module->State, Client::ClientModuleBehaviour::ModuleState::Running);
    Connect();
  }

  // Logs in through the real request path: the request is pumped out, then answered with a
  // serialized record holding the given avatar and Elo. It returns that record so a test can
  // compare the generated GUIDs. The check is an EXPECT because a fatal gtest assertion cannot be
  // used in a function that returns a value.
  TarvoAccountInfoData LogIn(std::int32_t p_avatar, std::int32_t p_elo) {
    TarvoAccountInfoData account;
    account.SetUsername("ann");
    account.SetUserUUID(IO::Guid::NewGuid());
    account.SetUserToken(IO::Guid::NewGuid());
    account.avatarID = p_avatar;
    account.eloScore = p_elo;
    module->LogIn("ann@x.io", "pw", nullptr);
    Pump();
    Answer(account.ToBytes(), ResponseStatus::Success);
    EXPECT_TRUE(module->IsLoggedIn());
    // Drops the log-in traffic, so a test's own requests are the first ones it finds.
    recorder.requests.clear();
    return account;
  }

  // The module and m_current keep pointers to these assets, so they are fixture members and not
  // locals of SetUp.
  GameStatusSO m_notInGame;
  CurrentGameStatusSO m_current;
  TarvoAuthModule* module = nullptr;
};

TEST_F(TarvoAuthModuleTest, TheLogInAnswerIsReadAsTheGamesAccountRecord) {
  const auto account = LogIn(1005, 1320);
  // The cast succeeds only if the module built the game's derived record; a base record would give
  // null here.
  const auto* held = dynamic_cast<const TarvoAccountInfoData*>(module->AccountInfo().get());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Username(), "ann");
  EXPECT_EQ(held->UserUUID(), account.UserUUID());
  EXPECT_EQ(held->avatarID, 1005);
  EXPECT_EQ(held->eloScore, 1320);

  // The framework's record alone lacks avatar and Elo: the log-in fails and holds nothing.
  module->LogOut(nullptr);
  // Logging out is a request too: the account is checked as gone only after the server's answer.
  Pump();
  Answer(std::nullopt, ResponseStatus::Success);
  ASSERT_FALSE(module->IsLoggedIn());
  AccountInfoData plain;
  plain.SetUsername("bo");
  // Both variables start with the opposite of what is expected, a non-null account and Success, so
  // the checks pass only if the callback ran and overwrote them.
  Client::AuthClientModule::AccountPtr seen = std::make_shared<AccountInfoData>();
  AuthOperationResult result = AuthOperationResult::Success;
  module->LogIn(
      "bo@x.io", "pw",
      [&](const Client::AuthClientModule::AccountPtr& a, ResponseStatus, NetworkError, AuthOperationResult r) {
        seen = a;
        result = r;
      });
  Pump();
  Answer(plain.ToBytes(), ResponseStatus::Success);
  EXPECT_FALSE(module->IsLoggedIn());
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(result, AuthOperationResult::InvalidData);
}

TEST_F(TarvoAuthModuleTest, StatusesMarkedForTheServerAreSentAsText) {
  LogIn(1001, 0);
  GameStatusSO inGame, playing, unknown;
  inGame.ChangeDBStatus = true;
  inGame.PlayerStatus = TarvoPlayerStatus::InGame;
  playing.PlayerStatus = TarvoPlayerStatus::InGame;  // not marked
  unknown.ChangeDBStatus = true;
  unknown.PlayerStatus = TarvoPlayerStatus::Unknow;
  // Each row pairs a status with the texts it should send. The second row has the same
  // PlayerStatus as the first but lacks the mark, and sends nothing. A null status sends nothing
  // either, while Unknow is sent like the others because it is marked.
  const std::vector<std::pair<GameStatusSO*, std::vector<std::string>>> cases = {
      {&inGame, {"In game"}}, {&playing, {}}, {nullptr, {}}, {&unknown, {"Unknow"}}, {&m_notInGame, {"Online"}}};
  for (const auto& [status, sent] : cases) {
    recorder.requests.clear();
    m_current.Value(status);
    Pump();
    std::vector<std::string> texts;
    for (const auto& request : recorder.requests) {
      EXPECT_EQ(request->MsgCode(), static_cast<std::int16_t>(AuthProtocol::SetStatus));
      texts.push_back(request->AsString());
      // Answering each request lets the module log its Success trace, which is counted after the
      // loop.
      request->Respond(std::optional<Bytes>(), ResultCallback(), ResponseStatus::Success);
    }
    Pump();
    EXPECT_EQ(texts, sent) << (status ? TarvoStatus::GetStringStatus(status->PlayerStatus) : "none");
  }
  // Two rows carry InGame but only the marked one may log it, hence exactly one.
  EXPECT_EQ(recorder.Count(LogLevel::Debug, "Set status : In game"), 1);
  // Three rows are marked, so at least three answers must have been traced.
  EXPECT_GE(recorder.Count(LogLevel::Trace, "[TarvoAuthModule] SetStatus : Status.Success"), 3);

  // A stopped module no longer follows the status.
  module->Stop();
  recorder.requests.clear();
  m_current.Value(&inGame);
  Pump();
  EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(TarvoAuthModuleTest, WithoutAnAccountTheAvatarRequestsAnswerAtOnceAndSendNothing) {
  Outcome get, set, list;
  module->GetPlayerAvatar(get.Avatar());
  module->SetPlayerAvatar(999, set.Set());
  module->GetPlayerAvailableAvatars(list.Avatars());
  // Checked before any Pump: the callbacks have to run inside the calls themselves, on the main
  // thread.
  for (const Outcome* o : {&get, &set, &list}) {
    EXPECT_EQ(o->calls, 1);
    EXPECT_TRUE(o->onMainThread);
    EXPECT_EQ(o->status, ResponseStatus::Unauthorized);
    EXPECT_EQ(o->error, NetworkError::NoError);
    EXPECT_EQ(o->result, Result::NotLogged);
  }
  EXPECT_EQ(get.avatar, 0);
  EXPECT_EQ(list.avatars, std::nullopt);
  // A request that had merely been queued would reach the recorder here, so the emptiness check
  // comes after the pump.
  Pump();
  EXPECT_TRUE(recorder.requests.empty());
  EXPECT_EQ(recorder.Count(LogLevel::Error,
                           "[TarvoAuthModule] SetPlayerAvatar : Status.Unauthorized | NetError.NoError | "
                           "TarvoUserResult.NotLogged"),
            1);
}

TEST_F(TarvoAuthModuleTest, AvatarAnswersMapToTheirValuesAndResults) {
  const auto account = LogIn(1001, 0);
  struct Case {
    const char* name;
    std::optional<Bytes> body;
    ResponseStatus status;
    std::int32_t avatar;
    Result result;
  };
  // Bodies are big-endian. {0, 0, 3, 0xE7} is 3 * 256 + 231 = 999, and two bytes cannot fill the
  // four-byte integer. On Error the body is a 16-bit result code, so {0, 6} gives UserNotFound;
  // with Unauthorized the code in the body is not used and the result stays UnknownError. A
  // Success without a body counts as avatar 0.
  const Case cases[] = {
      {"an avatar", Bytes{0, 0, 3, 0xE7}, ResponseStatus::Success, 999, Result::Success},
      {"no body", std::nullopt, ResponseStatus::Success, 0, Result::Success},
      {"too short", Bytes{0, 1}, ResponseStatus::Success, 0, Result::InvalidData},
      {"refused", Bytes{0, 6}, ResponseStatus::Error, 0, Result::UserNotFound},
      {"refused without code", std::nullopt, ResponseStatus::Error, 0, Result::UnknownError},
      {"unauthorized", Bytes{0, 5}, ResponseStatus::Unauthorized, 0, Result::UnknownError},
  };
  for (const Case& c : cases) {
    recorder.requests.clear();
    Outcome o;
    module->GetPlayerAvatar(o.Avatar());
    Pump();
    ASSERT_EQ(recorder.requests.size(), 1u) << c.name;
    EXPECT_EQ(LastRequest()->MsgCode(), Code(TarvoUserProtocol::GetUserAvatar));
    const auto asked = LastRequest()->Deserialize<GetTarvoUserData>();
    ASSERT_TRUE(asked);
    // Called without a GUID, the method asks for the logged-in account's own avatar.
    EXPECT_EQ(asked->uuid, account.UserUUID()) << c.name;
    Answer(c.body, c.status);
    EXPECT_EQ(o.calls, 1) << c.name;
    EXPECT_EQ(o.avatar, c.avatar) << c.name;
    EXPECT_EQ(o.status, c.status) << c.name;
    EXPECT_EQ(o.result, c.result) << c.name;
  }
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "[TarvoAuthModule] User Avatar : 999"), 1);
  // Only "an avatar" and "no body" end in Success twice over; the short body has a Success status
  // but an InvalidData result.
  EXPECT_EQ(recorder.Count(LogLevel::Trace,
                           "[TarvoAuthModule] GetPlayerAvatar : Status.Success | NetError.NoError | "
                           "TarvoUserResult.Success"),
            2);

  // Another account's avatar: its GUID goes in the request.
  const IO::Guid other = IO::Guid::NewGuid();
  module->GetPlayerAvatar(other, nullptr);
  Pump();
  EXPECT_EQ(LastRequest()->Deserialize<GetTarvoUserData>()->uuid, other);
}

TEST_F(TarvoAuthModuleTest, SettingAnAvatarSendsItAsOneInteger) {
  LogIn(1001, 0);
  Outcome done, refused;
  module->SetPlayerAvatar(1005, done.Set());
  Pump();
  EXPECT_EQ(LastRequest()->MsgCode(), Code(TarvoUserProtocol::SetUserAvatar));
  // 1005 is 0x03ED, sent as four big-endian bytes with nothing around it.
  EXPECT_EQ(LastRequest()->Data(), (Bytes{0, 0, 3, 0xED}));
  Answer(std::nullopt, ResponseStatus::Success);
  EXPECT_EQ(done.result, Result::Success);
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "User Avatar set to : 1005"), 1);

  module->SetPlayerAvatar(1006, refused.Set());
  Pump();
  Answer(Bytes{0, 3}, ResponseStatus::Error);
  EXPECT_EQ(refused.status, ResponseStatus::Error);
  EXPECT_EQ(refused.result, Result::InvalidData);

  // A send the transport refuses: Failed, with the network error.
  Outcome lost;
  // The send itself fails, so no answer will come; the callback must still run once and carry the
  // transport's error.
  socket->Pair().Client()->FailSends(NetworkError::NetworkSendQueueFull);
  module->SetPlayerAvatar(1007, lost.Set());
  Pump();
  EXPECT_EQ(lost.calls, 1);
  EXPECT_EQ(lost.status, ResponseStatus::Failed);
  EXPECT_EQ(lost.error, NetworkError::NetworkSendQueueFull);
  EXPECT_EQ(lost.result, Result::UnknownError);
}

TEST_F(TarvoAuthModuleTest, TheAvailableAvatarsAreAListOrNone) {
  LogIn(1001, 0);
  TarvoUserAvatarsData owned;
  owned.availableAvatars = std::vector<std::int32_t>{1000, 1004};
  struct Case {
    const char* name;
    std::optional<Bytes> body;
    ResponseStatus status;
    TarvoAuthModule::AvatarList avatars;
    Result result;
  };
  // A list is a four-byte count followed by four-byte integers. A count of zero gives an empty
  // list, which differs from the absent list a missing body gives. The count 0x7FFFFFFF with a
  // single integer behind it must be rejected as InvalidData, without a partial list.
  const Case cases[] = {
      {"a list", owned.ToBytes(), ResponseStatus::Success, std::vector<std::int32_t>{1000, 1004}, Result::Success},
      {"an empty list", Bytes{0, 0, 0, 0}, ResponseStatus::Success, std::vector<std::int32_t>{}, Result::Success},
      {"no body", std::nullopt, ResponseStatus::Success, std::nullopt, Result::Success},
      {"a count past the end", Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 3, 0xE8}, ResponseStatus::Success, std::nullopt,
       Result::InvalidData},
      {"refused", Bytes{0, 4}, ResponseStatus::Error, std::nullopt, Result::DatabaseError},
  };
  for (const Case& c : cases) {
    recorder.requests.clear();
    // A fresh Outcome per row starts with the list {-1}, so a value left from the previous row
    // cannot satisfy the check.
    Outcome o;
    module->GetPlayerAvailableAvatars(o.Avatars());
    Pump();
    ASSERT_EQ(recorder.requests.size(), 1u) << c.name;
    EXPECT_EQ(LastRequest()->MsgCode(), Code(TarvoUserProtocol::GetUserAvailableAvatars));
    Answer(c.body, c.status);
    EXPECT_EQ(o.calls, 1) << c.name;
    EXPECT_EQ(o.avatars, c.avatars) << c.name;
    EXPECT_EQ(o.result, c.result) << c.name;
  }
  EXPECT_EQ(recorder.Count(LogLevel::Trace, "Available Avatars : 1000 1004"), 1);
}

}  // namespace
}  // namespace Tarvo
