// The stand-in as a process: its options, its refusals on the wire, its command log, and that it
// leaves nothing behind.

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <mutex>
#include <thread>

#include "apps/mongo_standin/MongoDriver.h"
#include "apps/mongo_standin/RawWire.h"
#include "server/support/MongoTestServer.h"
#include "support/TempFolder.h"

using MongoDriverTest::Client;
using MongoDriverTest::Json;
using MongoDriverTest::Uuid;
using ZlmTest::MongoCommandLog;
using ZlmTest::MongoStandinProcess;
using ZlmTest::MongoTestServer;

namespace {

MongoStandinProcess::RunResult RunStandin(const std::string& p_arguments) {
  std::vector<std::string> arguments;
  std::istringstream words(p_arguments);
  for (std::string word; words >> word;) arguments.push_back(word);
  return MongoStandinProcess::Run(arguments);
}

// Processes whose parent is this test process and whose name is the stand-in's.
int StandinChildren() {
  int count = 0;
  DIR* proc = ::opendir("/proc");
  while (dirent* entry = ::readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string pid, name, state;
    long parent = 0;
    if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name == "(mongo_standin)") ++count;
  }
  ::closedir(proc);
  return count;
}

// True when nothing listens on the port any more: a new listener can bind it.
bool PortFree(std::uint16_t p_port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(p_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free =
      ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(probe, 1) == 0;
  ::close(probe);
  return free;
}

TEST(MongoStandinProcessTest, SaysItIsATestDoubleAndListensOnLoopbackOnly) {
  const auto help = RunStandin("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("TEST DOUBLE"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("NOT A DATABASE"), std::string::npos);
  for (const char* refused : {"--host 0.0.0.0", "--host 192.0.2.1", "--host localhost", "--host ::1", "--port 70000",
                              "--port", "--bind 0.0.0.0"}) {
    const auto run = RunStandin(refused);
    EXPECT_EQ(run.exitCode, 2) << refused;
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << refused << ": " << run.output;
  }
  EXPECT_NE(RunStandin("--host 0.0.0.0").output.find("binds 127.0.0.1 only"), std::string::npos);

  MongoStandinProcess::Options options;
  options.extraArguments = {"--host", "127.0.0.1"};
  MongoStandinProcess standin(options);
  RawWireTest::Connection connection(standin.Port());
  EXPECT_TRUE(connection.Connected());
}

TEST(MongoStandinProcessTest, UnknownCommandAndAuthenticationAnswerErrorsThatNameThem) {
  MongoTestServer server;
  Client client(server.Uri(), server.NewDatabaseName());
  MongoDriverTest::Bson reply;
  bson_error_t error;
  EXPECT_FALSE(client.Command(R"({"frobnicate": 1})", &reply, &error));
  EXPECT_NE(std::string(error.message).find("no such command: 'frobnicate'"), std::string::npos) << error.message;
  EXPECT_EQ(error.code, 59u);
  EXPECT_FALSE(client.Command(
      R"({"saslStart": 1, "mechanism": "SCRAM-SHA-256", "payload": {"$binary": {"base64": "", "subType": "00"}}})",
      &reply, &error));
  EXPECT_NE(std::string(error.message).find("authentication is not supported"), std::string::npos) << error.message;
  const std::string log = server.Standin()->ErrorOutput();
  EXPECT_NE(log.find("refused 'frobnicate': no such command"), std::string::npos) << log;

  // A client with credentials cannot connect, and is told why.
  const std::string withUser =
      "mongodb://ann:secret@127.0.0.1:" + std::to_string(server.Standin()->Port()) + "/?serverSelectionTimeoutMS=3000";
  Client authenticated(withUser, "admin");
  EXPECT_FALSE(authenticated.Command(R"({"ping": 1})", &reply, &error));
  EXPECT_NE(std::string(error.message).find("authentication is not supported"), std::string::npos) << error.message;
}

void AppendNested(bson_t& o_parent, int p_levels) {
  if (p_levels == 0) return;
  bson_t child;
  bson_append_document_begin(&o_parent, "x", 1, &child);
  AppendNested(child, p_levels - 1);
  bson_append_document_end(&o_parent, &child);
}

TEST(MongoStandinProcessTest, RefusesWhatItDoesNotImplementOnTheWire) {
  MongoStandinProcess standin;
  using namespace RawWireTest;
  std::vector<std::uint8_t> compressed;
  PutInt32(compressed, 2013);
  PutInt32(compressed, 10);
  compressed.push_back(1);  // snappy
  std::vector<std::uint8_t> brokenBson = OpMsg(0, R"({"ping": 1, "$db": "admin"})");
  brokenBson[21] = 0x7F;  // the document claims more bytes than the message holds
  std::vector<std::uint8_t> tooLong;
  PutInt32(tooLong, 100 * 1000 * 1000);
  tooLong.resize(16, 0);
  // A ping whose extra element nests 250 documents deep, past MongoDB's limit of 200.
  bson_t ping = BSON_INITIALIZER;
  BSON_APPEND_INT32(&ping, "ping", 1);
  BSON_APPEND_UTF8(&ping, "$db", "admin");
  AppendNested(ping, 250);
  std::vector<std::uint8_t> deep;
  PutInt32(deep, 0);
  deep.push_back(0);
  deep.insert(deep.end(), bson_get_data(&ping), bson_get_data(&ping) + ping.len);
  bson_destroy(&ping);
  std::vector<std::uint8_t> legacyInsert;
  PutInt32(legacyInsert, 0);
  const struct {
    const char* name;
    std::vector<std::uint8_t> message;
    const char* error;  // nullptr: no reply, the connection just ends
    bool closes;
  } cases[] = {
      {"moreToCome", OpMsg(1u << 1, R"({"insert": "c", "documents": [{}], "$db": "t"})"), "moreToCome", true},
      {"checksum", OpMsg(1u << 0, R"({"ping": 1, "$db": "admin"})"), "checksums are not supported", false},
      {"unknown required flag", OpMsg(1u << 5, R"({"ping": 1, "$db": "admin"})"), "flag", false},
      {"compression", Message(2012, compressed), "compressed messages are not supported", false},
      {"damaged BSON", brokenBson, "no valid BSON", false},
      {"nesting too deep", Message(2013, deep), "nests too deep", false},
      {"no $db", OpMsg(0, R"({"ping": 1})"), "$db", false},
      {"a command other than hello as OP_QUERY", OpQuery("admin.$cmd", R"({"ping": 1})"),
       "Unsupported OP_QUERY command: ping", false},
      {"a legacy query", OpQuery("t.accounts", R"({"username": "ann"})"), "legacy queries are not supported", false},
      {"legacy OP_INSERT", Message(2002, legacyInsert), nullptr, true},
      {"a message too long", tooLong, nullptr, true},
  };
  for (const auto& c : cases) {
    Connection connection(standin.Port());
    ASSERT_TRUE(connection.Connected());
    ASSERT_TRUE(connection.Send(c.message)) << c.name;
    if (c.error != nullptr) {
      const auto reply = connection.Receive();
      ASSERT_TRUE(reply) << c.name;
      EXPECT_EQ(GetInt32(*reply, 8), 7) << c.name << ": the reply answers the request";
      const std::string json = ReplyJson(*reply);
      EXPECT_NE(json.find("\"ok\" : 0"), std::string::npos) << c.name << ": " << json;
      EXPECT_NE(json.find(c.error), std::string::npos) << c.name << ": " << json;
    }
    if (c.closes) {
      EXPECT_TRUE(connection.Closed()) << c.name;
    } else {
      // The connection still serves the next command.
      ASSERT_TRUE(connection.Send(OpMsg(0, R"({"ping": 1, "$db": "admin"})"))) << c.name;
      const auto pong = connection.Receive();
      ASSERT_TRUE(pong) << c.name;
      EXPECT_NE(ReplyJson(*pong).find("\"ok\" : 1"), std::string::npos) << c.name;
    }
  }
  EXPECT_NE(standin.ErrorOutput().find("moreToCome"), std::string::npos);
}

TEST(MongoStandinProcessTest, FirstHelloAsOpQueryGetsAStandaloneThatDoesNotStream) {
  MongoStandinProcess standin;
  RawWireTest::Connection connection(standin.Port());
  for (const char* hello : {R"({"isMaster": 1, "helloOk": true, "client": {"application": {"name": "t"}}})",
                            R"({"$query": {"hello": 1}})"}) {
    ASSERT_TRUE(connection.Send(RawWireTest::OpQuery("admin.$cmd", hello)));
    const auto reply = connection.Receive();
    ASSERT_TRUE(reply) << hello;
    EXPECT_EQ(RawWireTest::GetInt32(*reply, 12), 1) << "OP_REPLY";
    const std::string json = RawWireTest::ReplyJson(*reply);
    for (const char* part : {"\"maxWireVersion\" : 13", "\"minWireVersion\" : 0", "\"maxBsonObjectSize\" : 16777216",
                             "\"maxMessageSizeBytes\" : 48000000", "\"maxWriteBatchSize\" : 100000", "\"ok\" : 1.0"}) {
      EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    }
    EXPECT_EQ(json.find("topologyVersion"), std::string::npos) << json;
    EXPECT_EQ(json.find("setName"), std::string::npos) << json;
    EXPECT_EQ(json.find("compression"), std::string::npos) << json;
  }
}

TEST(MongoStandinProcessTest, CommandLogGivesTheFilterAndUpdateForGoldenComparison) {
  const ZlmTest::TempFolder logFolder("mongo_standin_commands_");
  const std::string logPath = (logFolder / "commands.jsonl").string();
  MongoStandinProcess::Options options;
  options.logCommandsPath = logPath;
  MongoTestServer server(MongoTestServer::Mode::Standin, options);
  const std::string database = server.NewDatabaseName();
  {
    Client client(server.Uri(), database);
    auto* accounts = client.Collection("accounts");
    bson_error_t error;
    ASSERT_TRUE(mongoc_collection_update_one(accounts, Json(R"({"userid": )" + Uuid(5) + "}").get(),
                                             Json(R"({"$set": {"status": "online", "properties.k": "v"}})").get(),
                                             nullptr, nullptr, &error))
        << error.message;
    client.Find(accounts, R"({"username": {"$regex": "^a\\.b$", "$options": "i"}})", R"({"limit": 1})");
  }
  const MongoCommandLog log(logPath);
  EXPECT_EQ(log.Elements("update", "accounts", "updates.0.q"),
            std::vector<std::string>{
                R"({ "userid" : { "$binary" : { "base64" : "ucTP2uXwSwYRHCcyPUhTXg==", "subType" : "04" } } })"});
  EXPECT_EQ(log.Elements("update", "accounts", "updates.0.u"),
            std::vector<std::string>{R"({ "$set" : { "status" : "online", "properties.k" : "v" } })"});
  EXPECT_EQ(log.Elements("find", "accounts", "filter"),
            std::vector<std::string>{
                R"({ "username" : { "$regularExpression" : { "pattern" : "^a\\.b$", "options" : "i" } } })"});
  EXPECT_EQ(log.Elements("find", "accounts", "limit"),
            std::vector<std::string>{R"({ "value" : { "$numberInt" : "1" } })"});
  EXPECT_EQ(log.Elements("update", "accounts", "$db"),
            std::vector<std::string>{R"({ "value" : ")" + database + R"(" })"});
  // Every line is one whole JSON document, the handshake included.
  const auto lines = log.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines.front().find("\"isMaster\""), std::string::npos) << lines.front();
}

TEST(MongoStandinProcessTest, FiftyStartsAndKillsLeaveNoProcessAndNoPort) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int cycles = 0;
  for (; cycles < 50 && std::chrono::steady_clock::now() < deadline; ++cycles) {
    MongoStandinProcess standin;
    const pid_t pid = standin.Pid();
    const std::uint16_t port = standin.Port();
    {
      RawWireTest::Connection connection(port);
      ASSERT_TRUE(connection.Send(RawWireTest::OpMsg(0, R"({"ping": 1, "$db": "admin"})")));
      ASSERT_TRUE(connection.Receive()) << "cycle " << cycles;
    }
    const int status = standin.Stop();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "cycle " << cycles;
    EXPECT_EQ(::kill(pid, 0), -1) << "cycle " << cycles << ": the process is gone";
    EXPECT_TRUE(PortFree(port)) << "cycle " << cycles << ": port " << port;
  }
  EXPECT_EQ(cycles, 50) << "the cycles took longer than the bound";
  EXPECT_EQ(StandinChildren(), 0);
}

