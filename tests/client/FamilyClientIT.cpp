// tarvo_client with the family scene (--scene family) against family_master_server, whose family
// sections live on the MongoDB stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/support/ClientProcess.h"
#include "io/TestDir.h"
#include "platform/mongo/MongoClient.h"
#include "server/support/MasterServerProcess.h"
#include "server/support/MongoStandinProcess.h"
#include "server/support/ServerTestEngine.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::MasterServerProcess;
using ZlmTest::MongoStandinProcess;
using Json = ClientProcess::Json;
using Zelmor::Mongo::BsonDocument;

// The text ends with a line break and opens no further section, so a caller can append keys that
// still belong to this one, as StartServer does with the username lengths.
std::string MongoSection(const std::string& p_name, std::uint16_t p_port) {
  return "[" + p_name +
         "]\nDatabaseType = \"mongo\"\nDatabaseHost = \"127.0.0.1\"\nDatabasePort = " + std::to_string(p_port) +
         "\nDatabaseName = \"family\"\nDatabaseUser = \"\"\nDatabasePwd = \"\"\n";
}

class FamilyClientIT : public ::testing::Test {
 protected:
  void StartServer() {
    m_standin = std::make_unique<MongoStandinProcess>();
    MasterServerProcess::Options options;
    options.program = "family_master_server";
    options.config = ZlmTest::QuietServerSection() + "\n" + MongoSection("AuthServerSettings", m_standin->Port()) +
                     "UsernamesMinChars = 3\nUsernamesMaxChars = 16\n\n" +
                     MongoSection("SarnicUsersSettings", m_standin->Port()) + "\n" +
                     MongoSection("SarnicStatisticsServerSettings", m_standin->Port());
    options.environment = {{"ZLM_DATA_PATH", std::string(ZLM_TEST_DATA_DIR) + "/server/family"}};
    m_server = std::make_unique<MasterServerProcess>(options);
    Zelmor::Mongo::ConnectionSettings connection;
    connection.databaseName = "family";
    connection.host = "127.0.0.1";
    connection.port = m_standin->Port();
    m_database = std::make_unique<Zelmor::Mongo::MongoClient>(connection);
  }

  // Data and key folders are derived from p_name, so two clients of one test share no saved state.
  // Automatic connecting is off, which leaves the first connect to LogIn. Without a started server
  // the master port falls back to 1.
  std::unique_ptr<ClientProcess> Client(const std::string& p_name, const std::string& p_scene = "family") {
    ClientProcess::Options options;
    options.arguments = {"--master",         "127.0.0.1:" + std::to_string(m_server ? m_server->Port() : 1),
                         "--data-dir",       (m_root / p_name).string(),
                         "--key-dir",        (m_root / (p_name + "-keys")).string(),
                         "--scene",          p_scene,
                         "--no-auto-connect"};
    return std::make_unique<ClientProcess>(options);
  }

  // Connected, secured, registered and logged in as p_name.
  void LogIn(ClientProcess& p_client, const std::string& p_name) {
    // Each step needs the one before it, so a failure ends the sequence. ASSERT returns from this
    // helper alone and not from the calling test, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    auto connect = p_client.Run("connect", "Connect");
    ASSERT_TRUE(connect && connect->value("error", "") == "NoError") << p_client.Output();
    auto secure = p_client.Run("secure", "SecureConnection");
    ASSERT_TRUE(secure && secure->value("security", "") == "Success") << p_client.Output();
    auto reg = p_client.Run("register " + p_name + "@example.org family-pw " + p_name, "RegisterAccount");
    ASSERT_TRUE(reg && reg->value("result", "") == "Success") << p_client.Output() << m_server->Output();
    auto login = p_client.Run("login " + p_name + "@example.org family-pw", "LogIn");
    ASSERT_TRUE(login && login->value("result", "") == "Success") << p_client.Output();
    // The log-in answer was read as the family's record.
    EXPECT_EQ(login->value("avatar", -1), 0) << login->dump();
    // The fallback values differ from the expected ones, so a field absent from the answer fails
    // the check instead of passing as 0 or as an empty text.
    EXPECT_EQ(login->value("game", "<none>"), "") << login->dump();
  }

