/*
 * Converts a match snapshot to its checksummed binary file form and back. ToBytes checks the
 * limits, computes the exact size, then fills one buffer through ByteWriter and ends with the CRC.
 * FromBytes walks the same layout with ByteReader, stopping at the first field that is short or
 * out of range, and compares the CRC last. Both go through the six id lists in the same order, so
 * a change to the layout has to be made in both.
 */
#include "game/record/GameSnapshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "io/ObjectFile.h"

namespace Tarvo {

namespace {

// Indexed in step with the lists arrays in ToBytes and FromBytes; a different order there would
// put the wrong name in error messages.
constexpr const char* k_listNames[] = {"box monuments", "age I deck",   "age II deck",
                                       "age III deck",  "board tokens", "box tokens"};

// The file is a few hundred bytes written and read field by field: straight into and out of one byte
// array, big-endian, without a stream object per call.
class ByteWriter {
 public:
  // Does no bounds checking: the caller must supply a buffer large enough for everything it
  // writes.
  explicit ByteWriter(std::uint8_t* p_at) : m_at(p_at) {}
  void U8(std::uint8_t p_value) { *m_at++ = p_value; }
  void U16(std::uint16_t p_value) {
    U8(static_cast<std::uint8_t>(p_value >> 8));
    U8(static_cast<std::uint8_t>(p_value));
  }
  void U32(std::uint32_t p_value) {
    // Highest byte first: 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) U8(static_cast<std::uint8_t>(p_value >> shift));
  }
  void Bytes(const std::vector<std::uint8_t>& p_bytes) {
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!p_bytes.empty()) std::memcpy(m_at, p_bytes.data(), p_bytes.size());
    m_at += p_bytes.size();
  }

 private:
  std::uint8_t* m_at;
};

// Every read checks what is left first, so a short file fails before anything is taken from it.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> p_bytes) : m_bytes(p_bytes) {}
  // Cannot wrap below zero, because m_at advances only after a check that enough bytes remain.
  std::size_t Left() const { return m_bytes.size() - m_at; }
  bool U8(std::uint8_t& o_value) {
    if (Left() < 1) return false;
    o_value = m_bytes[m_at++];
    return true;
  }
  bool U16(std::uint16_t& o_value) {
    if (Left() < 2) return false;
    // The bytes 01 2C give (1 << 8) | 44 = 300.
    o_value = static_cast<std::uint16_t>((m_bytes[m_at] << 8) | m_bytes[m_at + 1]);
    m_at += 2;
    return true;
  }
  bool U32(std::uint32_t& o_value) {
    if (Left() < 4) return false;
    o_value = 0;
    for (int i = 0; i < 4; ++i) o_value = (o_value << 8) | m_bytes[m_at++];
    return true;
  }
  bool Bytes(std::size_t p_count, std::vector<std::uint8_t>& o_bytes) {
    if (Left() < p_count) return false;
    o_bytes.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + p_count));
    m_at += p_count;
    return true;
  }
  // Just steps over the magic once it is known to be present; FromBytes compares the bytes itself.
  bool Magic() {
    if (Left() < sizeof(GameSnapshot::k_magic)) return false;
    m_at += sizeof(GameSnapshot::k_magic);
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

bool GameSnapshot::ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const {
  // Cleared first, so a failed call leaves an empty buffer rather than old content.
  o_bytes.clear();
  const std::vector<std::uint8_t>* lists[] = {&m_obelons,      &m_cards_AgeI,    &m_cards_AgeII,
                                              &m_cards_AgeIII, &m_progressBoard, &m_progressBox};
  const std::size_t actionCount = m_actions ? m_actions->size() : 0;
  if (actionCount > k_maxActions) {
    o_error = fmt::format("{} recorded moves, at most {} can be stored", actionCount, k_maxActions);
    return false;
  }
  if (m_actions) {
    for (const auto& [order, code] : *m_actions) {
      // Orders are stored in one byte; without this check 256 would be written as 0.
      if (order < 0 || order > 255) {
        o_error = fmt::format("action order {} is outside 0-255", order);
        return false;
      }
    }
  }
  // Magic, format, id table version, host flag, move count, five bytes per move and the CRC: 17
  // bytes plus 5 per move. The loop adds 2 per list plus its ids, so an empty snapshot takes 29
  // bytes and one with 3 moves and 10 ids takes 54. The writer relies on this sum, so a new field
  // must be counted here.
  std::size_t size = sizeof(k_magic) + 2 + 4 + 1 + 2 + actionCount * 5 + 4;
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    if (lists[i]->size() > k_maxListLength) {
      o_error =
          fmt::format("{} ids in the {}, at most {} can be stored", lists[i]->size(), k_listNames[i], k_maxListLength);
      return false;
    }
    size += 2 + lists[i]->size();
  }
  o_bytes.resize(size);
  ByteWriter writer(o_bytes.data());
  for (char c : k_magic) {
    writer.U8(static_cast<std::uint8_t>(c));
  }
  writer.U16(k_formatVersion);
  // The cast keeps the bit pattern, so negative values survive the round trip through FromBytes.
  writer.U32(static_cast<std::uint32_t>(m_version));
  writer.U8(m_hostStarts ? 1 : 0);
  // A null map is stored as zero moves and comes back as an empty map, not as null.
  writer.U16(static_cast<std::uint16_t>(actionCount));
  if (m_actions) {
    for (const auto& [order, code] : *m_actions) {  // ascending orders
      writer.U8(static_cast<std::uint8_t>(order));
      writer.U32(static_cast<std::uint32_t>(code));
    }
  }
  for (const std::vector<std::uint8_t>* list : lists) {
    writer.U16(static_cast<std::uint16_t>(list->size()));
    writer.Bytes(*list);
  }
  // Written last because it covers all the bytes before it; size - 4 leaves out the checksum's own
  // slot.
  writer.U32(Zelmor::IO::ObjectFile::Crc32(std::span<const std::uint8_t>(o_bytes).first(size - 4)));
  return true;
}

