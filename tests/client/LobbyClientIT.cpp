#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/support/ClientProcess.h"
#include "support/HostedServicesProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::HostedServicesProcess;
using Json = ClientProcess::Json;

// tarvo_client processes meeting through the hosted_services stand-in: lobby, relay and game link.
class LobbyClientIT : public ::testing::Test {
 protected:
  // A client with a data folder of its own, no master server, the lobby refreshed every second.
  std::unique_ptr<ClientProcess> Client(const std::string& p_name,
                                        std::vector<std::pair<std::string, std::string>> p_environment = {},
                                        std::vector<std::string> p_extra = {}) {
    // Port 0 lets the system pick a free game port, so several clients can run on one machine. The
    // one-second refresh and heartbeat set the scale for the pauses in the tests below.
    ClientProcess::Options options;
    options.arguments = {"--master",          "127.0.0.1:9",
                         "--data-dir",        (m_root / p_name / "data").string(),
                         "--key-dir",         (m_root / p_name / "keys").string(),
                         "--services",        m_services.Url(),
                         "--game-address",    "127.0.0.1",
                         "--game-port",       "0",
                         "--lobby-refresh",   "1000",
                         "--lobby-heartbeat", "1000"};
    // Extra arguments go after the defaults, and tests use this to replace one: a second
    // "--lobby-refresh" or "--services" is meant to win over the first.
    options.arguments.insert(options.arguments.end(), p_extra.begin(), p_extra.end());
    options.environment = std::move(p_environment);
    return std::make_unique<ClientProcess>(options);
  }

  // The lobby id of a match the host made, or "".
  std::string Create(ClientProcess& p_host, const std::string& p_command = "lobby create alice 2 1 pw 257") {
    // Failures are recorded with EXPECT because the function returns a value, so callers must
    // check for an empty id before using it. The expected domain is fixed at 257, so a different
    // p_command still has to ask for that domain.
    const auto created = p_host.Run(p_command, "CreateMatch", 30s);
    EXPECT_TRUE(created) << p_host.Output();
    if (!created) return {};
    EXPECT_EQ(created->value("error", ""), "NoError") << p_host.Output();
    EXPECT_EQ(created->value("domain", 0), 257);
    return created->value("lobby", "");
  }
  std::optional<Json> Join(ClientProcess& p_guest, const std::string& p_lobby, const std::string& p_password = "pw") {
    // The domain is the 257 that Create uses. The long wait leaves room for joins that end by
    // running into a time-out.
    return p_guest.Run("lobby join " + p_lobby + " 257 " + p_password, "JoinMatch", 40s);
  }

