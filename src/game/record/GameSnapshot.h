#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/record/ActionsMap.h"

namespace Tarvo {

class CardElement;
class ObelonElement;
class ProgressElement;
class PlayerSO;
class GameSnapshotSO;
class TarvoNetworkIDsManager;

// The starting position and the moves of a match as byte ids: what the snapshot file holds.
//
// File layout (big-endian), read back only when every check passes:
//   "TVGS"            magic
//   u16               format version (k_formatVersion)
//   i32               version of the id table the ids belong to
//   u8                host starts (0 or 1)
//   u16 n             recorded moves (at most 256), then n times: u8 order, i32 action code;
//                     orders strictly increasing
//   6 x (u16 n, n x u8)  id lists (at most 256 each): box monuments, age I, II and III box decks,
//                     board tokens, box tokens
//   u32               CRC-32 of every byte before it
// Nothing may follow the checksum; the whole file is at most k_maxFileSize bytes.
class GameSnapshot {
 public:
  static constexpr const char* k_tag = "GameSnapshot";
  static constexpr char k_magic[4] = {'T', 'V', 'G', 'S'};
  static constexpr std::uint16_t k_formatVersion = 1;
  static constexpr std::size_t k_maxListLength = 256;
  static constexpr std::size_t k_maxActions = 256;
  static constexpr std::size_t k_maxFileSize = 16 * 1024;

  GameSnapshot() = default;

  // From the match: element lists become id lists (elements without an id are left out); the
  // actions map is shared as is; host starts when the first player is the own player.
  GameSnapshot(const PlayerSO* p_firstPlayer, ActionsMapPtr p_actions, const std::vector<ObelonElement*>& p_obelons,
               const std::vector<CardElement*>& p_cardsAgeI, const std::vector<CardElement*>& p_cardsAgeII,
               const std::vector<CardElement*>& p_cardsAgeIII, const std::vector<ProgressElement*>& p_progressBoard,
               const std::vector<ProgressElement*>& p_progressBox, const TarvoNetworkIDsManager& p_idsManager,
               const PlayerSO* p_ownPlayer);
  // From an in-memory snapshot, in the same way.
  GameSnapshot(const GameSnapshotSO& p_snapshot, const TarvoNetworkIDsManager& p_idsManager,
               const PlayerSO* p_ownPlayer);

  // Version of the id table the record was made with.
  std::int32_t Version() const { return m_version; }
  bool HostStarts() const { return m_hostStarts; }
  const ActionsMapPtr& Actions() const { return m_actions; }
  const std::vector<std::uint8_t>& Obelons() const { return m_obelons; }
  const std::vector<std::uint8_t>& CardsAgeI() const { return m_cards_AgeI; }
  const std::vector<std::uint8_t>& CardsAgeII() const { return m_cards_AgeII; }
  const std::vector<std::uint8_t>& CardsAgeIII() const { return m_cards_AgeIII; }
  const std::vector<std::uint8_t>& ProgressBoard() const { return m_progressBoard; }
  const std::vector<std::uint8_t>& ProgressBox() const { return m_progressBox; }

  // The file form. False with the reason when the record cannot be stored (an order outside
  // 0-255, a list or map over its limit).
  bool ToBytes(std::vector<std::uint8_t>& o_bytes, std::string& o_error) const;
  // None with the reason for anything but a well-formed file of this format version.
  static std::optional<GameSnapshot> FromBytes(std::span<const std::uint8_t> p_bytes, std::string& o_error);

  // Field setters for the reader and for tests.
  void SetVersion(std::int32_t p_version) { m_version = p_version; }
  void SetHostStarts(bool p_hostStarts) { m_hostStarts = p_hostStarts; }
  void SetActions(ActionsMapPtr p_actions) { m_actions = std::move(p_actions); }
  void SetObelons(std::vector<std::uint8_t> p_ids) { m_obelons = std::move(p_ids); }
  void SetCardsAgeI(std::vector<std::uint8_t> p_ids) { m_cards_AgeI = std::move(p_ids); }
  void SetCardsAgeII(std::vector<std::uint8_t> p_ids) { m_cards_AgeII = std::move(p_ids); }
  void SetCardsAgeIII(std::vector<std::uint8_t> p_ids) { m_cards_AgeIII = std::move(p_ids); }
  void SetProgressBoard(std::vector<std::uint8_t> p_ids) { m_progressBoard = std::move(p_ids); }
  void SetProgressBox(std::vector<std::uint8_t> p_ids) { m_progressBox = std::move(p_ids); }

 private:
  std::int32_t m_version = 0;
  bool m_hostStarts = false;
  ActionsMapPtr m_actions;
  std::vector<std::uint8_t> m_obelons;
  std::vector<std::uint8_t> m_cards_AgeI;
  std::vector<std::uint8_t> m_cards_AgeII;
  std::vector<std::uint8_t> m_cards_AgeIII;
  std::vector<std::uint8_t> m_progressBoard;
  std::vector<std::uint8_t> m_progressBox;
};

}  // namespace Tarvo
