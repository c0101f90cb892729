#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/support/ClientProcess.h"
#include "server/support/MasterServerProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::MasterServerProcess;
using Json = ClientProcess::Json;

// Two players, alice and bob, each in a tarvo_client of their own, against one master server.
class SocialClientIT : public ::testing::Test {
 protected:
  SocialClientIT() {
    std::string pattern = (fs::temp_directory_path() / "zlm_social_it_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
  }
  ~SocialClientIT() override {
    alice.reset();
    bob.reset();
    m_server.reset();
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }

  void SetUp() override {
    m_server = std::make_unique<MasterServerProcess>();
    alice = Player("alice");
    bob = Player("bob");
  }

  std::unique_ptr<ClientProcess> Player(const std::string& p_name) {
    ClientProcess::Options options;
    options.arguments = {"--master",   "127.0.0.1:" + std::to_string(m_server->Port()),
                         "--data-dir", (m_root / p_name / "data").string(),
                         "--key-dir",  (m_root / p_name / "keys").string()};
    auto client = std::make_unique<ClientProcess>(options);
    for (const auto& [command, op] : {std::pair<std::string, std::string>{"connect", "Connect"},
                                      {"protocol", "ProtocolVersion"},
                                      {"secure", "SecureConnection"},
                                      {"register " + p_name + "@x.io secret1 " + p_name, "RegisterAccount"},
                                      {"login " + p_name + "@x.io secret1", "LogIn"}}) {
      auto line = client->Run(command, op);
      EXPECT_TRUE(line) << command << "\n" << client->Output();
      if (!line) continue;
      if (line->contains("result")) {
        EXPECT_EQ(line->value("result", ""), "Success") << line->dump();
      }
      EXPECT_EQ(line->value("error", ""), "NoError") << line->dump();
    }
    return client;
  }

  static Json Run(ClientProcess& p_client, const std::string& p_command, const std::string& p_op) {
    auto line = p_client.Run(p_command, p_op);
    EXPECT_TRUE(line) << p_command << "\n" << p_client.Output();
    return line ? *line : Json::object();
  }
  static Json Social(ClientProcess& p_client, const std::string& p_event, std::size_t p_from) {
    auto line = p_client.WaitFor(
        [&](const Json& j) { return j.value("ev", "") == "social" && j.value("event", "") == p_event; }, p_from);
    EXPECT_TRUE(line) << p_event << "\n" << p_client.Output();
    return line ? *line : Json::object();
  }

  fs::path m_root;
  std::unique_ptr<MasterServerProcess> m_server;
  std::unique_ptr<ClientProcess> alice;
  std::unique_ptr<ClientProcess> bob;
};

TEST_F(SocialClientIT, FriendsAreMadeAndChallengesTravelBetweenTwoPlayers) {
  // A friend request reaches the other player with the game's record.
  std::size_t bobFrom = bob->LineCount();
  Json add = Run(*alice, "friend add bob", "MakeFriendRequest");
  EXPECT_EQ(add.value("result", ""), "Success") << add.dump();
  EXPECT_EQ(add["sent"], Json::array({"bob"}));
  Json received = Social(*bob, "FriendRequestReceived", bobFrom);
  ASSERT_TRUE(received.contains("user")) << received.dump();
  EXPECT_EQ(received["user"].value("username", ""), "alice");
  EXPECT_TRUE(received["user"].contains("avatar"));
  EXPECT_TRUE(received["user"].contains("elo"));
  const std::string aliceId = received["user"].value("uuid", "");

  // The acceptance reaches the asker; both lists then hold the other once.
  std::size_t aliceFrom = alice->LineCount();
  Json accept = Run(*bob, "friend accept alice", "AcceptFriendRequest");
  EXPECT_EQ(accept.value("result", ""), "Success") << accept.dump();
  Json reply = Social(*alice, "FriendRequestReply", aliceFrom);
  EXPECT_EQ(reply.value("accept", false), true);
  Json aliceList = Run(*alice, "friend list", "GetFriendList");
  Json bobList = Run(*bob, "friend list silent", "GetFriendList");
  EXPECT_EQ(aliceList["friends"], Json::array({"bob"})) << aliceList.dump();
  EXPECT_EQ(bobList["friends"], Json::array({"alice"})) << bobList.dump();
  const std::string bobId = add["user"].value("uuid", "");
  EXPECT_EQ(accept["user"].value("uuid", ""), aliceId);

  // A challenge carries the challenger's name, avatar and Elo; its acceptance reaches him.
  bobFrom = bob->LineCount();
  Json defi = Run(*alice, "defi send bob", "MakeGameRequest");
  EXPECT_EQ(defi.value("result", ""), "Success") << defi.dump();
  Json challenge = Social(*bob, "GameRequestReceived", bobFrom);
  EXPECT_EQ(challenge.value("uuid", ""), aliceId);
  EXPECT_EQ(challenge["parameters"].value("username", ""), "alice") << challenge.dump();
  EXPECT_EQ(challenge["parameters"].value("avatar", ""), std::to_string(received["user"].value("avatar", -1)));
  EXPECT_EQ(challenge["parameters"].value("elo", ""), std::to_string(received["user"].value("elo", -1)));
  aliceFrom = alice->LineCount();
  Json agreed = Run(*bob, "defi accept", "AcceptGameRequest");
  EXPECT_EQ(agreed.value("result", ""), "Success") << agreed.dump();
  Json answer = Social(*alice, "GameRequestReply", aliceFrom);
  EXPECT_EQ(answer.value("uuid", ""), bobId);
  EXPECT_EQ(answer.value("accept", false), true);

  // The other player's status push shows in a search.
  Run(*bob, "status In game", "SetStatus");
  Json found = Run(*alice, "friend find bob", "FindUser");
  EXPECT_EQ(found["user"].value("status", ""), "In game") << found.dump();

  // A challenge to a friend who is not logged in is refused by the server.
  Run(*bob, "logout", "LogOut");
  Json absent = Run(*alice, "defi send bob", "MakeGameRequest");
  EXPECT_EQ(absent.value("status", ""), "Error") << absent.dump();
  EXPECT_EQ(absent.value("result", ""), "UsetNotConnected") << absent.dump();
}

TEST_F(SocialClientIT, BadLinesSendNothingAndUnknownUsersAreReported) {
  // "defi accept" with no challenge heard of is refused too.
  for (const char* line : {"friend", "friend add", "friend list loud", "defi send", "defi accept", "friend wave bob"}) {
    const std::size_t from = alice->LineCount();
    alice->Send(line);
    EXPECT_TRUE(alice->WaitFor(ClientProcess::ErrorLine(), from, 5s)) << line;
  }
  Json nobody = Run(*alice, "friend add nobody", "MakeFriendRequest");
  EXPECT_EQ(nobody.value("result", ""), "UserNotFound") << nobody.dump();
  Json list = Run(*alice, "friend list", "GetFriendList");
  EXPECT_EQ(list["sent"], Json::array()) << list.dump();
}

}  // namespace
