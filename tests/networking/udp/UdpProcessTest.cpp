#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "networking/Message.h"
#include "networking/udp/UdpTestSupport.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

// The udp_test_server program of this build, started on a port of its own; killed by pid when the
// test ends, whatever way it ends.
class ServerProcess {
 public:
  ServerProcess() {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const std::string path = std::string(ZLM_BIN_DIR) + "/udp_test_server";
    m_pid = fork();
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    m_output = out[0];
    if (m_pid < 0) throw std::runtime_error("fork");
    ReadPort();
  }
  ~ServerProcess() {
    Kill();
    if (m_output >= 0) close(m_output);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t Port() const { return m_port; }
  void Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  void ReadPort() {
    std::string line;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < giveUp && line.find('\n') == std::string::npos) {
      pollfd waiting{m_output, POLLIN, 0};
      if (poll(&waiting, 1, 100) <= 0) continue;
      char buffer[64];
      const ssize_t got = read(m_output, buffer, sizeof(buffer));
      if (got <= 0) break;
      line.append(buffer, static_cast<std::size_t>(got));
    }
    unsigned port = 0;
    if (std::sscanf(line.c_str(), "PORT %u", &port) != 1 || port == 0 || port > 65535)
      throw std::runtime_error("udp_test_server did not print its port: " + line);
    m_port = static_cast<std::uint16_t>(port);
  }

  pid_t m_pid = -1;
  int m_output = -1;
  std::uint16_t m_port = 0;
};

struct Received {
  std::vector<std::int32_t> values;
  void On(const IncommingMessagePtr& p_message) { values.push_back(p_message->AsInt()); }
};

class UdpProcessTest : public UdpTest {
 protected:
  Journal journal;
};

}  // namespace

TEST_F(UdpProcessTest, KilledServerEndsThePendingRequestAndTheConnectionWithTimeout) {
  ServerProcess process;
  UdpClientSocket client(QuickSettings(4));  // a silent peer is lost after 2 s
  SocketWatch watch(client, journal);
  client.Connect("127.0.0.1", process.Port(), ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Connected; }));
  std::vector<Journal::Response> ping, held;
  client.SendMessage(48, journal.ResponseTo(ping));
  ASSERT_TRUE(PumpUntil([&] { return journal.SizeOf(ping) == 1; }));
  EXPECT_EQ(std::get<0>(ping[0]), ResponseStatus::Success);

  client.SendMessage(Message::Create(std::int16_t{289}), journal.ResponseTo(held), 3);  // taken, never answered
  PumpFor(200ms);
  process.Kill();
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Disconnected && journal.SizeOf(held) == 1; },
                        10000ms));
  const auto entries = journal.Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "Disconnected:Timeout"), entries.end());
  EXPECT_EQ(std::get<0>(held[0]), ResponseStatus::Failed);
  EXPECT_EQ(std::get<2>(held[0]), NetworkError::Timeout);
}

TEST_F(UdpProcessTest, ServerGoodbyeComesAfterItsLastFrames) {
  ServerProcess process;
  UdpClientSocket client;
  SocketWatch watch(client, journal);
  Received received;
  client.SetHandler(300, MessageHandler(&received, &Received::On));
  client.Connect("127.0.0.1", process.Port(), ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Connected; }));
  client.SendMessage(290, std::int32_t{50}, ResultCallback{});
  ASSERT_TRUE(PumpUntil([&] { return client.Status() == ConnectionStatus::Disconnected; }));
  ASSERT_EQ(received.values.size(), 50u);
  for (std::int32_t i = 0; i < 50; ++i) EXPECT_EQ(received.values[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"Connected", "Disconnected:NoError"}));
}