  Json Lobby(const std::string& p_id) const {
    const Json state = m_services.AdminState();
    for (const Json& lobby : state.value("lobbies", Json::array()))
      if (lobby.value("id", "") == p_id) return lobby;
    return nullptr;
  }
  // Keeps the order in which the service lists the players; the tests take index 0 as the host and
  // index 1 as the guest. A lobby that no longer exists gives an empty list.
  std::vector<std::string> Players(const std::string& p_id) const {
    std::vector<std::string> ids;
    const Json lobby = Lobby(p_id);
    if (lobby.is_object())
      for (const Json& player : lobby["players"]) ids.push_back(player.value("id", ""));
    return ids;
  }
  // With an empty p_error events of that name count whatever their error; otherwise the error must
  // match too.
  static int CountEvent(const ClientProcess& p_client, const std::string& p_name, const std::string& p_error = "") {
    const auto lines = p_client.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Json& p_line) {
      return ClientProcess::Event(p_name)(p_line) && (p_error.empty() || p_line.value("error", "") == p_error);
    }));
  }
  static int CountLogs(const ClientProcess& p_client, const std::string& p_text) {
    const auto lines = p_client.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), ClientProcess::LogContaining(p_text)));
  }
  // The text is captured by value because the returned predicate outlives the argument, for
  // instance when a literal was converted into a temporary string. The match is on the whole text,
  // not on a part.
  static std::function<bool(const Json&)> GameText(const std::string& p_text) {
    return
        [p_text](const Json& p_line) { return p_line.value("ev", "") == "game" && p_line.value("text", "") == p_text; };
  }
  // Reads the whole file at once. A client still running may add to it, so call this after the
  // client has ended.
  std::string LogFile(const std::string& p_name) const {
    std::ifstream in(m_root / p_name / "data" / "tarvo_client.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Declared before the folder and outliving the clients, which are locals of the tests, so no
  // client loses its services while it is shutting down.
  HostedServicesProcess m_services;
  const ZlmTest::TempFolder m_root{"zlm_lobby_it_"};
};

TEST_F(LobbyClientIT, HostAndGuestMeetPlayThroughTheRelayAndLeave) {
  auto host = Client("host");
  auto guest = Client("guest");
  // Two custom entries are passed: "tarvo_elo" is a free key and is kept, "domain" is reserved and
  // must be dropped without failing the creation or changing the 257 given before it.
  const std::string id = Create(*host, "lobby create alice 2 1 pw 257 tarvo_elo=1300 domain=999");
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(host->WaitFor(ClientProcess::LogContaining("Failed to add custom data : domain - Reserved key."), 0, 5s));

  // The five reserved keys with their visibilities and indexes; the custom key kept, its domain not.
  const Json lobby = Lobby(id);
  ASSERT_TRUE(lobby.is_object()) << m_services.AdminState().dump();
  const Json& data = lobby["data"];
  struct Key {
    const char* key;
    const char* visibility;
    const char* index;
  };
  for (const Key& key : {Key{"domain", "public", "N1"}, Key{"password", "public", ""}, Key{"relayAlloc", "member", ""},
                         Key{"hostId", "member", ""}, Key{"public", "member", "N2"}, Key{"tarvo_elo", "public", ""}}) {
    ASSERT_TRUE(data.contains(key.key)) << key.key;
    EXPECT_EQ(data[key.key].value("visibility", ""), key.visibility) << key.key;
    // An entry without an index reads as an empty text here, so the empty column in the table
    // means that the key must not be indexed.
    EXPECT_EQ(data[key.key].value("index", ""), key.index) << key.key;
  }
  EXPECT_EQ(data["domain"]["value"], "257");
  EXPECT_EQ(data["password"]["value"], "pw");
  EXPECT_EQ(data["public"]["value"], "1");
  EXPECT_EQ(data["tarvo_elo"]["value"], "1300");
  const std::string hostPlayer = lobby["players"][0]["id"];
  EXPECT_EQ(data["hostId"]["value"], hostPlayer);
  // Kept for the end of the test, where the outputs and log files are searched for it.
  const std::string joinCode = data["relayAlloc"]["value"];

  const auto listed = guest->Run("lobby list - 257", "ListMatches", 15s);
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->value("ok", false));
  ASSERT_EQ(listed->at("lobbies").size(), 1u);
  EXPECT_EQ(listed->at("lobbies")[0]["id"], id);

  // The wrong password is tried first on purpose: the refused join must leave the guest able to
  // join the same lobby straight afterwards, and the player count of 2 below shows that it left no
  // extra entry.
  const auto wrong = Join(*guest, id, "nope");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->value("error", ""), "NetworkArgumentMismatch");
  const auto joined = Join(*guest, id);
  ASSERT_TRUE(joined) << guest->Output();
  ASSERT_EQ(joined->value("error", ""), "NoError") << guest->Output();
  EXPECT_TRUE(guest->WaitFor(ClientProcess::Event("GameConnection"), 0, 10s));
  EXPECT_TRUE(host->WaitFor(ClientProcess::Event("GameJoinedByPeer"), 0, 10s));
  const std::vector<std::string> players = Players(id);
  ASSERT_EQ(players.size(), 2u);
  const std::string& guestPlayer = players[1];
  EXPECT_TRUE(host->WaitFor(ClientProcess::LogContaining("au PlayerId : " + guestPlayer), 0, 10s));
  EXPECT_EQ(CountLogs(*guest, "Sending PlayerLobbyID"), 1);

  // Game messages both ways through the relay.
  guest->Send("game send hello host");
  EXPECT_TRUE(host->WaitFor(GameText("hello host"), 0, 10s)) << host->Output();
  host->Send("game send hello guest");
  EXPECT_TRUE(guest->WaitFor(GameText("hello guest"), 0, 10s)) << guest->Output();
  const Json relay = m_services.AdminState()["relay"];
  int hosts = 0;
  int guests = 0;
  // The forwarded counters show that the two messages really passed through the relay; if the
  // clients had found a direct way on this one machine, the texts would still arrive but the
  // counters would stay at 0.
  for (const Json& allocation : relay["allocations"]) {
    if (allocation["kind"] == "host") {
      ++hosts;
      EXPECT_FALSE(allocation["bound"].is_null());
      EXPECT_GT(allocation["forwarded"].get<int>(), 0);
    } else {
      ++guests;
      EXPECT_FALSE(allocation["relayPort"].is_null());  // the host sees the guest at a relay port
      EXPECT_GT(allocation["forwarded"].get<int>(), 0);
    }
  }
  EXPECT_EQ(hosts, 1);
  EXPECT_EQ(guests, 1);

  // The guest leaves: gone from the lobby, the host told, the guest's own link ends quietly.
  const auto left = guest->Run("lobby leave", "LeaveCurrentMatch", 15s);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->value("error", ""), "NoError");
  EXPECT_TRUE(host->WaitFor(ClientProcess::Event("GameLeftByPeer"), 0, 10s));
  EXPECT_EQ(Players(id), std::vector<std::string>{hostPlayer});
  // Longer than the one-second refresh, so a disconnection raised by the next lobby cycle would
  // have been printed by now.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(CountEvent(*guest, "GameDisconnection"), 0);

  // Another guest, then the host leaves: beside the closed link, HostUnavailable once, within a cycle.
  auto second = Client("second");
  // An absent answer is turned into an empty object, whose missing error reads as "" and fails the
  // comparison instead of dereferencing an empty optional.
  ASSERT_EQ(Join(*second, id).value_or(Json::object()).value("error", ""), "NoError") << second->Output();
  EXPECT_TRUE(host->WaitFor(ClientProcess::Event("GameJoinedByPeer"), 0, 10s));
  const auto hostLeft = host->Run("lobby leave", "LeaveCurrentMatch", 15s);
  ASSERT_TRUE(hostLeft);
  // Closing the link may print a GameDisconnection with another error, so the predicate insists on
  // HostUnavailable. With a refresh each second, 2500 ms leaves room for two cycles.
  EXPECT_TRUE(second->WaitFor(
      [](const Json& p_line) {
        return ClientProcess::Event("GameDisconnection")(p_line) && p_line.value("error", "") == "HostUnavailable";
      },
      0, 2500ms))
      << second->Output();
  // At least two more refreshes pass here. Each of them finds the host gone again, and the count
  // must stay at 1.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(CountEvent(*second, "GameDisconnection", "HostUnavailable"), 1);

  // The join code is in no log line, log file or panel text.
  host->Send("lobby print");
  // Each client is ended before its output is searched, so that lines printed while shutting down
  // are covered as well.
  for (ClientProcess* client : {host.get(), guest.get(), second.get()}) {
    client->Send("quit");
    client->WaitForExit();
    EXPECT_EQ(client->Output().find(joinCode), std::string::npos);
  }
  for (const char* name : {"host", "guest", "second"})
    EXPECT_EQ(LogFile(name).find(joinCode), std::string::npos) << name;
}

