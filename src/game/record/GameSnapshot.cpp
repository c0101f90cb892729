#include "game/record/GameSnapshot.h"

#include <fmt/format.h>

#include "game/record/GameSnapshotSO.h"
#include "game/record/TarvoNetworkIDsManager.h"

namespace Tarvo {

namespace {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& o_bytes) : m_bytes(o_bytes) {}
  void U8(std::uint8_t p_value) { m_bytes.push_back(p_value); }
  void U16(std::uint16_t p_value) {
    U8(static_cast<std::uint8_t>(p_value >> 8));
    U8(static_cast<std::uint8_t>(p_value));
  }
  void I32(std::int32_t p_value) {
    const auto value = static_cast<std::uint32_t>(p_value);
    for (int shift = 24; shift >= 0; shift -= 8) {
      U8(static_cast<std::uint8_t>(value >> shift));
    }
  }

 private:
  std::vector<std::uint8_t>& m_bytes;
};

// Every read checks what is left first, so a short file fails before anything is taken from it.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> p_bytes) : m_bytes(p_bytes) {}
  std::size_t Left() const { return m_bytes.size() - m_position; }
  bool U8(std::uint8_t& o_value) {
    if (Left() < 1) {
      return false;
    }
    o_value = m_bytes[m_position++];
    return true;
  }
  bool U16(std::uint16_t& o_value) {
    if (Left() < 2) {
      return false;
    }
    o_value = static_cast<std::uint16_t>((m_bytes[m_position] << 8) | m_bytes[m_position + 1]);
    m_position += 2;
    return true;
  }
  bool I32(std::int32_t& o_value) {
    if (Left() < 4) {
      return false;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      value = (value << 8) | m_bytes[m_position++];
    }
    o_value = static_cast<std::int32_t>(value);
    return true;
  }
  bool Bytes(std::size_t p_count, std::vector<std::uint8_t>& o_bytes) {
    if (Left() < p_count) {
      return false;
    }
    o_bytes.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position + p_count));
    m_position += p_count;
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

constexpr const char* k_listNames[] = {"box monuments", "age I deck",  "age II deck",
                                       "age III deck",  "board tokens", "box tokens"};

}  // namespace

GameSnapshot::GameSnapshot(const PlayerSO* p_firstPlayer, ActionsMapPtr p_actions,
                           const std::vector<ObelonElement*>& p_obelons, const std::vector<CardElement*>& p_cardsAgeI,
                           const std::vector<CardElement*>& p_cardsAgeII,
                           const std::vector<CardElement*>& p_cardsAgeIII,
                           const std::vector<ProgressElement*>& p_progressBoard,
                           const std::vector<ProgressElement*>& p_progressBox,
                           const TarvoNetworkIDsManager& p_idsManager, const PlayerSO* p_ownPlayer)
    : m_version(p_idsManager.Version()),
      m_hostStarts(p_firstPlayer != nullptr && p_firstPlayer == p_ownPlayer),
      m_actions(std::move(p_actions)),
      m_obelons(p_idsManager.GetObelonIDs(p_obelons)),
      m_cards_AgeI(p_idsManager.GetCardsIDs(p_cardsAgeI)),
      m_cards_AgeII(p_idsManager.GetCardsIDs(p_cardsAgeII)),
      m_cards_AgeIII(p_idsManager.GetCardsIDs(p_cardsAgeIII)),
      m_progressBoard(p_idsManager.GetProgressIDs(p_progressBoard)),
      m_progressBox(p_idsManager.GetProgressIDs(p_progressBox)) {}

GameSnapshot::GameSnapshot(const GameSnapshotSO& p_snapshot, const TarvoNetworkIDsManager& p_idsManager,
                           const PlayerSO* p_ownPlayer)
    : GameSnapshot(p_snapshot.FirstPlayer(), p_snapshot.Actions(), p_snapshot.Obelons(), p_snapshot.Cards_AgeI(),
                   p_snapshot.Cards_AgeII(), p_snapshot.Cards_AgeIII(), p_snapshot.Progress_Board(),
                   p_snapshot.Progress_Box(), p_idsManager, p_ownPlayer) {}

