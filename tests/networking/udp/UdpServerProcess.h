#pragma once

#include <string>

#include "support/ListeningProcess.h"
#include "support/TempFolder.h"

namespace Zelmor::Testing {

// The engine folders of a udp_test_server, made before it starts and removed after it is killed.
struct UdpServerFolder {
  ZlmTest::TempFolder engineFolder{"udp_test_server_"};
};

// The udp_test_server program of this build, on a port of its own and with its engine folders in a
// folder of its own.
class UdpServerProcess : private UdpServerFolder, public ZlmTest::ListeningProcess {
 public:
  UdpServerProcess()
      : ZlmTest::ListeningProcess({std::string(ZLM_BIN_DIR) + "/udp_test_server", engineFolder.String()}) {}
};

}  // namespace Zelmor::Testing