TEST_F(LobbyClientIT, AGuestKilledOutrightIsRemovedFromTheLobbyBeforeTheHostHearsItLeft) {
  // Shortens the time after which a silent peer counts as lost to two seconds, so that the host
  // notices the killed guest well within the 15 seconds allowed below.
  auto host = Client("host", {{"ZLM_DISCONNECT_TIMEOUT_MS", "2000"}});
  auto guest = Client("guest");
  const std::string id = Create(*host);
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(Join(*guest, id).value_or(Json::object()).value("error", ""), "NoError") << guest->Output();
  // Waits until the host has tied the connection to a lobby player. Killed earlier, the guest
  // would leave the host without a player id to remove.
  ASSERT_TRUE(host->WaitFor(ClientProcess::LogContaining("au PlayerId"), 0, 10s));
  const std::vector<std::string> players = Players(id);
  ASSERT_EQ(players.size(), 2u);
  // A 900 naming the host binds nothing: the guest's own announcement stays.
  guest->Send("game announce " + players[0]);
  EXPECT_TRUE(host->WaitFor(ClientProcess::LogContaining("annonce l'id de l'hôte"), 0, 10s)) << host->Output();
  ::kill(guest->Pid(), SIGKILL);
  // SIGKILL gives the guest no chance to leave the lobby or close its link, so the removal has to
  // come from the host.
  std::size_t leftAt = 0;
  ASSERT_TRUE(host->WaitFor(ClientProcess::Event("GameLeftByPeer"), 0, 15s, &leftAt)) << host->Output();
  // The host's own entry is still there: had its id from the second announcement been accepted,
  // the host would have removed itself and left the guest.
  EXPECT_EQ(Players(id), std::vector<std::string>{players[0]});
  std::size_t removingAt = 0;
  ASSERT_TRUE(host->WaitFor(ClientProcess::LogContaining("Removing player from Lobby"), 0, 1s, &removingAt));
  // Both positions are line numbers in the host's output, so the smaller one was printed first:
  // removal, then the event.
  EXPECT_LT(removingAt, leftAt);
}

