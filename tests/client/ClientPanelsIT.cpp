// The client host's developer panel of tarvo_client (the "panel client" commands) against a
// master_server on 127.0.0.1 with its in-memory stores.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/support/ClientProcess.h"
#include "io/TestDir.h"
#include "server/support/MasterServerProcess.h"
#include "support/HeldPort.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ZlmTest::ClientProcess;
using ZlmTest::MasterServerProcess;
using Json = ClientProcess::Json;

// Drives a real client process through its text commands and reads its output lines. Members are
// destroyed in reverse order, so the client stops before the server, and the folder holding its
// data and keys goes last. The server is started only by the test that needs one.
class ClientPanelsIT : public ::testing::Test {
 protected:
  void StartClient() {
    ClientProcess::Options options;
    // Data and keys stay in the test's own folder, and automatic connection is off, so the first
    // status is "Disconnected" and the port can be changed before connecting.
    options.arguments = {"--data-dir", (m_root / "data").string(), "--key-dir", (m_root / "keys").string(),
                         "--no-auto-connect"};
    m_client = std::make_unique<ClientProcess>(options);
  }
  Json Status() {
    auto line = m_client->Run("panel client status", "PanelStatus");
    // A missing answer is reported with the client's whole output, and the caller gets an empty
    // Json.
    EXPECT_TRUE(line) << m_client->Output();
    return line ? *line : Json();
  }
  // Presses a button and waits for the log line it leads to.
  bool Press(const std::string& p_button, const std::string& p_log) {
    // Counted before the command is sent, so an equal line from an earlier press can't match and a
    // quick reply isn't missed.
    const std::size_t from = m_client->LineCount();
    m_client->Send("panel client " + p_button);
    return m_client->WaitFor(ClientProcess::LogContaining(p_log), from, 15s).has_value();
  }

  ZlmTest::TestDir m_dir;
  fs::path m_root = m_dir.Path();
  std::unique_ptr<MasterServerProcess> m_server;
  std::unique_ptr<ClientProcess> m_client;
};

TEST_F(ClientPanelsIT, TheButtonsDriveTheHostAndTheBoxFollowsTheConnection) {
  m_server = std::make_unique<MasterServerProcess>();
  StartClient();
  Json status = Status();
  EXPECT_EQ(status.value("text", ""), "Disconnected");
  EXPECT_EQ(status.value("colour", ""), "#DD0000");
  EXPECT_EQ(status.value("m_address", ""), "127.0.0.1");
  EXPECT_EQ(status.value("m_port", 0), 8000);

  // A port that is no 32-bit integer changes nothing.
  const std::size_t before = m_client->LineCount();
  m_client->Send("panel client port 80x");
  // Waiting for the error line makes sure the command was handled before the port is read again. A
  // parser that stopped at the "x" would have left 80 there instead of 8000.
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::ErrorLine(), before, 5s));
  EXPECT_EQ(Status().value("m_port", 0), 8000);

  ASSERT_TRUE(m_client->Run("panel client port " + std::to_string(m_server->Port()), "PanelField"));
  // Waits for the connection's log line, so the status below is read after the change and not
  // during it.
  ASSERT_TRUE(Press("connect", "Connected to master server.")) << m_client->Output();
  status = Status();
  EXPECT_EQ(status.value("text", ""), "Connected");
  EXPECT_EQ(status.value("colour", ""), "#00DD00");
  EXPECT_TRUE(Press("ping", "Ping server status : Success")) << m_client->Output();

  // The key exchange ran: a registration, sent encrypted, goes through.
  EXPECT_TRUE(Press("secure", "SecureConnection | Status = Success | NetworkError = NoError | SecurityError = Success"))
      << m_client->Output();
  auto reg = m_client->Run("register ann@example.org panel-pw ann", "RegisterAccount");
  ASSERT_TRUE(reg) << m_client->Output();
  EXPECT_EQ(reg->value("result", ""), "Success") << reg->dump();

  const std::size_t out = m_client->LineCount();
  m_client->Send("panel client disconnect");
  // Waits for the event itself, which Press can't do since it matches log lines only.
  ASSERT_TRUE(m_client->WaitFor(ClientProcess::Event("ClientDisconnect"), out, 15s)) << m_client->Output();
  status = Status();
  EXPECT_EQ(status.value("text", ""), "Disconnected");
  EXPECT_EQ(status.value("colour", ""), "#DD0000");
  // Taken before the press because the error line may be written ahead of the status line that
  // Press waits for; searching from here finds it in either order.
  const std::size_t pinged = m_client->LineCount();
  EXPECT_TRUE(Press("ping", "Ping server status : Failed")) << m_client->Output();
  EXPECT_TRUE(m_client->WaitFor(ClientProcess::LogContaining("PingMasterServer : Error = NotConnected"), pinged, 5s));
}

TEST_F(ClientPanelsIT, APendingConnectionIsOrangeAndAHostNameNeverConnects) {
  const ZlmTest::HeldPort silent;  // a UDP port that never answers: a connection to it stays pending
  StartClient();
  ASSERT_TRUE(m_client->Run("panel client port " + std::to_string(silent.Port()), "PanelField"));
  // This line announces the attempt, not its outcome, so the status is read while the connection
  // is still pending.
  ASSERT_TRUE(Press("connect", "ConnectToMasterServer | 127.0.0.1:" + std::to_string(silent.Port())));
  const Json status = Status();
  EXPECT_EQ(status.value("text", ""), "Connecting");
  EXPECT_EQ(status.value("colour", ""), "#FFA500");
  // Ends the pending attempt, so that the next connect starts afresh with the new address.
  ASSERT_TRUE(Press("disconnect", "Disconnecting from Master Server..."));

  // The transport takes IPv4 text only, which is why the panel's address defaults to 127.0.0.1.
  ASSERT_TRUE(m_client->Run("panel client address localhost", "PanelField"));
  // The port is still the silent one: had the host name been accepted, the attempt would hang as
  // before instead of failing with this error.
  EXPECT_TRUE(Press("connect", "Connection to master server failed. NetworkError = OperationImpossible"))
      << m_client->Output();
}

}  // namespace
