// The in-match module on the game link of a real lobby module whose sockets are in memory: the test
// plays the other device from the far end of the link.
#include "online/TarvoGameModule.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientFixture.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "io/ByteTestUtil.h"
#include "match/control/GameController.h"
#include "networking/PeerBase.h"
#include "networking/payloads/TarvoGameData.h"
#include "online/InMatchModel.h"
#include "online/NetworkNotifier.h"
#include "online/InMemoryMatchModule.h"
#include "online/OnlineTextFixture.h"
#include "online/S_Network.h"
#include "online/TarvoMatchClientModule.h"
#include "platform/localization/Localization.h"
#include "server/support/InMemoryServerSocket.h"

namespace Tarvo {
namespace {

using namespace Zelmor::Networking;
using Zelmor::Args;
using Zelmor::Event;

// Expected notices are built from the same loaded texts the module uses, so rewording a text does
// not break the tests.
std::string Text(const std::string& p_key) { return Zelmor::Localization::Localizer::Instance().Translate(p_key); }

// Fills the first "{error}" placeholder, whose length is the 7 passed to replace. A text without
// the placeholder comes back unchanged.
std::string WithError(const std::string& p_key, const std::string& p_error) {
  std::string text = Text(p_key);
  const auto at = text.find("{error}");
  if (at != std::string::npos) text.replace(at, 7, p_error);
  return text;
}

// Runs the in-match module beside a real lobby module, notifier and client host. Depending on the
// test, this device joins as guest and the test answers at the host end through atHost, or it
// hosts and the test sends as guest through AskHost or the guest's client. The events the module
// raises and the notices it shows are collected in order, so a test can compare whole sequences.
class TarvoGameModuleTest : public ZlmClientTest::ClientFixture {
 protected:
  void SetUp() override {
    OnlineTextFixture::LoadShippedTexts();
    // A fatal assertion in a helper leaves only that helper, so the failure has to be passed on
    // here by hand.
    if (HasFatalFailure()) return;
    TarvoProtocolAdder::AddProtocol();
    ClientFixture::SetUp();
    // Set before StartClient, so the modules are added and wired by the time the client runs.
    addModules = [this](Zelmor::Engine::SceneObject& p_object) { AddModules(p_object); };
    StartClient();
  }
  void TearDown() override {
    ClientFixture::TearDown();
    // The localizer and the default time-out are shared by the whole process. Both are put back so
    // the next test does not inherit loaded texts or a one-second time-out.
    Zelmor::Localization::Localizer::Instance().Clear();
    PeerBase::DefaultTimeoutSecs = m_timeout;
  }

  void AddModules(Zelmor::Engine::SceneObject& p_object) {
    auto* notifier = p_object.AddComponent<NetworkNotifier>();
    notifier->m_networkNotificationEvent = &m_notices;
    m_notices.Register(nullptr, {this, &TarvoGameModuleTest::OnNotice});
    // The two callbacks hand over the in-memory sockets as the lobby module creates them: a server
    // socket when hosting, a client socket when joining.
    match = Testing::AddInMemoryMatchModule(
        p_object, [this](auto p_server) { server = std::move(p_server); },
        [this](auto p_client) {
          gameSocket = std::move(p_client);
          // Subscribing at creation means that each new join, including repeated ones in one test,
          // delivers its messages to atHost.
          gameSocket->ServerPeer()->MessageReceived() += {this, &TarvoGameModuleTest::OnHostReceived};
        });
    game = p_object.AddComponent<TarvoGameModule>();
    m.Wire(*game);
    // These events are the module's inputs; the tests raise them to play the rest of the game.
    game->m_joiningQuickMatchEvent = &m_joiningQuick;
    game->m_joiningLocalMatchEvent = &m_joiningLocal;
    game->m_sendClientReady = &m_sendClientReady;
    game->m_sendServerReady = &m_sendServerReady;
    game->m_syncGame = &m_syncGame;
    game->m_syncAction = &m_syncAction;
    game->m_sendClientSynched = &m_sendClientSynched;
    // These events are the module's outputs. Record points the field at the event and logs each
    // raise under a short name.
    Record(game->m_showPlayernamesEvent, m_showNames, "names");
    Record(game->m_onClientReady, m_clientReady, "client-ready");
    Record(game->m_onServerReady, m_serverReady, "server-ready");
    Record(game->m_onGameSynched, m_synched, "synched");
    Record(game->m_onNetworkedGameAction, m_action, "action");
    Record(game->m_onGameConnectionLost, m_lost, "connection-lost");
    Record(game->m_onOpponentLeaves, m_leaves, "opponent-leaves");
    Record(game->m_onTarvoGameDisconnectEvent, m_disconnect, "disconnect");
  }

