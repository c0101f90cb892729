/*
 * Drives the relay controller over loopback TCP against a server that accepts connections but
 * stays silent, and against a port where nothing listens. The first must be reported as 15408 and
 * the second as 15999. Answers arrive later, so the tests pump frames until the callback has run.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "networking/relay/EngineRelayCtrl.h"
#include "networking/udp/UdpTestSupport.h"
#include "platform/engine/SceneObject.h"

using namespace Zelmor;
using namespace Zelmor::Networking;
using namespace Zelmor::Testing;

namespace {

// A TCP port that takes connections (the kernel completes them) but never answers.
class SilentListener {
 public:
  SilentListener() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The port stays zero, which asks the kernel for a free one, so tests running side by side do
    // not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0)
      throw std::runtime_error("the silent listener cannot listen on 127.0.0.1");
    // After the call, address holds the port that the kernel chose, in network byte order; reading
    // it earlier would give 0.
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(m_fd); }
  std::uint16_t Port() const { return m_port; }

 private:
  int m_fd;
  std::uint16_t m_port = 0;
};

class RelayServiceClientTest : public UdpTest {};

}  // namespace

TEST_F(RelayServiceClientTest, AServiceThatNeverAnswersIsATimeOutAndEachCallCompletesOnceOnTheMainThread) {
  SilentListener silent;
  auto* ctrl = Engine::SceneObject::Create("Relay")->AddComponent<EngineRelayCtrl>();
  ctrl->SetServicesUrl("http://127.0.0.1:" + std::to_string(silent.Port()));
  std::vector<std::int32_t> reasons;
  // Only ever lowered, so a single callback on another thread is remembered.
  bool onMain = true;
  const auto started = std::chrono::steady_clock::now();
  ctrl->RequestAllocation(2, [&](std::int32_t p_reason) {
    reasons.push_back(p_reason);
    onMain = onMain && Threading::ZLMThread::IsMainThread();
  });
  ASSERT_TRUE(PumpUntil([&] { return !reasons.empty(); }, std::chrono::milliseconds(12000)));
  // Frames keep running after the first answer, so that a second completion would show as another
  // entry.
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(reasons, std::vector<std::int32_t>{15408});
  EXPECT_TRUE(onMain);
  // The lower bound tells a real wait from an error reported at once under the same reason.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4500));
  EXPECT_FALSE(ctrl->Allocation());
}

TEST_F(RelayServiceClientTest, NobodyListeningIs15999) {
  // Created and deleted by hand to learn a port number that was free a moment ago.
  SilentListener* gone = new SilentListener();
  const std::uint16_t port = gone->Port();
  delete gone;  // the port is closed: connections are refused
  auto* ctrl = Engine::SceneObject::Create("Relay")->AddComponent<EngineRelayCtrl>();
  ctrl->SetServicesUrl("http://127.0.0.1:" + std::to_string(port));
  std::vector<std::int32_t> reasons;
  ctrl->RequestRegions([&](const std::vector<Services::RelayRegion>& p_regions, std::int32_t p_reason) {
    EXPECT_TRUE(p_regions.empty());
    reasons.push_back(p_reason);
  });
  ASSERT_TRUE(PumpUntil([&] { return !reasons.empty(); }));
  EXPECT_EQ(reasons, std::vector<std::int32_t>{15999});
}
