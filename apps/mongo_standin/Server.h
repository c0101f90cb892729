#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace MongoStandin {

class CommandLog;
class Database;

// The listening socket on 127.0.0.1 and one thread per client connection.
class Server {
 public:
  static constexpr const char* k_tag = "Server";
  static constexpr const char* k_address = "127.0.0.1";
  // One thread per connection: a bound keeps a runaway client from exhausting the machine.
  static constexpr int k_maxConnections = 256;

  Server(Database& p_database, CommandLog* p_log);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds 127.0.0.1 on p_port (0: a free one) and returns the port bound; throws std::runtime_error.
  std::uint16_t Listen(std::uint16_t p_port);
  // Accepts connections until the process ends.
  [[noreturn]] void Serve();

 private:
  void ServeConnection(int p_socket, std::int32_t p_connectionId);

  Database& m_database;
  CommandLog* m_log;
  int m_listener = -1;
  std::atomic<std::int32_t> m_nextConnectionId{1};
  std::atomic<int> m_openConnections{0};
};

}  // namespace MongoStandin