// One relay fault per case, each calling the guest's join back once with its code.
TEST_F(LobbyClientIT, RelayFaultsEndTheJoinWithTheirOwnCode) {
  // The arrange step runs once the lobby exists and before the guest joins. It gets the host's
  // allocation id, which is not known until then, and the host process for faults made by command.
  struct Case {
    const char* name;
    std::function<void(const std::string& p_hostAllocation, ClientProcess& p_host)> arrange;
    const char* error;
  };
  // ASSERT works here because the lambda returns nothing; a failure leaves the lambda, not the
  // test. The cases capture it by reference, so it has to stay in the scope that runs them.
  auto fault = [this](const Json& p_body) { ASSERT_EQ(m_services.AdminPost("/admin/fault", p_body), 204); };
  const std::vector<Case> cases = {
      {"unknown join code",
       [](const std::string&, ClientProcess& p_host) {
         // Replaces the stored relay code by one the relay never issued, so the guest passes the
         // lobby and fails when it looks up the allocation.
         const auto set = p_host.Run("lobby set-alloc ZZZZZZ", "SetAllocation", 10s);
         ASSERT_TRUE(set);
         ASSERT_EQ(set->value("error", ""), "NoError");
       },
       "HostUnavailable"},
      {"bind dropped",
       [&fault](const std::string& p_allocation, ClientProcess&) {
         fault({{"allocationId", p_allocation}, {"mode", "drop"}, {"phase", "bind"}, {"count", -1}});
       },
       "BindImpossible"},
      {"connect datagrams dropped",
       [&fault](const std::string& p_allocation, ClientProcess&) {
         // Binding still works in this case; what is lost comes after it, so the guest gets as far
         // as connecting and then waits in vain. That is why the code differs from the case above.
         fault({{"allocationId", p_allocation}, {"mode", "drop"}, {"phase", "data"}, {"count", -1}});
       },
       "Timeout"},
  };
  for (const Case& c : cases) {
    // Clients are named after the case, so a run starts with fresh folders and not with data left
    // by the previous one.
    auto host = Client(std::string("host-") + c.name);
    auto guest = Client(std::string("guest-") + c.name);
    const std::string id = Create(*host);
    ASSERT_FALSE(id.empty()) << c.name;
    const Json lobby = Lobby(id);
    c.arrange(lobby["players"][0].value("allocationId", ""), *host);
    const auto joined = Join(*guest, id);
    ASSERT_TRUE(joined) << c.name << guest->Output();
    EXPECT_EQ(joined->value("error", ""), c.error) << c.name;
    // Gives a second callback time to show up before the JoinMatch results are counted.
    std::this_thread::sleep_for(500ms);
    const auto lines = guest->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), ClientProcess::Result("JoinMatch")), 1) << c.name;
  }
}

