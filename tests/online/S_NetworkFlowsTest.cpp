// The network facade on a host whose socket is in memory: the test answers every request by hand,
// so a flow can be caught between its steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "networking/PeerSecurityExtension.h"
#include "networking/ProtocolFamilies.h"
#include "networking/payloads/TarvoUserData.h"
#include "online/NetworkNotifier.h"
#include "online/NetworkStateSO.h"
#include "online/S_Network.h"
#include "online/TarvoAccountDataSO.h"
#include "online/TarvoAuthModule.h"
#include "platform/engine/Prefs.h"
#include "platform/localization/Localization.h"

namespace Tarvo {
namespace {

using namespace Zelmor;
using namespace Zelmor::Networking;

// The forms' events and the state asset, wired before the facade wakes up.
struct FacadeAssets {
  // Tests raise the first five as the forms would. The last runs the other way: the notifier
  // raises it and the fixture listens.
  Event logIn, logInWithToken, registerAccount, logOut, deleteLocalData, notices;
  NetworkStateSO state;
  TarvoAccountDataSO account;
};

// Derives from the facade to reach its event and asset pointers, and sets them in the constructor
// so that they are in place before any component callback runs. It owns none of them.
class WiredNetwork : public S_Network {
 public:
  explicit WiredNetwork(FacadeAssets& p_assets) {
    m_logAccountEvent = &p_assets.logIn;
    m_logAccountWithTokenEvent = &p_assets.logInWithToken;
    m_registerAccountEvent = &p_assets.registerAccount;
    m_logOutAccountEvent = &p_assets.logOut;
    m_deleteLocalAccountData = &p_assets.deleteLocalData;
    m_networkState = &p_assets.state;
    m_accountData = &p_assets.account;
  }
};

// A test raises a form event, the facade starts a flow, and the flow's request waits in the
// recorder until the test answers it. Between two answers the flow stands still, so its state, the
// notices and the sent requests can be checked at each step.
class S_NetworkFlowsTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    Localization::Localizer::Instance().Clear();  // notices read as their keys
    Engine::Prefs::SetFile(m_folder / "prefs.json");
    Engine::Prefs::Reset();
    m_assets.notices.Register(nullptr, {this, &S_NetworkFlowsTest::OnNotice});
    // Has to be set before StartClient, since the client's object gets its modules through it.
    addModules = [this](Engine::SceneObject& p_object) {
      game = p_object.AddComponent<TarvoAuthModule>();
      // Token and keys live in the test's folder, so no earlier run can leave a saved token
      // behind; the token test relies on starting without one.
      game->SetDataFolder(m_folder.string());
      game->SetKeyStore(std::make_shared<Platform::FileKeyStore>((m_folder / "keys").string()));
      p_object.AddComponent<NetworkNotifier>()->m_networkNotificationEvent = &m_assets.notices;
      facade = p_object.AddComponent<WiredNetwork>(m_assets);
    };
    StartClient(false);
    socket->Secure();
    // Both keys already held: the secure step completes without an exchange.
    auto security = socket->Pair().Client()->GetExtension<PeerSecurityExtension>();
    security->SetAesKey("facade-test-key");
    security->SetPeerRsaPublicKey(PeerSecurityExtension().GetRsaPublicKey());
  }
  // The client goes down first, so anything it puts into Prefs while stopping is dropped by the
  // reset as well.
  void TearDown() override {
    ClientFixture::TearDown();
    Engine::Prefs::Reset();
  }

  // Keeps a notice as its type name, a space and its text, for example "Success
  // networkMsg/clientAuth/accountConnected". Arguments of another shape are passed over.
  void OnNotice(Event&, const Args& p_args) {
    NetworkNotificationType type{};
    std::string text;
    if (Event::TryParseArgs(type, text, p_args)) notices.push_back(NetworkNotificationTypeName(type) + " " + text);
  }