  // Translates the user name into the id that keys the other collections. An unknown name, or an
  // account without a userid, gives a default Guid and no test failure here.
  Zelmor::IO::Guid AccountId(const std::string& p_name) {
    const auto account = m_database->Collection("accounts").FindOne(BsonDocument().Append("username", p_name));
    return account ? account->GetGuid("userid").value_or(Zelmor::IO::Guid()) : Zelmor::IO::Guid();
  }
  // Looks up in two steps, because user records carry the account's id and not its name. The
  // result is empty when the server has not stored a record for that id.
  std::optional<BsonDocument> UserRecord(const std::string& p_name) {
    return m_database->Collection("users").FindOne(BsonDocument().Append("userid", AccountId(p_name)));
  }

  // The result line of p_command, with its status and result.
  static Json Expect(ClientProcess& p_client, const std::string& p_command, const std::string& p_op,
                     const std::string& p_status, const std::string& p_result) {
    auto line = p_client.Run(p_command, p_op);
    // EXPECT is used because ASSERT cannot return from a function with a result. When no line
    // arrives in time the failure is recorded and a null Json goes back to the caller.
    EXPECT_TRUE(line) << p_command << "\n" << p_client.Output();
    if (!line) return Json();
    EXPECT_EQ(line->value("status", ""), p_status) << p_command << ": " << line->dump();
    EXPECT_EQ(line->value("result", ""), p_result) << p_command << ": " << line->dump();
    return *line;
  }

  ZlmTest::TestDir m_dir;
  fs::path m_root = m_dir.Path();
  std::unique_ptr<MongoStandinProcess> m_standin;
  std::unique_ptr<MasterServerProcess> m_server;
  std::unique_ptr<Zelmor::Mongo::MongoClient> m_database;
};

TEST_F(FamilyClientIT, TheFamilyUserRecordIsSetAndReadThroughTheFamilyCommands) {
  StartServer();
  auto ann = Client("ann");
  ASSERT_NO_FATAL_FAILURE(LogIn(*ann, "ann"));

  // Everything after "family game " is one id, space included: the stored value is "g1 extended",
  // not "g1".
  Expect(*ann, "family game g1 extended", "SetPlayerGame", "Success", "Success");
  auto record = UserRecord("ann");
  ASSERT_TRUE(record) << m_server->Output();
  EXPECT_EQ(record->GetString("currentGameId").value_or("<none>"), "g1 extended");

  // Without a text the game is cleared with an empty body.
  const std::size_t before = ann->LineCount();
  Expect(*ann, "family game", "SetPlayerGame", "Success", "Success");
  // The search starts at the line count taken before the command, so a line logged for the earlier
  // "g1 extended" call is not considered.
  EXPECT_TRUE(ann->WaitFor(ClientProcess::LogContaining("User Game set to : ''"), before, 5s)) << ann->Output();
  EXPECT_EQ(UserRecord("ann")->GetString("currentGameId").value_or("<none>"), "");

  Expect(*ann, "family avatar set 12", "SetPlayerAvatar", "Success", "Success");
  EXPECT_EQ(Expect(*ann, "family avatar get", "GetPlayerAvatar", "Success", "Success").value("avatar", -1), 12);
  // An avatar of 1000 or more must be among the account's own.
  Expect(*ann, "family avatar set 1005", "SetPlayerAvatar", "Error", "InvalidData");
  // Reads the avatar back from the server: the refused 1005 has not replaced the 12 set before.
  EXPECT_EQ(Expect(*ann, "family avatar get", "GetPlayerAvatar", "Success", "Success").value("avatar", -1), 12);
  const Json list = Expect(*ann, "family avatar list", "GetPlayerAvailableAvatars", "Success", "Success");
  // The null fallback keeps a missing "avatars" field from being taken for an empty list.
  EXPECT_EQ(list.value("avatars", Json(nullptr)), Json::array()) << list.dump();

  // Another account's avatar, by its UUID.
  auto bob = Client("bob");
  ASSERT_NO_FATAL_FAILURE(LogIn(*bob, "bob"));
  Expect(*bob, "family avatar set 7", "SetPlayerAvatar", "Success", "Success");
  const std::string bobId = AccountId("bob").ToString();
  EXPECT_EQ(Expect(*ann, "family avatar get " + bobId, "GetPlayerAvatar", "Success", "Success").value("avatar", -1), 7);

  // Logged out: the own forms answer at once, the UUID form is still sent and the server refuses it.
  ASSERT_TRUE(ann->Run("logout", "LogOut"));
  const std::size_t out = ann->LineCount();
  Expect(*ann, "family avatar get", "GetPlayerAvatar", "Unauthorized", "NotLogged");
  EXPECT_TRUE(ann->WaitFor(ClientProcess::LogContaining("GetPlayerAvatar impossible : Not logged"), out, 5s));
  Expect(*ann, "family game g2", "SetPlayerGame", "Unauthorized", "NotLogged");
  // The status tells who refused: the client's own check gives Unauthorized, while this request
  // travels to the server and comes back as Error. The result is NotLogged in both cases.
  Expect(*ann, "family avatar get " + bobId, "GetPlayerAvatar", "Error", "NotLogged");
  // Still the cleared value from before the log-out, so "g2" never reached the store.
  EXPECT_EQ(UserRecord("ann")->GetString("currentGameId").value_or("<none>"), "");
}

