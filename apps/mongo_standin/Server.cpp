/*
 * Accepts TCP connections on the loopback address and serves each from its own detached thread,
 * which reads whole messages, hands them to a Session and sends back the replies. Listen has to
 * succeed before Serve, which then loops for good. The accept loop and the threads share the count
 * of open connections. The threads also use the Server itself, so it must outlive them.
 */
#include "Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CommandLog.h"
#include "Session.h"

namespace MongoStandin {

namespace {

// recv may return fewer bytes than asked, so it is repeated until p_count are in. An end of stream
// gives false, even partway through.
bool ReadFully(int p_socket, std::uint8_t* o_bytes, std::size_t p_count) {
  std::size_t done = 0;
  while (done < p_count) {
    const ssize_t got = ::recv(p_socket, o_bytes + done, p_count - done, 0);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

bool WriteFully(int p_socket, const std::vector<std::uint8_t>& p_bytes) {
  std::size_t done = 0;
  while (done < p_bytes.size()) {
    // MSG_NOSIGNAL makes a vanished peer an ordinary error; otherwise SIGPIPE could end the whole
    // process.
    const ssize_t sent = ::send(p_socket, p_bytes.data() + done, p_bytes.size() - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

Server::Server(Database& p_database, CommandLog* p_log) : m_database(p_database), m_log(p_log) {}

Server::~Server() {
  if (m_listener >= 0) ::close(m_listener);
}

std::uint16_t Server::Listen(std::uint16_t p_port) {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listener < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int yes = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(p_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot bind " + std::string(k_address) + ":" + std::to_string(p_port) + ": " +
                             std::strerror(errno));
  }
  if (::listen(m_listener, 64) != 0) throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  socklen_t length = sizeof address;
  ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
  // getsockname has overwritten address, so for p_port 0 this is the port the kernel picked.
  return ntohs(address.sin_port);
}

void Server::Serve() {
  while (true) {
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // These two concern a single call or client, so accept is retried at once without a log
      // line.
      if (errno != EINTR && errno != ECONNABORTED) {
        LogLine(k_tag, std::string("accept failed: ") + std::strerror(errno));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // e.g. out of descriptors: no busy loop
      }
      continue;
    }
    if (m_openConnections >= k_maxConnections) {
      LogLine(k_tag, "refused a connection: " + std::to_string(k_maxConnections) + " are open already");
      ::close(client);
      continue;
    }
    // Counted before the thread starts, so the next pass of the loop already sees it.
    ++m_openConnections;
    const int yes = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::int32_t id = m_nextConnectionId++;
    std::thread([this, client, id] { ServeConnection(client, id); }).detach();
  }
}

void Server::ServeConnection(int p_socket, std::int32_t p_connectionId) {
  Session session(m_database, m_log, p_connectionId);
  std::array<std::uint8_t, Session::k_headerSize> header{};
  std::vector<std::uint8_t> message;
  while (ReadFully(p_socket, header.data(), header.size())) {
    const std::int32_t length = Session::MessageLength(header);
    // Must come before the cast to size_t below, which would turn a negative length into a huge
    // one.
    if (length < 0) {
      LogLine(k_tag, "connection " + std::to_string(p_connectionId) + ": a message of a wrong length; closing it");
      break;
    }
    // The header stays at the front because its length covers the whole message; the second read
    // fetches only the rest.
    message.assign(header.begin(), header.end());
    message.resize(static_cast<std::size_t>(length));
    if (!ReadFully(p_socket, message.data() + header.size(), message.size() - header.size())) break;
    const Session::Outcome outcome = session.Handle(message);
    if (!outcome.reply.empty() && !WriteFully(p_socket, outcome.reply)) break;
    // Checked after the write, so a closing reply is still sent.
    if (outcome.close) break;
  }
  ::close(p_socket);
  --m_openConnections;
}

}  // namespace MongoStandin