  // Takes the pointer field by reference so it can be filled in here; the event's address then
  // serves as the key to its name in OnRaised.
  void Record(Event*& o_field, Event& p_event, const char* p_name) {
    o_field = &p_event;
    m_names[&p_event] = p_name;
    p_event.Register(nullptr, {this, &TarvoGameModuleTest::OnRaised});
  }
  // Names and arguments are appended together, so raised[i] and raisedArgs[i] describe the same
  // raise.
  void OnRaised(Event& p_event, const Args& p_args) {
    raised.push_back(m_names[&p_event]);
    raisedArgs.push_back(p_args);
    // Counts the age III box at the very moment synched is raised. Checking after the frames could
    // not tell whether the refill came before or after the event.
    if (&p_event == &m_synched) cardsAtSynched = m.ageIII.Count();
  }
  void OnNotice(Event&, const Args& p_args) {
    NetworkNotificationType type{};
    std::string text;
    // A notice whose arguments cannot be parsed fails the test and is not added to the list.
    ASSERT_TRUE(Event::TryParseArgs(type, text, p_args));
    notices.push_back(NetworkNotificationTypeName(type) + " " + text);
  }
  // Messages are kept, not answered on arrival, so a test can reply later, in any order, or leave
  // one unanswered.
  void OnHostReceived(const IncommingMessagePtr& p_message) { atHost.push_back(p_message); }
  int Count(const std::string& p_event) const {
    return static_cast<int>(std::count(raised.begin(), raised.end(), p_event));
  }
  int Logged(Zelmor::LogLevel p_level, const std::string& p_part) const { return recorder.Count(p_level, p_part); }

  // Incoming messages and disconnections are handled on engine updates, so tests step a few frames
  // before looking at the events.
  void Frames(int p_count = 3) { m_engine->StepFrames(p_count); }

  // This device joins a local-network host played by the test.
  void JoinAsGuest() {
    // Messages from an earlier join would shift the indices the tests use for answering.
    atHost.clear();
    match->ConnectToGame("127.0.0.1", 25000, nullptr);
    Frames();
    ASSERT_TRUE(gameSocket);
    ASSERT_EQ(match->ConnectedPeers().size(), 1u);
    notices.clear();  // the link's own notice
  }
  // This device hosts; the test's guest connects.
  void HostWithGuest() {
    match->StartLocalGameServer(25000, nullptr);
    Frames();
    ASSERT_TRUE(server);
    // The test's own guest end; whatever it sends travels through the server socket to the hosting
    // module.
    guest = server->Connect();
    Frames();
    ASSERT_EQ(match->ConnectedPeers().size(), 1u);
  }

  // The guest's synchronisation: its requests reach the test's host end.
  void StartSync() {
    atHost.clear();
    // Raising the event makes the guest send its requests, and PumpAll carries them to atHost
    // without stepping a frame.
    m_syncGame.Raise();
    gameSocket->PumpAll();
  }
  // Answers the container request at p_index of the host end's list.
  void AnswerContainer(std::size_t p_index, ResponseStatus p_status, const std::optional<Bytes>& p_body) {
    // Guards the index, since a missing request would otherwise read past the end of the list.
    ASSERT_LT(p_index, atHost.size());
    atHost[p_index]->Respond(p_body, nullptr, p_status);
  }
  // Builds a container answer: a four-byte count followed by one byte per id.
  static Bytes Ids(std::vector<std::uint8_t> p_ids) { return ContainerData(std::move(p_ids)).ToBytes(); }
  // The answers of a host whose boxes hold its shuffled deal.
  void AnswerAllFromHost(bool p_hostStarts) {
    ASSERT_EQ(atHost.size(), 8u);
    // Entry i answers container i + 1. Ids 10, 11 and 12 are the first three cards, in the
    // shuffled order 12, 10 for the first container. One list is empty and another holds 99, an id
    // that belongs to no element.
    const std::vector<Bytes> bodies = {Ids({12, 10}), Ids({11}),  Ids({10, 11, 12}), Ids({100}),
                                       Ids({}),       Ids({150}), Ids({99})};
    // Answered last to first: the synched event still comes after every refill.
    ReplyFirstPlayerData first;
    first.p_playerServerStart = p_hostStarts;
    atHost[7]->Respond(first, nullptr, ResponseStatus::Success);
    // The condition tests i before lowering it, so the body sees 6 down to 0 and the unsigned
    // index does not wrap.
    for (std::size_t i = 7; i-- > 0;) AnswerContainer(i, ResponseStatus::Success, bodies[i]);
    gameSocket->PumpAll();
  }