// A button press, then the module's summary line it leads to.
bool Press(ClientProcess& p_client, const std::string& p_command, const std::string& p_summary) {
  // The count is taken before sending, so a summary left by an earlier press of the same button
  // cannot satisfy the wait. Buttons print no result line, which is why this waits for a log text
  // where other commands use Run.
  const std::size_t from = p_client.LineCount();
  p_client.Send(p_command);
  return p_client.WaitFor(ClientProcess::LogContaining(p_summary), from, 15s).has_value();
}

TEST_F(FamilyClientIT, TheUserPanelButtonsCallTheModuleAndKeepWhatSucceeds) {
  StartServer();
  auto ann = Client("ann");
  ASSERT_NO_FATAL_FAILURE(LogIn(*ann, "ann"));
  // Reads the panel's fields as one Json line; a missing line is recorded as a failure and gives a
  // null Json.
  auto show = [&] {
    auto line = ann->Run("panel user show", "PanelShow");
    EXPECT_TRUE(line) << ann->Output();
    return line ? *line : Json();
  };

  ASSERT_TRUE(ann->Run("panel user avatar 12", "PanelField"));
  ASSERT_TRUE(Press(*ann, "panel user set-avatar", "SetPlayerAvatar : Status.Success")) << ann->Output();
  // The field is overwritten with 0 first, so the 12 shown afterwards must have come from the
  // server and not from what was typed.
  ASSERT_TRUE(ann->Run("panel user avatar 0", "PanelField"));
  ASSERT_TRUE(Press(*ann, "panel user get-avatar", "GetPlayerAvatar : Status.Success")) << ann->Output();
  EXPECT_EQ(show().value("m_avatar", -1), 12);

  ASSERT_TRUE(ann->Run("panel user game g1", "PanelField"));
  ASSERT_TRUE(Press(*ann, "panel user set-game", "SetPlayerGame : Status.Success")) << ann->Output();
  EXPECT_EQ(UserRecord("ann")->GetString("currentGameId").value_or("<none>"), "g1");

  ASSERT_TRUE(Press(*ann, "panel user avatars", "GetPlayerAvailableAvatars : Status.Success")) << ann->Output();
  const Json panel = show();
  EXPECT_EQ(panel.value("m_avatars", Json(nullptr)), Json::array()) << panel.dump();
  EXPECT_EQ(panel.value("m_gameId", ""), "g1");

  // Logged out, Get Avatar is answered at once without success: the field keeps its value.
  ASSERT_TRUE(ann->Run("logout", "LogOut"));
  ASSERT_TRUE(ann->Run("panel user avatar 3", "PanelField"));
  ASSERT_TRUE(Press(*ann, "panel user get-avatar", "GetPlayerAvatar impossible : Not logged"));
  // The account's stored avatar is 12 and the field was set to 3, so seeing 3 shows that the
  // failed call wrote nothing into the panel.
  EXPECT_EQ(show().value("m_avatar", -1), 3);

  // A value that is no 32-bit integer changes nothing; the buttons print no answer of their own.
  const std::size_t before = ann->LineCount();
  // 2147483648 is one more than the largest signed 32-bit value, 2147483647, so it is the smallest
  // positive number that has to be refused.
  ann->Send("panel user avatar 2147483648");
  EXPECT_TRUE(ann->WaitFor(ClientProcess::ErrorLine(), before, 5s));
  EXPECT_EQ(show().value("m_avatar", -1), 3);
  for (const Json& line : ann->Lines()) EXPECT_NE(line.value("op", ""), "GetPlayerAvatar") << line.dump();
}