bool GameSnapshot::ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const {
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
      if (order < 0 || order > 255) {
        o_error = fmt::format("action order {} is outside 0-255", order);
        return false;
      }
    }
  }
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    if (lists[i]->size() > k_maxListLength) {
      o_error = fmt::format("{} ids in the {}, at most {} can be stored", lists[i]->size(), k_listNames[i],
                            k_maxListLength);
      return false;
    }
  }
  ByteWriter writer(o_bytes);
  for (char c : k_magic) {
    writer.U8(static_cast<std::uint8_t>(c));
  }
  writer.U16(k_formatVersion);
  writer.I32(m_version);
  writer.U8(m_hostStarts ? 1 : 0);
  writer.U16(static_cast<std::uint16_t>(actionCount));
  if (m_actions) {
    for (const auto& [order, code] : *m_actions) {  // std::map: ascending orders
      writer.U8(static_cast<std::uint8_t>(order));
      writer.I32(code);
    }
  }
  for (const std::vector<std::uint8_t>* list : lists) {
    writer.U16(static_cast<std::uint16_t>(list->size()));
    o_bytes.insert(o_bytes.end(), list->begin(), list->end());
  }
  return true;
}

std::optional<GameSnapshot> GameSnapshot::FromBytes(std::span<const std::uint8_t> p_bytes, std::string& o_error) {
  if (p_bytes.size() > k_maxFileSize) {
    o_error = fmt::format("{} bytes, more than the {} a snapshot may hold", p_bytes.size(), k_maxFileSize);
    return std::nullopt;
  }
  ByteReader reader(p_bytes);
  const auto truncated = [&o_error](const char* p_what) {
    o_error = fmt::format("truncated: the file ends in the {}", p_what);
    return std::nullopt;
  };
  std::vector<std::uint8_t> magic;
  if (!reader.Bytes(sizeof(k_magic), magic)) {
    return truncated("header");
  }
  if (!std::equal(magic.begin(), magic.end(), std::begin(k_magic),
                  [](std::uint8_t p_a, char p_b) { return p_a == static_cast<std::uint8_t>(p_b); })) {
    o_error = "not a game snapshot (bad magic)";
    return std::nullopt;
  }
  std::uint16_t format = 0;
  if (!reader.U16(format)) {
    return truncated("header");
  }
  if (format != k_formatVersion) {
    o_error = fmt::format("format version {}, this build reads version {}", format, k_formatVersion);
    return std::nullopt;
  }
  GameSnapshot snapshot;
  std::uint8_t hostStarts = 0;
  if (!reader.I32(snapshot.m_version) || !reader.U8(hostStarts)) {
    return truncated("header");
  }
  if (hostStarts > 1) {
    o_error = fmt::format("host-starts flag {} is neither 0 nor 1", hostStarts);
    return std::nullopt;
  }
  snapshot.m_hostStarts = hostStarts == 1;

  std::uint16_t actionCount = 0;
  if (!reader.U16(actionCount)) {
    return truncated("recorded moves");
  }
  if (actionCount > k_maxActions) {
    o_error = fmt::format("{} recorded moves, at most {} are allowed", actionCount, k_maxActions);
    return std::nullopt;
  }
  auto actions = std::make_shared<ActionsMap>();
  int previousOrder = -1;
  for (std::uint16_t i = 0; i < actionCount; ++i) {
    std::uint8_t order = 0;
    std::int32_t code = 0;
    if (!reader.U8(order) || !reader.I32(code)) {
      return truncated("recorded moves");
    }
    if (static_cast<int>(order) <= previousOrder) {
      o_error = fmt::format("action order {} follows order {}: orders must be unique and ascending", order,
                            previousOrder);
      return std::nullopt;
    }
    previousOrder = order;
    actions->emplace(order, code);
  }
  snapshot.m_actions = std::move(actions);

  std::vector<std::uint8_t>* lists[] = {&snapshot.m_obelons,      &snapshot.m_cards_AgeI,
                                        &snapshot.m_cards_AgeII,  &snapshot.m_cards_AgeIII,
                                        &snapshot.m_progressBoard, &snapshot.m_progressBox};
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    std::uint16_t count = 0;
    if (!reader.U16(count)) {
      return truncated(k_listNames[i]);
    }
    if (count > k_maxListLength) {
      o_error = fmt::format("{} ids in the {}, at most {} are allowed", count, k_listNames[i], k_maxListLength);
      return std::nullopt;
    }
    if (!reader.Bytes(count, *lists[i])) {
      return truncated(k_listNames[i]);
    }
  }
  if (reader.Left() != 0) {
    o_error = fmt::format("{} unexpected bytes after the last list", reader.Left());
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace Tarvo