// The lobby rows of the join and create tables against the stand-in's fault injector.
TEST_F(LobbyClientIT, LobbyFailuresOfTheServiceGiveTheirRowsOnce) {
  // One row holds the operation to break and the expected outcome: the error, domain and lobby id
  // in the client's answer, and the number of players the service holds afterwards.
  struct Case {
    const char* operation;
    int reason;
    bool atCreate;
    std::string password;
    std::string error;
    int domain;
    bool keepsId;
    std::size_t playersAfter;
  };
  // The rows differ by how far the join got. A failed "join" leaves the host alone and still names
  // the lobby. A failed "updatePlayer" comes after the guest was admitted: the answer has the
  // domain 257 but no id, and the guest must be out again, so one player remains.
  const std::vector<Case> cases = {
      {"create", 16500, true, "pw", "Undefined", -1, false, 0},
      {"join", 16410, false, "pw", "Undefined", -1, true, 1},
      {"updatePlayer", 16500, false, "pw", "Undefined", 257, false, 1},
      // A lobby that cannot be read is joined straight away, without the password check.
      {"get", 16408, false, "wrong", "NoError", 257, true, 2},
  };
  for (const Case& c : cases) {
    // The host's own refreshes must not take the one injected get.
    auto host = Client(std::string("host-") + c.operation, {}, {"--lobby-refresh", "600000"});
    auto guest = Client(std::string("guest-") + c.operation);
    // The count of 1 makes the fault hit a single call, so the operations that follow it, such as
    // a leave, work normally.
    const nlohmann::json fault = {{"lobbyOp", c.operation}, {"reason", c.reason}, {"count", 1}};
    if (c.atCreate) {
      ASSERT_EQ(m_services.AdminPost("/admin/fault", fault), 204);
      const auto created = host->Run("lobby create alice 2 1 pw 257", "CreateMatch", 30s);
      ASSERT_TRUE(created) << c.operation;
      EXPECT_EQ(created->value("error", ""), c.error) << c.operation;
      EXPECT_EQ(created->value("domain", 0), c.domain) << c.operation;
      // The "?" fallback separates an answer without the field from one whose lobby id is empty.
      EXPECT_EQ(created->value("lobby", "?"), "") << c.operation;
      EXPECT_TRUE(m_services.AdminState()["lobbies"].empty()) << c.operation;
      // No lobby was made in this row, so there is nothing for a guest to join.
      continue;
    }
    const std::string id = Create(*host);
    ASSERT_FALSE(id.empty()) << c.operation;
    // Armed after Create has finished, so the calls the host needs to make its lobby do not use up
    // the fault meant for the guest.
    ASSERT_EQ(m_services.AdminPost("/admin/fault", fault), 204);
    const auto joined = Join(*guest, id, c.password);
    ASSERT_TRUE(joined) << c.operation << guest->Output();
    EXPECT_EQ(joined->value("error", ""), c.error) << c.operation;
    EXPECT_EQ(joined->value("domain", 0), c.domain) << c.operation;
    EXPECT_EQ(joined->value("lobby", ""), c.keepsId ? id : "") << c.operation;
    std::this_thread::sleep_for(700ms);  // a leave the failure started ends meanwhile
    EXPECT_EQ(Players(id).size(), c.playersAfter) << c.operation;
    const auto lines = guest->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), ClientProcess::Result("JoinMatch")), 1) << c.operation;
  }
}