TEST_F(FamilyClientIT, TheStatisticsPanelSendsGamesAndAsksForTheStatistics) {
  StartServer();
  auto ann = Client("ann");
  ASSERT_NO_FATAL_FAILURE(LogIn(*ann, "ann"));
  const Zelmor::IO::Guid annId = AccountId("ann");
  // Counts the games in the store itself. No player document, or one without a gameList, counts as
  // 0, so a record that was never stored shows as a wrong number and not as a crash.
  auto games = [&]() -> long {
    const auto player = m_database->Collection("stats").FindOne(BsonDocument().Append("userid", annId));
    const auto list = player ? player->GetArray("gameList") : std::nullopt;
    return list ? static_cast<long>(list->DocumentElements().size()) : 0;
  };
  // A 701 answered means the server took every request sent before it on the connection.
  auto getStats = [&] {
    EXPECT_TRUE(Press(*ann, "panel stats get", "User Statistics : ")) << ann->Output() << m_server->Output();
  };

  ASSERT_TRUE(ann->Run("panel stats guid " + annId.ToString(), "PanelField"));
  for (const char* line : {"panel stats set GameID g-1", "panel stats set ScoreMilitaire -3",
                           "panel stats set PlayerCount 4", "panel stats set Gold 14"})
    ASSERT_TRUE(ann->Run(line, "PanelField")) << line;
  for (int press = 0; press < 2; ++press) {
    auto pressed = ann->Run("panel stats send", "PanelButton");
    ASSERT_TRUE(pressed) << ann->Output();
    // "Sent" describes the sending side; whether the server stored the game is checked after
    // getStats, whose answer orders the two.
    EXPECT_EQ(pressed->value("send", ""), "Sent");
  }
  getStats();
  // Both presses sent the same record (timestamp 0): the store keeps one game.
  EXPECT_EQ(games(), 1);

  // Out of its signed byte, the value stops the button before anything is sent.
  ASSERT_TRUE(ann->Run("panel stats set ScoreMilitaire 300", "PanelField"));
  // The panel field takes 300 because it fits 32 bits. The limit of a signed byte, -128 to 127, is
  // applied when the button builds the record, so the error is expected from "send" and not from
  // "set".
  std::size_t before = ann->LineCount();
  ann->Send("panel stats send");
  auto error = ann->WaitFor(ClientProcess::ErrorLine(), before, 5s);
  ASSERT_TRUE(error) << ann->Output();
  EXPECT_NE(error->value("message", "").find("ScoreMilitaire"), std::string::npos) << error->dump();
  // A valid score again, so the next failure can come from the Guid alone.
  ASSERT_TRUE(ann->Run("panel stats set ScoreMilitaire 5", "PanelField"));

  // An empty Guid fails at parsing; the all-zero one is refused by the module.
  ASSERT_TRUE(ann->Run("panel stats guid", "PanelField"));
  before = ann->LineCount();
  ann->Send("panel stats send");
  error = ann->WaitFor(ClientProcess::ErrorLine(), before, 5s);
  ASSERT_TRUE(error) << ann->Output();
  EXPECT_NE(error->value("message", "").find("Unrecognized Guid format"), std::string::npos) << error->dump();
  ASSERT_TRUE(ann->Run("panel stats guid 00000000-0000-0000-0000-000000000000", "PanelField"));
  // This Guid parses, so no error line is printed; the refusal appears as a log line of the
  // module, and Press waits for that.
  EXPECT_TRUE(Press(*ann, "panel stats send", "SendGameEntry : UUID is empty."));

  ASSERT_TRUE(ann->Run("panel stats guid " + annId.ToString(), "PanelField"));
  getStats();
  // Still the one game from the two valid presses: the presses stopped by the score, the empty
  // Guid and the all-zero Guid added nothing.
  EXPECT_EQ(games(), 1);

  // Unknown names and values that are no 32-bit integer change nothing.
  for (const char* line : {"panel stats set Score 1", "panel stats set Gold 1.5", "panel stats set Gold"}) {
    // The three lines cover a name that is no field, a fraction, and a missing value. A fresh
    // count per line ties each error to its own command.
    before = ann->LineCount();
    ann->Send(line);
    EXPECT_TRUE(ann->WaitFor(ClientProcess::ErrorLine(), before, 5s)) << line;
  }
  auto shown = ann->Run("panel stats show", "PanelShow");
  ASSERT_TRUE(shown);
  // Gold keeps the 14 set at the start, through both "1.5" and the line without a value.
  EXPECT_EQ(shown->value("Gold", 0), 14);
  EXPECT_EQ(shown->value("GameID", ""), "g-1");
  EXPECT_EQ(shown->value("Guid", ""), annId.ToString());
}