  // Delivers what the client sent and answers the last request.
  void Answer(std::int16_t p_code, const std::optional<Bytes>& p_body, ResponseStatus p_status) {
    // The first pump brings the client's request to the recorder, the second carries the response
    // back, and the engine step lets the components act on it. Without the first, LastRequest
    // could still be an older request.
    Pump();
    ASSERT_NE(LastRequest(), nullptr);
    // The code check catches a flow that sent its steps in another order. A failed assertion
    // leaves only this helper, not the calling test.
    ASSERT_EQ(LastRequest()->MsgCode(), p_code);
    LastRequest()->Respond(p_body, ResultCallback(), p_status);
    Pump();
    m_engine->Step();
  }
  // The protocol check; the secure step needs no answer.
  void PassConnectionSteps() {
    // Needed once per flow, not once per request: a log-in after an earlier successful one passes
    // it again, while a registration passes it once for its two requests.
    Answer(static_cast<std::int16_t>(ServerBaseProtocol::ProtocolVersion), Bytes{0, 0, 0, 1}, ResponseStatus::Success);
  }
  static Bytes AccountBody(const std::string& p_name) {
    // Fills only the base part from the fixture's account and leaves the derived fields at their
    // defaults, then serialises the whole derived type.
    TarvoAccountInfoData account;
    static_cast<AccountInfoData&>(account) = Account(p_name);
    return account.ToBytes();
  }
  static constexpr std::int16_t k_logIn = static_cast<std::int16_t>(AuthProtocol::LogIn);
  NetworkOperationType Operation() const { return m_assets.state.OperationInProgress(); }

  FacadeAssets m_assets;
  // Both pointers are set while the client starts and belong to its scene object, so the fixture
  // must not delete them.
  TarvoAuthModule* game = nullptr;
  WiredNetwork* facade = nullptr;
  std::vector<std::string> notices;
};

TEST_F(S_NetworkFlowsTest, APauseDuringALogInClearsTheFlowAndTheLateAnswerCompletesNothing) {
  // The flow is left waiting for its log-in answer, the point at which the pause has to catch it.
  m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
  PassConnectionSteps();
  ASSERT_EQ(Operation(), NetworkOperationType::LogIn) << m_assets.state.CurrentFlowType();
  ASSERT_NE(m_assets.state.CurrentFlow(), nullptr);
  // Drops the connection notices, so the later comparison sees only what the late answer adds.
  notices.clear();

  m_engine->SetPaused(true);
  // The engine step lets the pause reach the facade, which then drops the flow and its operation
  // without waiting for the server.
  m_engine->Step();
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
  EXPECT_EQ(Operation(), NetworkOperationType::None);

  // The answer arrives after the abort: its notice shows under All, and no step follows.
  Answer(k_logIn, AccountBody("ann"), ResponseStatus::Success);
  EXPECT_EQ(notices, (std::vector<std::string>{"Success networkMsg/clientAuth/accountConnected"}));
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
  EXPECT_EQ(Operation(), NetworkOperationType::None);

  // The facade takes the next form.
  m_engine->SetPaused(false);
  m_engine->Step();
  m_engine->Step();
  recorder.requests.clear();
  // Proves that the aborted flow left nothing behind that would block a new one.
  m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
  EXPECT_NE(m_assets.state.CurrentFlow(), nullptr);
}

TEST_F(S_NetworkFlowsTest, TheLateAnswerOfASilentLogInShowsItsNoticesOnceThePauseClearedTheFlow) {
  m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
  PassConnectionSteps();
  // A complete log-in comes first because it saves the token that the silent log-in needs.
  Answer(k_logIn, AccountBody("ann"), ResponseStatus::Success);
  ASSERT_TRUE(game->hasConnectionToken());
  m_assets.logInWithToken.Raise({FlowVerbosity::Silent});
  PassConnectionSteps();
  ASSERT_EQ(Operation(), NetworkOperationType::LogIn);
  notices.clear();
  m_engine->SetPaused(true);
  m_engine->Step();
  // Silent no more: the flow that asked for silence is gone.
  Answer(k_logIn, Bytes{0x00, 0x0B}, ResponseStatus::Error);
  ASSERT_EQ(notices.size(), 1u);
  // Compares only the start of the notice, since a failure text can follow the key.
  EXPECT_EQ(notices[0].rfind("Error networkMsg/clientAuth/connectAccountFailed", 0), 0u) << notices[0];
  EXPECT_EQ(Operation(), NetworkOperationType::None);
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
}

TEST_F(S_NetworkFlowsTest, ASecondLogInWhileOneRunsIsIgnoredAndPostsNothing) {
  m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
  PassConnectionSteps();
  // Flow, notices and request count are recorded while the first log-in still waits, so any effect
  // of the second event shows as a difference.
  const auto flow = m_assets.state.CurrentFlow();
  ASSERT_NE(flow, nullptr);
  const auto before = notices;
  const std::size_t sent = recorder.requests.size();
  m_assets.logIn.Raise({std::string("bob@x.io"), std::string("pw")});
  // Gives a request sent by mistake the chance to reach the recorder before the count is compared.
  Pump();
  EXPECT_EQ(notices, before);
  EXPECT_EQ(m_assets.state.CurrentFlow(), flow);
  EXPECT_EQ(recorder.requests.size(), sent);
}

