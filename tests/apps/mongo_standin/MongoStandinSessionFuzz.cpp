// The stand-in's wire protocol and commands on arbitrary bytes: any input gets a reply or ends the
// connection, and nothing reads outside the message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Database.h"
#include "Session.h"

namespace {

void PutInt32(std::vector<std::uint8_t>& o_bytes, std::uint32_t p_value) {
  for (int i = 0; i < 4; ++i) o_bytes.push_back(static_cast<std::uint8_t>(p_value >> (8 * i)));
}

// The input as one BSON document: a length in front, the extra elements and the terminating zero
// behind, so the fuzzer spends its time on elements rather than on framing.
void PutDocument(std::vector<std::uint8_t>& o_bytes, std::span<const std::uint8_t> p_elements,
                 std::span<const std::uint8_t> p_extra = {}) {
  PutInt32(o_bytes, static_cast<std::uint32_t>(p_elements.size() + p_extra.size() + 5));
  o_bytes.insert(o_bytes.end(), p_elements.begin(), p_elements.end());
  o_bytes.insert(o_bytes.end(), p_extra.begin(), p_extra.end());
  o_bytes.push_back(0);
}

// "$db": "f", which every OP_MSG command needs.
constexpr std::uint8_t k_database[] = {0x02, '$', 'd', 'b', 0, 2, 0, 0, 0, 'f', 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  if (p_size == 0) return 0;
  const std::span<const std::uint8_t> rest(p_data + 1, p_size - 1);
  std::vector<std::uint8_t> message(16, 0);
  switch (p_data[0] % 3) {
    case 0:  // the bytes as a whole message, header included
      message.assign(rest.begin(), rest.end());
      break;
    case 1:  // an OP_MSG body section
      PutInt32(message, 0);
      message.push_back(0);
      PutDocument(message, rest, k_database);
      break;
    default: {  // an OP_QUERY on admin.$cmd
      PutInt32(message, 0);
      static constexpr char k_collection[] = "admin.$cmd";
      message.insert(message.end(), k_collection, k_collection + sizeof k_collection);
      PutInt32(message, 0);
      PutInt32(message, 1);
      PutDocument(message, rest);
      break;
    }
  }
  if (p_data[0] % 3 != 0) {
    const auto length = static_cast<std::uint32_t>(message.size());
    for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    const std::uint32_t opCode = p_data[0] % 3 == 1 ? 2013 : 2004;
    for (int i = 0; i < 4; ++i)
      message[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(opCode >> (8 * i));
  }
  // A fresh database per input: nothing accumulates between runs.
  MongoStandin::Database database;
  MongoStandin::Session session(database, nullptr, 1);
  // Twice, so a command can act on what the first run stored.
  session.Handle(message);
  session.Handle(message);
  return 0;
}