TEST_F(FamilyClientIT, BadLinesAreRefusedAndTheGameSceneHasNoFamilyCommands) {
  StartServer();
  auto ann = Client("ann");
  // The list mixes missing arguments, surplus ones, unknown words and malformed values. 4294967296
  // is 2 to the power of 32: cut down to 32 bits it would become a valid 0, so the range has to be
  // checked before narrowing.
  for (const char* line :
       {"family", "family avatar", "family avatar set", "family avatar set 12x", "family avatar set 4294967296",
        "family avatar get not-a-uuid", "family avatar list 3", "family avatars"}) {
    const std::size_t before = ann->LineCount();
    ann->Send(line);
    auto error = ann->WaitFor(ClientProcess::ErrorLine(), before, 5s);
    EXPECT_TRUE(error) << line << "\n" << ann->Output();
  }
  // Nothing of them reached the module.
  ann->Send("quit");
  // The client has to end first, so that its output is complete when it is searched for traces of
  // a call.
  ASSERT_TRUE(ann->WaitForExit());
  EXPECT_EQ(ann->Output().find("SarnicUserResult"), std::string::npos) << ann->Output();
  EXPECT_EQ(ann->Output().find("\"op\":\"GetPlayerAvatar\""), std::string::npos);

  // The game's scene holds neither the family module nor its panel.
  auto game = Client("game", "client");
  // The message must name the option that makes these commands available, so a user of the other
  // scene learns how to get them.
  for (const char* line : {"family game g1", "panel user show", "panel stats show"}) {
    const std::size_t before = game->LineCount();
    game->Send(line);
    auto error = game->WaitFor(ClientProcess::ErrorLine(), before, 5s);
    ASSERT_TRUE(error) << game->Output();
    EXPECT_NE(error->value("message", "").find("--scene family"), std::string::npos) << error->dump();
  }
}

TEST_F(FamilyClientIT, AnUnknownSceneEndsTheProgramBeforeItStarts) {
  ClientProcess::Options options;
  options.arguments = {"--scene", "families"};
  // The program ends while reading its arguments and never reports that it is ready, so waiting
  // for that would fail the test. No server is started either, since none is contacted.
  options.waitForReady = false;
  ClientProcess client(options);
  EXPECT_EQ(client.WaitForExit(), 2);
  EXPECT_NE(client.Output().find("--scene wants client or family"), std::string::npos) << client.Output();
}

}  // namespace