// Local network: no lobby, no relay, no 900; one guest admitted; the port free again after leaving.
TEST_F(LobbyClientIT, ALocalNetworkMatchAdmitsOneGuestAndFreesItsPort) {
  auto host = Client("host");
  auto guest = Client("guest");
  auto third = Client("third");
  // A port this machine has free: the first of a few that the host can listen on.
  const int first = 42000 + static_cast<int>(::getpid() % 2000);
  int chosen = 0;
  // The process id spreads parallel runs over different ports: 12345 % 2000 is 345, so the
  // candidates are 42345 to 42364. The loop stops at the first port the host could open, and
  // chosen stays 0 if all twenty fail.
  for (int candidate = first; chosen == 0 && candidate < first + 20; ++candidate) {
    const auto started = host->Run("game host-local " + std::to_string(candidate), "StartLocalGameServer", 10s);
    ASSERT_TRUE(started);
    if (started->value("error", "") == "NoError") chosen = candidate;
  }
  ASSERT_NE(chosen, 0);
  const std::string where = "127.0.0.1 " + std::to_string(chosen);
  const auto connected = guest->Run("game connect " + where, "ConnectToGame", 15s);
  ASSERT_TRUE(connected);
  ASSERT_EQ(connected->value("error", ""), "NoError");
  EXPECT_TRUE(host->WaitFor(ClientProcess::Event("GameJoinedByPeer"), 0, 10s));

  // A third device connecting meanwhile is dropped while the guest's messages flow.
  third->Send("game connect " + where);
  // The refusal is watched on the host's side; the third client's own result is not waited for,
  // which is why its command went out with Send and not with Run.
  EXPECT_TRUE(host->WaitFor(ClientProcess::LogContaining("Connexion refusée"), 0, 10s)) << host->Output();
  guest->Send("game send still here");
  EXPECT_TRUE(host->WaitFor(GameText("still here"), 0, 10s));
  // Time for a late event: the refused device must show up neither as a joined peer nor, once
  // dropped, as one that left.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(CountEvent(*host, "GameJoinedByPeer"), 1);
  EXPECT_EQ(CountEvent(*host, "GameLeftByPeer"), 0);
  EXPECT_EQ(CountLogs(*guest, "Sending PlayerLobbyID"), 0);

  const auto left = host->Run("lobby leave", "LeaveCurrentMatch", 10s);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->value("error", ""), "NoError");
  // The same port on purpose: listening again succeeds only if leaving has closed the first
  // socket.
  const auto again = host->Run("game host-local " + std::to_string(chosen), "StartLocalGameServer", 10s);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->value("error", ""), "NoError");
}

TEST_F(LobbyClientIT, BadLobbyAndGameLinesGetAClearMessageAndSendNothing) {
  auto client = Client("one");
  // The lines cover missing arguments, words in place of numbers or flags, an unknown index
  // filter, unknown subcommands, port 0 and an id of the wrong form. An error line is awaited for
  // each before the next is sent, so that one error cannot answer for two commands.
  for (const char* line :
       {"lobby", "lobby create alice", "lobby create alice two 1 pw 257", "lobby create a 2 yes pw 257", "lobby list",
        "lobby list - x", "lobby list - 257 N2", "lobby join L1 257", "lobby ping", "lobby fly", "game",
        "game host-local 0", "game connect 127.0.0.1", "game send", "game announce someone"}) {
    const std::size_t before = client->LineCount();
    client->Send(line);
    EXPECT_TRUE(client->WaitFor(ClientProcess::ErrorLine(), before, 5s)) << line;
  }
  EXPECT_TRUE(m_services.AdminState()["lobbies"].empty());
}

TEST_F(LobbyClientIT, WithTheServicesUnreachableAtStartUpTheFirstCreateIsNotConnected) {
  auto client = Client("alone", {}, {"--services", "http://127.0.0.1:9"});
  const auto created = client->Run("lobby create alice 2 1 pw 257", "CreateMatch", 20s);
  ASSERT_TRUE(created) << client->Output();
  EXPECT_EQ(created->value("error", ""), "NotConnected");
  // A failed creation reports -1, not the 257 that was asked for.
  EXPECT_EQ(created->value("domain", 0), -1);
  const auto joined = client->Run("lobby join L1 257 pw", "JoinMatch", 20s);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->value("error", ""), "NotConnected");  // the get fails, then the direct join signs in
  const auto lines = client->Lines();
  // Two attempts fail inside this one join, the read and the direct join, yet the caller must get
  // a single result.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), ClientProcess::Result("JoinMatch")), 1);
}

}  // namespace