TEST(MongoStandinProcessTest, ServesEightConnectionsAtOnce) {
  constexpr int k_clients = 8;
  constexpr int k_documents = 40;
  MongoTestServer server;
  const std::string database = server.NewDatabaseName();
  std::mutex mutex;
  std::condition_variable changed;
  int connected = 0;
  bool allConnected = false;
  std::vector<std::string> failures(k_clients);
  std::vector<std::thread> threads;
  threads.reserve(k_clients);
  for (int t = 0; t < k_clients; ++t) {
    threads.emplace_back([&, t] {
      Client client(server.Uri(), database);
      bson_error_t error;
      MongoDriverTest::Bson reply;
      if (!client.Command(R"({"ping": 1})", &reply, &error)) {
        failures[t] = std::string("ping: ") + error.message;
      }
      {
        // Every client holds its connection open until all eight have been answered.
        std::unique_lock lock(mutex);
        ++connected;
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return connected == k_clients; })) {
          failures[t] = "not all clients were served at once";
          return;
        }
        allConnected = true;
      }
      auto* collection = client.Collection("stats");
      for (int i = 0; i < k_documents && failures[t].empty(); ++i) {
        const std::string document = "{\"client\": " + std::to_string(t) + ", \"i\": " + std::to_string(i) + "}";
        if (!mongoc_collection_insert_one(collection, Json(document).get(), nullptr, nullptr, &error)) {
          failures[t] = std::string("insert: ") + error.message;
        }
      }
      const auto own = client.Find(collection, "{\"client\": " + std::to_string(t) + "}");
      if (own.size() != static_cast<std::size_t>(k_documents)) failures[t] = "found " + std::to_string(own.size());
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < k_clients; ++t) EXPECT_EQ(failures[t], "") << "client " << t;
  EXPECT_TRUE(allConnected);
  Client check(server.Uri(), database);
  EXPECT_EQ(check.Find(check.Collection("stats"), "{}").size(), static_cast<std::size_t>(k_clients * k_documents));
}