  // Reads the ids from the container requests only, in the order sent; the first-player request is
  // skipped.
  std::vector<std::uint8_t> AskedIds() const {
    std::vector<std::uint8_t> ids;
    for (const auto& message : atHost)
      if (message->MsgCode() == Code(TarvoProtocol::RequestDataContainer))
        ids.push_back(message->Deserialize<SyncContainerData>()->ContainerNetworkID);
    return ids;
  }
  template <class C>
  static std::vector<std::string> Names(const C& p_container) {
    // Keeps the container's order, so a comparison also catches a copy that has the right cards in
    // the wrong sequence.
    std::vector<std::string> names;
    for (const auto* element : p_container.Objects()) names.push_back(element->Id());
    return names;
  }

  // From the test's guest end: a request and its answer.
  struct Answer {
    // A count of 0 means that no answer came, which is the expected outcome for an unknown
    // container.
    int calls = 0;
    ResponseStatus status = ResponseStatus::Default;
    std::optional<Bytes> body;
  };
  std::shared_ptr<Answer> AskHost(std::int16_t p_code, std::optional<Bytes> p_body) {
    // Shared with the reply callback, so the object still exists if an answer arrives after this
    // function has returned.
    auto answer = std::make_shared<Answer>();
    guest->Client()->SendMessage(
        Message::Create(p_code, std::move(p_body)),
        [answer](ResponseStatus p_status, const IncommingMessagePtr& p_reply, NetworkError) {
          ++answer->calls;
          answer->status = p_status;
          // A reply may be absent, in which case body stays empty.
          if (p_reply) answer->body = p_reply->AsBytes();
        },
        30, DeliveryType::ReliableSequenced);
    guest->PumpAll();
    return answer;
  }

  // Read when the fixture is constructed, before a test can change the default, so TearDown has
  // the right value to restore.
  std::int32_t m_timeout = PeerBase::DefaultTimeoutSecs.load();
  Testing::InMatchModel m;
  Event m_notices, m_joiningQuick, m_joiningLocal, m_sendClientReady, m_sendServerReady, m_syncGame, m_syncAction,
      m_sendClientSynched;
  Event m_showNames, m_clientReady, m_serverReady, m_synched, m_action, m_lost, m_leaves, m_disconnect;
  std::map<Event*, std::string> m_names;

