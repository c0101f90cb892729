/*
 * Decodes MongoDB wire messages for one client connection, runs the command they carry and encodes
 * the answer. Handle reads the header and passes the body by operation code to HandleMsg or
 * HandleQuery. Both turn the BSON into a Document, write it to the command log if there is one,
 * call Database::Run and give the result to Frame, which puts a header in front. Malformed input
 * leads to an error reply or to an Outcome that closes the connection. The readers share a
 * position that moves forward only past what was read successfully.
 */
#include "Session.h"

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "CommandError.h"
#include "CommandLog.h"
#include "Database.h"

namespace MongoStandin {

namespace {

constexpr std::uint32_t k_checksumPresent = 1u << 0;
constexpr std::uint32_t k_moreToCome = 1u << 1;
// A flag of OP_REPLY, not of OP_MSG: it has the same value, 2, as k_moreToCome but belongs to the
// other reply format.
constexpr std::int32_t k_queryFailure = 1 << 1;

// Builds the value from the highest byte down because the wire is little-endian: 1A 00 00 00 gives
// 26 on a host of any byte order. The caller has to make sure that four bytes exist at p_at.
std::int32_t ReadInt32(std::span<const std::uint8_t> p_bytes, std::size_t p_at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | p_bytes[p_at + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(value);
}

void WriteInt32(std::vector<std::uint8_t>& o_bytes, std::int32_t p_value) {
  const auto value = static_cast<std::uint32_t>(p_value);
  for (int i = 0; i < 4; ++i) o_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The BSON document at p_at, checked whole; advances p_at past it.
std::optional<Document> ReadDocument(std::span<const std::uint8_t> p_bytes, std::size_t& p_at, std::size_t p_end) {
  // The smallest BSON document has 5 bytes: the four-byte length and the closing zero.
  if (p_end < p_at + 5) return std::nullopt;
  const std::int32_t length = ReadInt32(p_bytes, p_at);
  // A negative length fails the first test, so the cast to an unsigned size sees positive values
  // only.
  if (length < 5 || static_cast<std::size_t>(length) > p_end - p_at) return std::nullopt;
  bson_t bson;
  if (!bson_init_static(&bson, p_bytes.data() + p_at, static_cast<std::size_t>(length))) return std::nullopt;
  // BSON_VALIDATE_NONE still checks the structure, without the optional checks on keys and text.
  if (!bson_validate(&bson, BSON_VALIDATE_NONE, nullptr)) return std::nullopt;
  try {
    Document document = FromBson(bson);
    p_at += static_cast<std::size_t>(length);
    return document;
  } catch (const std::invalid_argument&) {
    // FromBson throws for documents nested too deep. The caller sees the same nullopt as for
    // damaged bytes, and p_at has not moved.
    return std::nullopt;
  }
}

std::optional<std::string> ReadCString(std::span<const std::uint8_t> p_bytes, std::size_t& p_at, std::size_t p_end) {
  const auto* start = p_bytes.data() + p_at;
  // The search stops at p_end, so a string without its zero byte cannot run on into the next
  // section. p_end must not be below p_at.
  const void* nul = std::memchr(start, 0, p_end - p_at);
  if (nul == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(start), static_cast<const std::uint8_t*>(nul) - start);
  p_at += text.size() + 1;
  return text;
}

// Drivers recognise a failed command by ok being 0, then read the code and its name.
Document ErrorReply(const std::string& p_message, ErrorCode p_code) {
  return Document{Field{"ok", Value::Double(0.0)}, Field{"errmsg", Value::String(p_message)},
                  Field{"code", Value::Int32(static_cast<std::int32_t>(p_code))},
                  Field{"codeName", Value::String(CodeName(p_code))}};
}

}  // namespace

// The database and the log are not owned and must outlive the session. The log may be null, which
// is tested before it is written to.
Session::Session(Database& p_database, CommandLog* p_log, std::int32_t p_connectionId)
    : m_database(p_database), m_log(p_log), m_connectionId(p_connectionId) {}

std::int32_t Session::MessageLength(std::span<const std::uint8_t, k_headerSize> p_header) {
  const std::int32_t length = ReadInt32(p_header, 0);
  // The signed comparison also rejects negative lengths. A length of exactly 16, a header without
  // a body, passes here and is dealt with by the handlers.
  if (length < static_cast<std::int32_t>(k_headerSize) || length > Database::k_maxMessageSize) return -1;
  return length;
}

Session::Outcome Session::Handle(std::span<const std::uint8_t> p_message) {
  if (p_message.size() < k_headerSize) return Outcome{{}, true};
  // The id at offset 4 is echoed in the reply, which lets the client match the two. Offset 8 holds
  // the id being answered, which a request does not need.
  const std::int32_t requestId = ReadInt32(p_message, 4);
  const std::int32_t opCode = ReadInt32(p_message, 12);
  const auto body = p_message.subspan(k_headerSize);
  switch (opCode) {
    case k_opMsg:
      return HandleMsg(requestId, body);
    case k_opQuery:
      return HandleQuery(requestId, body);
    case k_opCompressed:
      return Refuse(requestId, "compressed messages are not supported", false);
    default:
      // The legacy operations expect no reply: the connection ends so the client sees the refusal.
      LogLine(k_tag, "refused operation code " + std::to_string(opCode) +
                         ": only OP_MSG and the OP_QUERY hello; closing the connection");
      return Outcome{{}, true};
  }
}

Session::Outcome Session::Refuse(std::int32_t p_requestId, const std::string& p_message, bool p_close) {
  LogLine(k_tag, "refused a message: " + p_message);
  // The five zero bytes are the OP_MSG flags (four bytes) and the section kind 0, which announces
  // one body document.
  return Outcome{Frame(p_requestId, k_opMsg, std::array<std::uint8_t, 5>{0, 0, 0, 0, 0},
                       ErrorReply(p_message, ErrorCode::NotImplemented)),
                 p_close};
}

Session::Outcome Session::HandleMsg(std::int32_t p_requestId, std::span<const std::uint8_t> p_body) {
  if (p_body.size() < 4) return Refuse(p_requestId, "an OP_MSG without flags", false);
  const auto flags = static_cast<std::uint32_t>(ReadInt32(p_body, 0));
  // A sender that sets moreToCome waits for no reply, so answering and carrying on would put the
  // two sides out of step. This refusal therefore closes the connection.
  if ((flags & k_moreToCome) != 0) {
    return Refuse(p_requestId, "moreToCome is not supported: every command gets a reply", true);
  }
  // A checksum would stand after the last section, where the loop below would take it for another
  // section.
  if ((flags & k_checksumPresent) != 0) return Refuse(p_requestId, "OP_MSG checksums are not supported", false);
  // Bits 0 to 15 are required ones; the optional high bits (exhaustAllowed) may be ignored, and no
  // command here streams anyway.
  if ((flags & 0xFFFFu & ~(k_checksumPresent | k_moreToCome)) != 0) {
    return Refuse(p_requestId, "unknown required OP_MSG flag bits", false);
  }
  std::optional<Document> command;
  std::vector<Field> sequences;
  std::size_t at = 4;
  // Sections may come in any order, so the sequences are collected first and joined to the command
  // after the loop.
  while (at < p_body.size()) {
    const std::uint8_t kind = p_body[at++];
    if (kind == 0) {
      if (command) return Refuse(p_requestId, "an OP_MSG with two body sections", false);
      command = ReadDocument(p_body, at, p_body.size());
      if (!command) return Refuse(p_requestId, "an OP_MSG body that is no valid BSON (or nests too deep)", false);
    } else if (kind == 1) {
      if (p_body.size() < at + 4) return Refuse(p_requestId, "a truncated document sequence", false);
      const std::int32_t size = ReadInt32(p_body, at);
      // The size counts its own four bytes but not the kind byte. With the identifier "documents"
      // (10 bytes with its zero) and one empty document (5 bytes) it is 4 + 10 + 5 = 19. The
      // minimum of 5 leaves at least one byte for the identifier.
      if (size < 5 || static_cast<std::size_t>(size) > p_body.size() - at) {
        return Refuse(p_requestId, "a document sequence of a wrong size", false);
      }
      const std::size_t end = at + static_cast<std::size_t>(size);
      at += 4;
      const auto identifier = ReadCString(p_body, at, end);
      if (!identifier) return Refuse(p_requestId, "a document sequence without identifier", false);
      Array documents;
      while (at < end) {
        auto document = ReadDocument(p_body, at, end);
        if (!document) return Refuse(p_requestId, "a document sequence holding invalid BSON", false);
        documents.push_back(Value(std::move(*document)));
      }
      sequences.push_back(Field{*identifier, Value(std::move(documents))});
    } else {
      return Refuse(p_requestId, "an OP_MSG section of unknown kind " + std::to_string(kind), false);
    }
  }
  // The code below reads the first field as the command name, so an empty document has to stop
  // here.
  if (!command || command->empty()) return Refuse(p_requestId, "an OP_MSG without a command", false);
  for (auto& sequence : sequences) {
    // Two sequences with the same identifier are caught as well, because the first is already part
    // of the command when the second is looked up.
    if (MongoStandin::Find(*command, sequence.name) != nullptr) {
      return Refuse(p_requestId, "'" + sequence.name + "' given both in the body and as a document sequence", false);
    }
    // Appending at the end keeps the command name as the first field.
    command->push_back(std::move(sequence));
  }
  // Logged after the merge, so the entry includes the document sequences, and before the $db
  // check, so a command refused there is logged too.
  if (m_log != nullptr) m_log->Write(*command);
  const Value* database = MongoStandin::Find(*command, "$db");
  Document reply;
  if (database == nullptr || !database->AsString()) {
    reply = ErrorReply("an OP_MSG command needs a $db string", ErrorCode::FailedToParse);
    LogLine(k_tag, "refused '" + command->front().name + "': no $db");
  } else {
    reply = m_database.Run(*command, std::string(*database->AsString()), m_connectionId);
  }
  return Outcome{Frame(p_requestId, k_opMsg, std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}, reply), false};
}

Session::Outcome Session::HandleQuery(std::int32_t p_requestId, std::span<const std::uint8_t> p_body) {
  // Starts behind the four flag bytes, whose presence is checked before the first read.
  std::size_t at = 4;
  // Answers as OP_REPLY, which has a 20-byte prefix before its document: flags, cursor id,
  // starting position and document count.
  const auto fail = [&](const std::string& p_message, std::int32_t p_flags) {
    LogLine(k_tag, "refused an OP_QUERY: " + p_message);
    std::vector<std::uint8_t> prefix;
    WriteInt32(prefix, p_flags);
    prefix.insert(prefix.end(), 8, 0);  // cursor id 0
    WriteInt32(prefix, 0);              // starting from
    WriteInt32(prefix, 1);              // one document
    return Outcome{Frame(p_requestId, k_opReply, prefix, ErrorReply(p_message, ErrorCode::UnsupportedOpQueryCommand)),
                   false};
  };
  if (p_body.size() < 4) return Outcome{{}, true};
  const auto collection = ReadCString(p_body, at, p_body.size());
  // Without a readable collection name and the two integers after it, the connection ends without
  // a reply.
  if (!collection || p_body.size() < at + 8) return Outcome{{}, true};
  at += 8;  // numberToSkip, numberToReturn
  auto query = ReadDocument(p_body, at, p_body.size());
  if (!query) return fail("a query that is no valid BSON", k_queryFailure);
  constexpr std::string_view k_commandSuffix = ".$cmd";
  if (!collection->ends_with(k_commandSuffix)) {
    return fail("legacy queries are not supported; use the find command", k_queryFailure);
  }
  // Some clients wrap the command in a $query field; the inner document is then the real command.
  if (!query->empty() && (query->front().name == "$query" || query->front().name == "query") &&
      query->front().value.IsDocument()) {
    // Moved out into a local first, since the inner document lives inside the query that the
    // assignment replaces.
    Document unwrapped = query->front().value.AsDocument();
    query = std::move(unwrapped);
  }
  if (m_log != nullptr) m_log->Write(*query);
  if (query->empty() || !Database::IsHello(query->front().name)) {
    // The reply flags stay 0 here: the failure is told by the ok field of the document alone.
    return fail("Unsupported OP_QUERY command: " + (query->empty() ? std::string() : query->front().name) +
                    ": only the first hello may come as OP_QUERY",
                0);
  }
  // The collection "admin.$cmd" gives the database "admin".
  const std::string database = collection->substr(0, collection->size() - k_commandSuffix.size());
  const Document reply = m_database.Run(*query, database, m_connectionId);
  std::vector<std::uint8_t> prefix;
  WriteInt32(prefix, 0);
  prefix.insert(prefix.end(), 8, 0);
  WriteInt32(prefix, 0);
  WriteInt32(prefix, 1);
  return Outcome{Frame(p_requestId, k_opReply, prefix, reply), false};
}

std::vector<std::uint8_t> Session::Frame(std::int32_t p_responseTo, std::int32_t p_opCode,
                                         std::span<const std::uint8_t> p_prefix, const Document& p_reply) {
  bson_t* bson = ToBson(p_reply);
  std::vector<std::uint8_t> bytes;
  // The announced length includes the header itself: an OP_MSG with an empty document has 16 + 5 +
  // 5 = 26 bytes.
  const std::size_t length = k_headerSize + p_prefix.size() + bson->len;
  bytes.reserve(length);
  WriteInt32(bytes, static_cast<std::int32_t>(length));
  // Replies of one session are numbered from 1 in the order they are framed.
  WriteInt32(bytes, m_nextRequestId++);
  WriteInt32(bytes, p_responseTo);
  WriteInt32(bytes, p_opCode);
  bytes.insert(bytes.end(), p_prefix.begin(), p_prefix.end());
  bytes.insert(bytes.end(), bson_get_data(bson), bson_get_data(bson) + bson->len);
  // ToBson hands over ownership, so the BSON is freed here, after its bytes have been copied.
  bson_destroy(bson);
  return bytes;
}

}  // namespace MongoStandin
