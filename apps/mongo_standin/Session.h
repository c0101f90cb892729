#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Value.h"

namespace MongoStandin {

class CommandLog;
class Database;

// The wire protocol of one client connection: OP_QUERY for the first hello, OP_MSG for every command,
// replies as OP_REPLY and OP_MSG. It refuses what it does not implement (moreToCome, checksums,
// compression, the legacy operations) with an error, never silently.
class Session {
 public:
  static constexpr const char* k_tag = "Session";
  static constexpr std::int32_t k_opReply = 1;
  static constexpr std::int32_t k_opQuery = 2004;
  static constexpr std::int32_t k_opCompressed = 2012;
  static constexpr std::int32_t k_opMsg = 2013;
  static constexpr std::size_t k_headerSize = 16;

  struct Outcome {
    std::vector<std::uint8_t> reply;  // empty: nothing to send
    bool close = false;               // the connection ends after the reply
  };

  Session(Database& p_database, CommandLog* p_log, std::int32_t p_connectionId);

  // The length a message header announces, or -1 when it is out of bounds (the connection then ends).
  static std::int32_t MessageLength(std::span<const std::uint8_t, k_headerSize> p_header);
  // Handles one whole message, its header included.
  Outcome Handle(std::span<const std::uint8_t> p_message);

 private:
  Outcome HandleMsg(std::int32_t p_requestId, std::span<const std::uint8_t> p_body);
  Outcome HandleQuery(std::int32_t p_requestId, std::span<const std::uint8_t> p_body);
  Outcome Refuse(std::int32_t p_requestId, const std::string& p_message, bool p_close);
  std::vector<std::uint8_t> Frame(std::int32_t p_responseTo, std::int32_t p_opCode,
                                  std::span<const std::uint8_t> p_prefix, const Document& p_reply);

  Database& m_database;
  CommandLog* m_log;
  std::int32_t m_connectionId;
  std::int32_t m_nextRequestId = 1;
};

}  // namespace MongoStandin