  TarvoMatchClientModule* match = nullptr;
  TarvoGameModule* game = nullptr;
  // The server is set after hosting, gameSocket after joining and guest by HostWithGuest; until
  // then each is null.
  std::shared_ptr<ZlmTest::InMemoryServerSocket> server;
  std::shared_ptr<Zelmor::Testing::InMemoryClientSocket> gameSocket;
  std::shared_ptr<Zelmor::Testing::InMemoryPeerPair> guest;
  std::vector<IncommingMessagePtr> atHost;
  std::vector<std::string> raised;
  // Holds the arguments of the raise at the same index in raised.
  std::vector<Args> raisedArgs;
  std::vector<std::string> notices;
  int cardsAtSynched = -1;
};

TEST_F(TarvoGameModuleTest, TheGuestCopiesEveryContainerAndTheFirstPlayerThenRaisesSynchedAfterTheRefills) {
  JoinAsGuest();
  // Leftovers from an earlier match: the synchronisation has to clear these before the host's
  // answers arrive.
  m.discard.Add(&m.cards[3], true);
  m.playerMonuments.Add(&m.monuments[0], true);
  StartSync();
  EXPECT_EQ(notices, std::vector<std::string>{"Info " + Text("networkMsg/game/preparingGame")});
  // Seven container requests in the model's order, then the first player; every one sequenced.
  EXPECT_EQ(AskedIds(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  ASSERT_EQ(atHost.size(), 8u);
  EXPECT_EQ(atHost[7]->MsgCode(), Code(TarvoProtocol::RequestFirstPlayer));
  for (const DeliveryType delivery : gameSocket->Pair().Client()->SentDeliveries())
    EXPECT_EQ(delivery, DeliveryType::ReliableSequenced);
  // One entry for each of the eight open requests; it falls to zero once they are all answered.
  EXPECT_EQ(game->AwaitedCount(), 8u);
  // The player's and opponent's containers are emptied before any answer.
  EXPECT_EQ(m.discard.Count(), 0);
  EXPECT_EQ(m.playerMonuments.Count(), 0);

  AnswerAllFromHost(true);
  EXPECT_EQ(game->AwaitedCount(), 0u);
  // All answers have been processed here, yet the event waits for the coming frames so that
  // listeners see filled containers.
  EXPECT_EQ(Count("synched"), 0);  // queued behind the refills
  Frames();
  EXPECT_EQ(raised, std::vector<std::string>{"synched"});
  EXPECT_EQ(cardsAtSynched, 3);
  // The host sent 12, 10, so card2 has to come before card0.
  EXPECT_EQ(Names(m.ageI), (std::vector<std::string>{"card2", "card0"}));
  EXPECT_EQ(Names(m.ageII), std::vector<std::string>{"card1"});
  EXPECT_EQ(Names(m.ageIII), (std::vector<std::string>{"card0", "card1", "card2"}));
  EXPECT_EQ(m.tokenBox.Count(), 1);
  EXPECT_EQ(m.tokenBoard.Count(), 0);  // a copy of nothing is a copy
  EXPECT_EQ(m.monumentBoard.Count(), 1);
  EXPECT_EQ(m.monumentBox.Count(), 0);  // id 99 names nothing
  // True: the host's own player, the guest's opponent, starts.
  EXPECT_EQ(m.players.FirstPlayer(), &m.opponent);
  // The id list is logged as received, separately from the resolved elements.
  EXPECT_EQ(Logged(Zelmor::LogLevel::Info, "[SYNC] Container #3 : 3 element(s) - 10 11 12 "), 1);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Info, "[SYNC] box/age3 synchro : 3 élément(s)\ncard0 (#10)"), 1);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Info, "null (#99)"), 1);
  EXPECT_EQ(notices.size(), 1u);

  // The guest's own player starts on false.
  StartSync();
  AnswerAllFromHost(false);
  Frames();
  // The list of raised events was not cleared, so the second synchronisation brings the total to
  // two.
  EXPECT_EQ(Count("synched"), 2);
  EXPECT_EQ(m.players.FirstPlayer(), &m.player);
}

