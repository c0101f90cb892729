#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RawWireTest {

// Messages built byte by byte, for what the driver never sends.
inline void PutInt32(std::vector<std::uint8_t>& o_bytes, std::int32_t p_value) {
  for (int i = 0; i < 4; ++i)
    o_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(p_value) >> (8 * i)));
}

inline std::int32_t GetInt32(const std::vector<std::uint8_t>& p_bytes, std::size_t p_at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | p_bytes[p_at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(value);
}

inline std::vector<std::uint8_t> BsonBytes(const char* p_json) {
  bson_t* bson = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(p_json), -1, nullptr);
  std::vector<std::uint8_t> bytes(bson_get_data(bson), bson_get_data(bson) + bson->len);
  bson_destroy(bson);
  return bytes;
}

// A header of the body's length, request id 7, then the body.
inline std::vector<std::uint8_t> Message(std::int32_t p_opCode, const std::vector<std::uint8_t>& p_body) {
  std::vector<std::uint8_t> bytes;
  PutInt32(bytes, static_cast<std::int32_t>(16 + p_body.size()));
  PutInt32(bytes, 7);
  PutInt32(bytes, 0);
  PutInt32(bytes, p_opCode);
  bytes.insert(bytes.end(), p_body.begin(), p_body.end());
  return bytes;
}

inline std::vector<std::uint8_t> OpMsg(std::uint32_t p_flags, const char* p_json) {
  std::vector<std::uint8_t> body;
  PutInt32(body, static_cast<std::int32_t>(p_flags));
  body.push_back(0);
  const auto document = BsonBytes(p_json);
  body.insert(body.end(), document.begin(), document.end());
  return Message(2013, body);
}

inline std::vector<std::uint8_t> OpQuery(const char* p_collection, const char* p_json) {
  std::vector<std::uint8_t> body;
  PutInt32(body, 0);
  body.insert(body.end(), p_collection, p_collection + std::char_traits<char>::length(p_collection) + 1);
  PutInt32(body, 0);
  PutInt32(body, -1);
  const auto document = BsonBytes(p_json);
  body.insert(body.end(), document.begin(), document.end());
  return Message(2004, body);
}

// One TCP connection to 127.0.0.1 with a receive time-out, so no test waits for ever.
class Connection {
 public:
  explicit Connection(std::uint16_t p_port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval timeout{10, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(p_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(m_socket); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Connected() const { return m_connected; }
  bool Send(const std::vector<std::uint8_t>& p_bytes) {
    return ::send(m_socket, p_bytes.data(), p_bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(p_bytes.size());
  }
  // One whole reply message, or none when the connection ends (or the time-out passes).
  std::optional<std::vector<std::uint8_t>> Receive() {
    std::vector<std::uint8_t> bytes(16);
    if (!ReadFully(bytes.data(), 16)) return std::nullopt;
    const std::int32_t length = GetInt32(bytes, 0);
    if (length < 16 || length > 64 * 1024 * 1024) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length));
    if (!ReadFully(bytes.data() + 16, bytes.size() - 16)) return std::nullopt;
    return bytes;
  }
  // True when the other side has closed the connection.
  bool Closed() {
    std::uint8_t byte = 0;
    return ::recv(m_socket, &byte, 1, 0) == 0;
  }

 private:
  bool ReadFully(std::uint8_t* o_bytes, std::size_t p_count) {
    std::size_t done = 0;
    while (done < p_count) {
      const ssize_t got = ::recv(m_socket, o_bytes + done, p_count - done, 0);
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

  int m_socket;
  bool m_connected = false;
};

// The reply document of an OP_MSG (after the flags and the section kind) or an OP_REPLY (after its
// 20 bytes of flags, cursor, start and count), as relaxed extended JSON.
inline std::string ReplyJson(const std::vector<std::uint8_t>& p_message) {
  const std::int32_t opCode = GetInt32(p_message, 12);
  const std::size_t at = opCode == 2013 ? 16 + 5 : 16 + 20;
  if (p_message.size() < at + 5) return "";
  bson_t document;
  if (!bson_init_static(&document, p_message.data() + at, p_message.size() - at)) return "";
  char* json = bson_as_relaxed_extended_json(&document, nullptr);
  std::string text = json;
  bson_free(json);
  return text;
}

}  // namespace RawWireTest