TEST(MongoStandinProcessTest, ConcurrentInsertsOfOneUniqueKeyStoreItOnce) {
  constexpr int k_clients = 8;
  constexpr int k_names = 25;
  MongoTestServer server;
  const std::string database = server.NewDatabaseName();
  {
    Client setup(server.Uri(), database);
    ASSERT_TRUE(setup.CreateUniqueIndex("accounts", "username"));
  }
  std::vector<int> stored(k_clients, 0);
  std::vector<int> duplicates(k_clients, 0);
  std::vector<std::thread> threads;
  threads.reserve(k_clients);
  for (int t = 0; t < k_clients; ++t) {
    threads.emplace_back([&, t] {
      Client client(server.Uri(), database);
      auto* accounts = client.Collection("accounts");
      for (int i = 0; i < k_names; ++i) {
        bson_error_t error;
        const std::string document =
            "{\"username\": \"name" + std::to_string(i) + "\", \"by\": " + std::to_string(t) + "}";
        if (mongoc_collection_insert_one(accounts, Json(document).get(), nullptr, nullptr, &error)) {
          ++stored[t];
        } else if (error.code == 11000) {
          ++duplicates[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  int storedTotal = 0;
  int duplicateTotal = 0;
  for (int t = 0; t < k_clients; ++t) {
    storedTotal += stored[t];
    duplicateTotal += duplicates[t];
  }
  EXPECT_EQ(storedTotal, k_names);
  EXPECT_EQ(duplicateTotal, k_names * (k_clients - 1));
  Client check(server.Uri(), database);
  EXPECT_EQ(check.Find(check.Collection("accounts"), "{}").size(), static_cast<std::size_t>(k_names));
}

}  // namespace