TEST_F(TarvoGameModuleTest, AFailedCopyFailsTheSynchronisationLeavesTheMatchAndTheNextOneStartsAfresh) {
  struct Row {
    const char* label;
    std::size_t failing;  // which of the eight answers goes wrong
    ResponseStatus status;
    std::optional<Bytes> body;
    std::string notice;
  };
  // The first body announces five ids but holds only one. The refused copy has a readable empty
  // body, which shows that the status alone is enough to fail it. Index 7 is the first-player
  // request, where a refusal and a missing body lead to different notices.
  const std::vector<Row> rows = {
      {"an unreadable copy", 2, ResponseStatus::Success, ZlmTest::Hex("00 00 00 05 0C"),
       "Error " + Text("networkMsg/game/deserializationError")},
      {"a refused copy", 4, ResponseStatus::DataInvalid, Ids({}),
       "Error " +
           WithError("networkMsg/game/gameDisconnected", S_Network::GetStringError(ResponseStatus::DataInvalid))},
      {"a refused first player", 7, ResponseStatus::Failed, std::nullopt,
       "Error " + WithError("networkMsg/game/syncFPFailed", S_Network::GetStringError(ResponseStatus::Failed))},
      {"an unreadable first player", 7, ResponseStatus::Success, std::nullopt,
       "Error " + Text("networkMsg/game/deserializationError")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    raised.clear();
    notices.clear();
    // The previous row ended with the link closed, so each row needs a new connection.
    JoinAsGuest();
    StartSync();
    ASSERT_EQ(atHost.size(), 8u);
    // Every container but the failing one gets a valid answer, so the notice can come only from
    // the row's fault.
    for (std::size_t i = 0; i < 7; ++i)
      AnswerContainer(i, i == row.failing ? row.status : ResponseStatus::Success,
                      i == row.failing ? row.body : Ids({10}));
    ReplyFirstPlayerData first;
    if (row.failing == 7)
      atHost[7]->Respond(row.body, nullptr, row.status);
    else
      atHost[7]->Respond(first, nullptr, ResponseStatus::Success);
    gameSocket->PumpAll();
    Frames();
    // The last notice is compared because the list begins with the "preparing" one.
    EXPECT_EQ(notices.back(), row.notice);
    // Exactly one event: a failed copy must not be followed by synched, even though the other
    // answers were good.
    EXPECT_EQ(raised, std::vector<std::string>{"disconnect"});
    // The failed request's entry stays in the count, which is what keeps synched from being
    // raised.
    EXPECT_GT(game->AwaitedCount(), 0u);
    // The match was left: the game link is closed.
    EXPECT_FALSE(match->GameClientSocket());
    // Index 2 is the age III box. The single id that could be read from the broken body must not
    // end up in it.
    if (row.failing == 2) {
      EXPECT_EQ(m.ageIII.Count(), 0);
    }
  }
  // A later synchronisation is not held back by the entries the failed ones left.
  raised.clear();
  JoinAsGuest();
  StartSync();
  // Eight and not more: entries left by the failed rounds would otherwise keep the count above
  // zero after all answers.
  EXPECT_EQ(game->AwaitedCount(), 8u);
  AnswerAllFromHost(true);
  Frames();
  EXPECT_EQ(raised, std::vector<std::string>{"synched"});
}

TEST_F(TarvoGameModuleTest, AContainerRequestTheHostNeverAnswersTimesOutIntoTheDisconnectionNotice) {
  // Lowered before the requests are sent so they run with the short limit.
  PeerBase::DefaultTimeoutSecs = 1;
  JoinAsGuest();
  StartSync();
  // The host knows every container but the age II box.
  for (std::size_t i = 0; i < 7; ++i)
    if (i != 1) AnswerContainer(i, ResponseStatus::Success, Ids({10}));
  ReplyFirstPlayerData first;
  atHost[7]->Respond(first, nullptr, ResponseStatus::Success);
  gameSocket->PumpAll();
  // The 1 s time-out, however slowly a loaded machine runs it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The first notice is "preparing", so the loop waits for a second one. The deadline ends the
  // wait with a failed check instead of a hang if no time-out arrives.
  while (notices.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames(1);
  }
  Frames();
  EXPECT_EQ(notices.back(), "Error " + WithError("networkMsg/game/gameDisconnected", Text("errors/net/timeout")));
  EXPECT_EQ(raised, std::vector<std::string>{"disconnect"});
  EXPECT_FALSE(match->GameClientSocket());
  // The unanswered container stays empty.
  EXPECT_EQ(m.ageII.Count(), 0);
}

// Plays the guest against a hosting module and checks the exact bytes of its answers.
TEST_F(TarvoGameModuleTest, TheHostAnswersContainerAndFirstPlayerRequests) {
  m.ageI.Add(&m.cards[2], true);
  m.ageI.Add(&m.cards[3], true);  // no id: left out of the answer
  m.ageI.Add(&m.cards[0], true);
  m.players.FixFirstPlayer(&m.player);
  HostWithGuest();
  SyncContainerData asked;
  asked.ContainerNetworkID = 1;
  auto answer = AskHost(Code(TarvoProtocol::RequestDataContainer), asked.ToBytes());
  ASSERT_EQ(answer->calls, 1);
  EXPECT_EQ(answer->status, ResponseStatus::Success);
  // Two of the three cards have ids, so the count is 2, followed by 12 (0C) and 10 (0A) in
  // container order.
  EXPECT_EQ(ZlmTest::ToHex(*answer->body), "00 00 00 02 0C 0A");

  // A request without a body cannot name a container. It is still answered, with DataInvalid and
  // an empty list, so the guest need not wait for its time-out.
  answer = AskHost(Code(TarvoProtocol::RequestDataContainer), std::nullopt);
  ASSERT_EQ(answer->calls, 1);
  EXPECT_EQ(answer->status, ResponseStatus::DataInvalid);
  EXPECT_EQ(ZlmTest::ToHex(*answer->body), "00 00 00 00");

  asked.ContainerNetworkID = 200;
  answer = AskHost(Code(TarvoProtocol::RequestDataContainer), asked.ToBytes());
  EXPECT_EQ(answer->calls, 0);  // no such container: no answer at all

  answer = AskHost(Code(TarvoProtocol::RequestFirstPlayer), std::nullopt);
  ASSERT_EQ(answer->calls, 1);
  EXPECT_EQ(answer->status, ResponseStatus::Success);
  // One byte, from the host's point of view: 01 while its own player starts, 00 below when the
  // opponent does.
  EXPECT_EQ(ZlmTest::ToHex(*answer->body), "01");
  m.players.FixFirstPlayer(&m.opponent);
  answer = AskHost(Code(TarvoProtocol::RequestFirstPlayer), std::nullopt);
  EXPECT_EQ(ZlmTest::ToHex(*answer->body), "00");
  // The synchronisation is the guest's: on the host it does nothing.
  m_syncGame.Raise();
  // No request was opened, as the host already owns the deal.
  EXPECT_EQ(game->AwaitedCount(), 0u);
  EXPECT_TRUE(notices.empty() || notices.back().find("preparingGame") == std::string::npos);
}

TEST_F(TarvoGameModuleTest, TheHostHearsOnlyItsGuestAndLeavesReservedCodesUnhandled) {
  HostWithGuest();
  PlayerInfoData info;
  info.Elo = 1300;
  info.PortraitID = 2;
  info.Username = "bob";
  guest->Client()->SendMessage(Message::Create(Code(TarvoProtocol::ClientReady), info), DeliveryType::ReliableSequenced,
                               nullptr);
  guest->PumpAll();
  Frames();
  // Names are raised before client-ready, so raisedArgs[1] below belongs to client-ready.
  EXPECT_EQ(raised, (std::vector<std::string>{"names", "client-ready"}));
  GameConfigSO* config = nullptr;
  ASSERT_TRUE(Event::TryParseArgs(config, raisedArgs[1]));
  EXPECT_EQ(config, &m.config);
  EXPECT_EQ(m.opponent.Pseudo(), "bob");
  EXPECT_EQ(m.opponentPortrait.Value(), 2);
  EXPECT_EQ(m.opponentElo.Value(), 1300);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Info, "[TARVO] Client prêt !"), 1);

  // A second device is turned away by the link; what it still gets to the host is dropped.
  const auto intruder = server->Connect();
  Frames();
  info.Username = "mallory";
  // The bytes are put straight on the server's side of the second connection, because the link
  // would not carry them for a refused device.
  intruder->Server()->Deliver(
      Message::Create(Code(TarvoProtocol::ClientReady), info)->ToBytes(intruder->Client().get()));
  GameActionData move;
  move.action = 0x00050C01;
  intruder->Server()->Deliver(
      Message::Create(Code(TarvoProtocol::GameAction), move)->ToBytes(intruder->Client().get()));
  Frames();
  // The guest's name must survive the second device's message.
  EXPECT_EQ(m.opponent.Pseudo(), "bob");
  EXPECT_EQ(Count("action"), 0);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Warning, "ClientReady d'un peer hors de la partie"), 1);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Warning, "GameAction d'un peer hors de la partie"), 1);

  // The guest's own moves arrive; an unreadable one arrives without a value.
  guest->Client()->SendMessage(Message::Create(Code(TarvoProtocol::GameAction), move), DeliveryType::ReliableSequenced,
                               nullptr);
  // One byte is too short for the four-byte action.
  guest->Client()->SendMessage(Message::Create(Code(TarvoProtocol::GameAction), ZlmTest::Hex("01")),
                               DeliveryType::ReliableSequenced, nullptr);
  guest->PumpAll();
  Frames();
  // The two moves follow names and client-ready, so their arguments sit at indices 2 and 3.
  ASSERT_EQ(Count("action"), 2);
  std::int32_t value = 0;
  ASSERT_TRUE(Event::TryParseArgs(value, raisedArgs[2]));
  EXPECT_EQ(value, 0x00050C01);
  EXPECT_TRUE(raisedArgs[3].empty());
  // 0x00050C01 is 5 * 65536 + 12 * 256 + 1 = 330753; the log shows the value in decimal.
  EXPECT_EQ(Logged(Zelmor::LogLevel::Debug, "HandleGameAction - Data : 330753"), 1);
  EXPECT_EQ(Logged(Zelmor::LogLevel::Debug, "HandleGameAction - Data : null"), 1);

  // 504 and 507 have no handler.
  for (const TarvoProtocol code : {TarvoProtocol::StartNetGame, TarvoProtocol::GameActionTimeOut})
    guest->Client()->SendMessage(Message::Create(Code(code)), DeliveryType::ReliableSequenced, nullptr);
  guest->PumpAll();
  Frames();
  // One warning for each of the two codes; neither may raise an event.
  EXPECT_EQ(Logged(Zelmor::LogLevel::Warning, "Message non géré : "), 2);

  // 503 raises the host's synched.
  guest->Client()->SendMessage(Message::Create(Code(TarvoProtocol::ClientSynched)), DeliveryType::ReliableSequenced,
                               nullptr);
  guest->PumpAll();
  Frames();
  EXPECT_EQ(raised.back(), "synched");
}