TEST_F(S_NetworkFlowsTest, ARegistrationWhoseLogInFailsShowsCreatedThenTheLogInFailure) {
  m_assets.registerAccount.Raise({std::string("ann"), std::string("ann@x.io"), std::string("pw")});
  PassConnectionSteps();
  Answer(static_cast<std::int16_t>(AuthProtocol::RegisterAccount), std::nullopt, ResponseStatus::Success);
  // No second event is raised: the registration goes on to the log-in by itself once the account
  // is created.
  ASSERT_EQ(Operation(), NetworkOperationType::LogIn);
  Answer(k_logIn, Bytes{0x00, 0x0B}, ResponseStatus::Error);
  // Leaves out the Info progress notices and cuts the rest at the second space, keeping type and
  // key. A notice without a second space stays whole, because find then returns npos.
  std::vector<std::string> results;
  for (const auto& notice : notices)
    if (notice.rfind("Info", 0) != 0) results.push_back(notice.substr(0, notice.find(' ', notice.find(' ') + 1)));
  ASSERT_EQ(results.size(), 2u) << ::testing::PrintToString(notices);
  EXPECT_EQ(results[0], "Success networkMsg/clientAuth/accountCreated");
  EXPECT_EQ(results[1].rfind("Error networkMsg/clientAuth/connectAccountFailed", 0), 0u);
  EXPECT_EQ(Operation(), NetworkOperationType::None);
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
}

TEST_F(S_NetworkFlowsTest, TheTokenEventNeedsASavedTokenAndItsArgumentSetsWhatShows) {
  // No saved token: nothing starts.
  m_assets.logInWithToken.Raise({});
  // Without a token the event is dropped before a flow exists, so not even the protocol check is
  // sent.
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
  EXPECT_TRUE(recorder.requests.empty());

  m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
  PassConnectionSteps();
  Answer(k_logIn, AccountBody("ann"), ResponseStatus::Success);
  ASSERT_TRUE(game->hasConnectionToken());
  ASSERT_EQ(Operation(), NetworkOperationType::None);

  // No argument shows everything; [Silent] nothing, not even the logged-in notice.
  const std::vector<std::pair<Args, std::vector<std::string>>> cases = {
      {{},
       {"Success networkMsg/clientAuth/connectedToServer", "Info networkMsg/clientAuth/securingConnection",
        "Info networkMsg/clientAuth/accountConnecting", "Success networkMsg/clientAuth/accountConnected"}},
      {{FlowVerbosity::Silent}, {}},
  };
  // Both rounds send the same requests and get the same answers; only the argument differs, so it
  // alone accounts for the difference in notices.
  for (const auto& [args, expected] : cases) {
    SCOPED_TRACE(args.size());
    notices.clear();
    m_assets.logInWithToken.Raise(args);
    // Rules out that the empty list of the silent round comes from a flow that never started.
    ASSERT_NE(m_assets.state.CurrentFlow(), nullptr);
    PassConnectionSteps();
    Answer(k_logIn, AccountBody("ann"), ResponseStatus::Success);
    EXPECT_EQ(Operation(), NetworkOperationType::None);
    EXPECT_EQ(notices, expected);
  }
}

TEST_F(S_NetworkFlowsTest, DeletingLocalDataStartsNoFlowAndLogOutClearsTheAccountBeforeItsAnswer) {
  // Used twice, because deleting the local data removes both the account and the token that the
  // log-out part needs again.
  auto logIn = [this] {
    m_assets.logIn.Raise({std::string("ann@x.io"), std::string("pw")});
    PassConnectionSteps();
    Answer(k_logIn, AccountBody("ann"), ResponseStatus::Success);
    ASSERT_NE(m_assets.account.TarvoAccountInfos(), nullptr);
    ASSERT_TRUE(game->hasConnectionToken());
  };
  logIn();
  // Counted after the log-in, so one more request would mean that the deletion had contacted the
  // server.
  const std::size_t sent = recorder.requests.size();
  m_assets.deleteLocalData.Raise({});
  Pump();
  EXPECT_FALSE(game->hasConnectionToken());
  EXPECT_EQ(m_assets.account.TarvoAccountInfos(), nullptr);
  EXPECT_EQ(m_assets.state.CurrentFlow(), nullptr);
  EXPECT_EQ(recorder.requests.size(), sent);

  logIn();
  // Nothing is answered after this, so the checks see the facade between sending the log-out and
  // hearing back.
  m_assets.logOut.Raise({});
  // The account data is gone while the log-out request is still unanswered.
  EXPECT_EQ(Operation(), NetworkOperationType::LogOut);
  EXPECT_EQ(m_assets.account.TarvoAccountInfos(), nullptr);
}

}  // namespace
}  // namespace Tarvo
