// A socket bound to a port of 127.0.0.1 (a free one for 0), held while it lives so no other process is
// given it. A stream socket that never listens refuses every connection to its port.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ZlmTest {

class HeldPort {
 public:
  explicit HeldPort(int p_type = SOCK_DGRAM, std::uint16_t p_port = 0) {
    m_fd = ::socket(AF_INET, p_type, 0);
    // A port a stopped server has just left still has its closed connections waiting.
    const int reuse = 1;
    if (m_fd >= 0 && p_port != 0) ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(p_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (m_fd >= 0) ::close(m_fd);
      throw std::runtime_error("the test socket cannot bind on 127.0.0.1:" + std::to_string(p_port));
    }
    m_port = ntohs(address.sin_port);
  }
  ~HeldPort() { ::close(m_fd); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

  std::uint16_t Port() const { return m_port; }

 private:
  int m_fd = -1;
  std::uint16_t m_port = 0;
};

}  // namespace ZlmTest