TEST_F(TarvoGameModuleTest, TheReadyHandshakeMessagesGoOutOnTheirSideOnly) {
  JoinAsGuest();
  // Guest side: client-ready carries the account's values, "Guest" without an account.
  m.accountElo.Value(1280);
  m.accountPortrait.Value(4);
  m_sendServerReady.Raise();  // the host's: nothing here
  m_sendClientReady.Raise();
  m_sendClientSynched.Raise();
  // The action is passed as an explicit std::int32_t so that the argument has the type the module
  // reads.
  m_syncAction.Raise({std::int32_t{0x03090C83}});
  gameSocket->PumpAll();
  // Four events were raised but three messages arrived, because server-ready belongs to the host
  // and sends nothing from a guest.
  ASSERT_EQ(atHost.size(), 3u);
  EXPECT_EQ(atHost[0]->MsgCode(), Code(TarvoProtocol::ClientReady));
  const auto info = atHost[0]->Deserialize<PlayerInfoData>();
  EXPECT_EQ(info->Elo, 1280);
  EXPECT_EQ(info->PortraitID, 4);
  EXPECT_EQ(info->Username, "Guest");
  EXPECT_EQ(atHost[1]->MsgCode(), Code(TarvoProtocol::ClientSynched));
  EXPECT_EQ(atHost[2]->Deserialize<GameActionData>()->action, 0x03090C83);
  // 501 from the host raises server-ready; 500 on the guest changes nothing.
  auto hostEnd = gameSocket->ServerPeer();
  hostEnd->SendMessage(Message::Create(Code(TarvoProtocol::ServerReadyToPlay)), DeliveryType::ReliableSequenced,
                       nullptr);
  PlayerInfoData stray;
  stray.Username = "stray";
  hostEnd->SendMessage(Message::Create(Code(TarvoProtocol::ClientReady), stray), DeliveryType::ReliableSequenced,
                       nullptr);
  gameSocket->PumpAll();
  Frames();
  // Only the 501 shows up. The 500 carried a name, and the still empty opponent name proves that
  // it was ignored.
  EXPECT_EQ(raised, std::vector<std::string>{"server-ready"});
  EXPECT_EQ(m.opponent.Pseudo(), "");
  // A failed send shows its notice.
  gameSocket->Pair().Client()->FailSends(NetworkError::NotConnected);
  // The same event as before, now with a link that refuses to send; the notice includes the text
  // of the network error.
  m_sendClientReady.Raise();
  Frames();
  EXPECT_EQ(notices.back(), "Error " + WithError("networkMsg/game/sendCReadyFailed",
                                                 S_Network::GetStringError(NetworkError::NotConnected)));
}