std::optional<GameSnapshot> GameSnapshot::FromBytes(std::span<const std::uint8_t> p_bytes, std::string& o_error) {
  // Files at the format's limits stay well below this cap: 17 + 256 * 5 + 6 * (2 + 256) = 2845
  // bytes.
  if (p_bytes.size() > k_maxFileSize) {
    o_error = fmt::format("{} bytes, more than the {} a snapshot may hold", p_bytes.size(), k_maxFileSize);
    return std::nullopt;
  }
  ByteReader reader(p_bytes);
  const auto truncated = [&](const char* p_part) {
    o_error = fmt::format("truncated: the file ends in the {}", p_part);
    return std::nullopt;
  };
  GameSnapshot snapshot;
  if (!reader.Magic()) return truncated("header");
  // Reading four bytes from p_bytes is valid here because Magic() has already confirmed that they
  // exist.
  if (!std::equal(std::begin(k_magic), std::end(k_magic), p_bytes.begin(),
                  [](char p_a, std::uint8_t p_b) { return static_cast<std::uint8_t>(p_a) == p_b; })) {
    o_error = "not a game snapshot (bad magic)";
    return std::nullopt;
  }
  std::uint16_t format = 0;
  if (!reader.U16(format)) return truncated("header");
  // Tested before the later fields are read, as their layout depends on the format version.
  if (format != k_formatVersion) {
    o_error = fmt::format("format version {}, this build reads version {}", format, k_formatVersion);
    return std::nullopt;
  }
  std::uint32_t version = 0;
  std::uint8_t hostStarts = 0;
  if (!reader.U32(version)) return truncated("header");
  snapshot.m_version = static_cast<std::int32_t>(version);
  if (!reader.U8(hostStarts)) return truncated("header");
  if (hostStarts > 1) {
    o_error = fmt::format("host-starts flag {} is neither 0 nor 1", hostStarts);
    return std::nullopt;
  }
  snapshot.m_hostStarts = hostStarts == 1;

  std::uint16_t actionCount = 0;
  if (!reader.U16(actionCount)) return truncated("recorded moves");
  if (actionCount > k_maxActions) {
    o_error = fmt::format("{} recorded moves, at most {} are allowed", actionCount, k_maxActions);
    return std::nullopt;
  }
  auto actions = std::make_shared<ActionsMap>();
  // Starts below the lowest order so that a first move of order 0 passes.
  int previousOrder = -1;
  for (std::uint16_t i = 0; i < actionCount; ++i) {
    std::uint8_t order = 0;
    std::uint32_t code = 0;
    if (!reader.U8(order) || !reader.U32(code)) return truncated("recorded moves");
    // Orders 3, 3 or 3, 2 are refused here. emplace would otherwise drop the repeated move without
    // a sign and sort the other one into place.
    if (static_cast<int>(order) <= previousOrder) {
      o_error =
          fmt::format("action order {} follows order {}: orders must be unique and ascending", order, previousOrder);
      return std::nullopt;
    }
    previousOrder = order;
    actions->emplace(order, static_cast<std::int32_t>(code));
  }
  snapshot.m_actions = std::move(actions);

  std::vector<std::uint8_t>* lists[] = {&snapshot.m_obelons,      &snapshot.m_cards_AgeI,    &snapshot.m_cards_AgeII,
                                        &snapshot.m_cards_AgeIII, &snapshot.m_progressBoard, &snapshot.m_progressBox};
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    std::uint16_t count = 0;
    if (!reader.U16(count)) return truncated(k_listNames[i]);
    // The limit is checked before the ids are copied, so a bad count is reported as such and not
    // as a truncated list.
    if (count > k_maxListLength) {
      o_error = fmt::format("{} ids in the {}, at most {} are allowed", count, k_listNames[i], k_maxListLength);
      return std::nullopt;
    }
    if (!reader.Bytes(count, *lists[i])) return truncated(k_listNames[i]);
  }
  std::uint32_t crc = 0;
  if (!reader.U32(crc)) return truncated("checksum");
  // With nothing left over, the checksum is known to be the last four bytes, which the CRC range
  // below depends on.
  if (reader.Left() != 0) {
    o_error = fmt::format("{} unexpected bytes after the checksum", reader.Left());
    return std::nullopt;
  }
  // Since this runs last, a damaged file may be reported by an earlier field check instead of as a
  // checksum mismatch.
  if (crc != Zelmor::IO::ObjectFile::Crc32(p_bytes.first(p_bytes.size() - 4))) {
    o_error = "checksum mismatch: the file is damaged";
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace Tarvo