TEST_F(TarvoGameModuleTest, TheOpponentComesFromTheLobbyOrTheDiscoveryRecord) {
  Zelmor::Services::LobbyRecord lobby;
  lobby.data = HostLobbyData("alice", 1003, 1310);
  m_joiningQuick.Raise({lobby});
  EXPECT_EQ(m.opponent.Pseudo(), "alice");
  EXPECT_EQ(m.opponentPortrait.Value(), 1003);
  EXPECT_EQ(m.opponentElo.Value(), 1310);
  // A lobby record without its Elo entry is incomplete, so the raise that follows leaves the
  // opponent unchanged and raises no names event.
  lobby.data.erase(TarvoLobbyKeys::LOBBY_DATAKEY_TARVO_ELO);
  m_joiningQuick.Raise({lobby});
  m_joiningLocal.Raise({std::string("10.0.0.2"), std::string(""), std::int32_t{7}, std::int32_t{1200}});
  // The discovery record had an empty name, which is replaced by "Guest".
  EXPECT_EQ(m.opponent.Pseudo(), "Guest");
  EXPECT_EQ(m.opponentElo.Value(), 1200);
  m_joiningLocal.Raise({std::string("10.0.0.2"), std::string("carol"), std::int32_t{7}});
  // The last record had three arguments and no Elo, so it was dropped whole and its name was not
  // taken over.
  EXPECT_EQ(m.opponent.Pseudo(), "Guest");
  // Four raises but two name events: one from the full lobby record and one from the full
  // discovery record.
  EXPECT_EQ(raised, (std::vector<std::string>{"names", "names"}));
}

TEST_F(TarvoGameModuleTest, DisconnectionReasonsRaiseTheirEventsThenTheDisconnectEvent) {
  struct Row {
    GameDisconnectionReason reason;
    NetworkError error;
    std::vector<std::string> events;
    std::vector<std::string> notices;
  };
  // An Error without a network error stays silent. With one it shows a notice and raises only the
  // disconnect event, while a lost connection or a leaving opponent raises its own event first and
  // shows no notice.
  const std::vector<Row> rows = {
      {GameDisconnectionReason::Error, NetworkError::NoError, {}, {}},
      {GameDisconnectionReason::Error,
       NetworkError::HostUnavailable,
       {"disconnect"},
       {"Error " + WithError("networkMsg/game/gameDisconnected", Text("errors/net/hostUnavailable"))}},
      {GameDisconnectionReason::ConnectionLost, NetworkError::Timeout, {"connection-lost", "disconnect"}, {}},
      {GameDisconnectionReason::OpponentLeave, NetworkError::NoError, {"opponent-leaves", "disconnect"}, {}},
  };
  // Match control hears the two surrender events while the match is played.
  GameController control;
  CurrentGameStatusSO status;
  GameStatusSO playing;
  GameOverSO outcome;
  VictoryType abandon;
  // The surrender handlers are exercised with the current status equal to the playing status, as
  // during a match.
  status.Value(&playing);
  control.m_gameStatus = &status;
  control.m_playingGameStatus = &playing;
  control.m_playersCtrl = &m.players;
  control.m_gameOverSO = &outcome;
  control.m_abandon = &abandon;
  m_lost.Register(nullptr, {&control, &GameController::HandlePlayerLostConnection});
  m_leaves.Register(nullptr, {&control, &GameController::HandleOpponentLeaves});
  for (const Row& row : rows) {
    raised.clear();
    notices.clear();
    // Removes the previous row's winner, so a row that expects none cannot fail or pass on old
    // data.
    outcome.Clear();
    for (const auto& callback : match->OnGameDisconnectResult)
      if (callback) callback(row.reason, row.error);
    EXPECT_TRUE(raised.empty());  // handled on the next update
    Frames();
    EXPECT_EQ(raised, row.events) << static_cast<int>(row.reason);
    EXPECT_EQ(notices, row.notices) << static_cast<int>(row.reason);
    // Whoever drops out loses: a lost connection gives the win to the opponent, a leaving opponent
    // gives it to this player, and a plain error names no winner.
    PlayerSO* winner = row.reason == GameDisconnectionReason::ConnectionLost  ? &m.opponent
                       : row.reason == GameDisconnectionReason::OpponentLeave ? &m.player
                                                                              : nullptr;
    EXPECT_EQ(outcome.Winner, winner) << static_cast<int>(row.reason);
    EXPECT_EQ(outcome.VictoryType, winner != nullptr ? &abandon : nullptr);
  }
  // control is a local while the events belong to the fixture, so the handlers must be removed
  // before control is destroyed.
  m_lost.Unregister(nullptr, {&control, &GameController::HandlePlayerLostConnection});
  m_leaves.Unregister(nullptr, {&control, &GameController::HandleOpponentLeaves});
}

}  // namespace
}  // namespace Tarvo
