#pragma once

#include <cstdint>

#include "game/model/InlineList.h"
#include "match/ai/IAParadigmSnapshot.h"

namespace Tarvo {

class CardElement;
class ChainLinkElement;
class PlayerSO;
class ScientificSymbol;

// Cards by index into the snapshot's layout table, read as card pointers.
class LayoutCardsView {
 public:
  class Iterator {
   public:
    Iterator(const uint8_t* p_at, const CardElement* const* p_table) : m_at(p_at), m_table(p_table) {}
    CardElement* operator*() const { return const_cast<CardElement*>(m_table[*m_at]); }
    Iterator& operator++() {
      ++m_at;
      return *this;
    }
    bool operator!=(const Iterator& p_other) const { return m_at != p_other.m_at; }

   private:
    const uint8_t* m_at;
    const CardElement* const* m_table;
  };

  LayoutCardsView(const uint8_t* p_indexes, std::size_t p_count, const CardElement* const* p_table)
      : m_indexes(p_indexes), m_count(p_count), m_table(p_table) {}
  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  CardElement* operator[](std::size_t p_index) const { return const_cast<CardElement*>(m_table[m_indexes[p_index]]); }
  Iterator begin() const { return Iterator(m_indexes, m_table); }
  Iterator end() const { return Iterator(m_indexes + m_count, m_table); }

 private:
  const uint8_t* m_indexes;
  std::size_t m_count;
  const CardElement* const* m_table;
};

// A silent copy of the current age's layout: its own cards per slot and its own playable list. Which
// cards a removal frees, and whether they lie face down, is read from the live layout's slots, so a
// removal in a copy never frees a card that only an earlier simulated removal uncovered. A copy never
// turns a card face up.
class SimulatedCardsPyramid {
 public:
  static constexpr const char* k_tag = "CardsPyramid";
  using CardList = InlineList<CardElement*, 8>;

  SimulatedCardsPyramid() = default;
  explicit SimulatedCardsPyramid(const IAParadigmSnapshot& p_snapshot);

  std::size_t SlotCount() const { return m_slotCount; }
  // The slot's card in this copy; null when empty.
  CardElement* SlotCard(std::size_t p_slot) const;
  // The shields of the red cards still on the slots, each card that gives any counted with p_bonus more.
  int32_t RedShieldsLeft(int32_t p_bonus) const { return m_redShields + p_bonus * m_redShieldCards; }
  // Bit i: slot i holds a green card that gives a symbol.
  uint32_t GreenSymbolSlots() const { return m_greenSymbolSlots; }
  // The symbol the slot's card gives when it is a green card; null for other cards and empty slots.
  ScientificSymbol* SlotGreenSymbol(std::size_t p_slot) const;
  bool SlotHidden(std::size_t p_slot) const;
  // Slots holding a card.
  int Count() const;
  LayoutCardsView PlayableCards() const;
  bool IsCardPlayable(const CardElement* p_card) const;
  // The first slot holding the card; -1 when none.
  int GetCardSlot(const CardElement* p_card) const;
  InlineList<CardElement*, IAParadigmSnapshot::k_maxSlots> AllVisibleCards() const;
  bool IsChainLinkCostAvailable(const ChainLinkElement* p_chainLink) const;

  // Empties the card's slot and lists the cards this frees (face down ones in the first list). False,
  // changing nothing, when no slot of this copy holds the card.
  bool RemoveCard(CardElement* p_card, int& p_discoveredCardCount, CardList& o_hidenDiscoveredCards,
                  CardList& o_unhidenDiscoveredCards);

 private:
  CardElement* Card(uint8_t p_index) const;
  void RemovePlayable(uint8_t p_index);
  // The live card of the slot when no live slot covering it holds a card other than the removed one.
  uint8_t GetPlayableCard(std::size_t p_slot, uint8_t p_removed) const;

  const IAParadigmSnapshot* m_snapshot = nullptr;
  uint8_t m_slotCount = 0;
  uint8_t m_playableCount = 0;
  // Kept as cards leave the slots: the scoring reads them on every evaluation.
  uint8_t m_redShieldCards = 0;
  int32_t m_redShields = 0;
  uint32_t m_greenSymbolSlots = 0;
  uint8_t m_slots[IAParadigmSnapshot::k_maxSlots] = {};
  uint8_t m_playable[IAParadigmSnapshot::k_maxLayoutCards] = {};
};

// A copy of the military track with a block of its own at every position: moving it fires nothing and
// spends no live gold block.
class SimulatedMilitaryTrack {
 public:
  static constexpr const char* k_tag = "MilitaryTrack";

  SimulatedMilitaryTrack() = default;
  explicit SimulatedMilitaryTrack(const IAParadigmSnapshot& p_snapshot);

  int32_t StartFrontline() const;
  int32_t Frontline() const { return m_frontline; }
  // -1 when there is no current block.
  int32_t CurrentPosition() const { return m_currentPosition; }
  bool BlockLaunched(std::size_t p_position) const { return (m_launched >> p_position) & 1u; }
  std::size_t PositionCount() const;
  PlayerSO* Player() const;
  PlayerSO* Opponent() const;

  int GetVPForPlayer(const PlayerSO* p_player) const;
  int ShieldNeededForSupremacy() const;
  // A target at or beyond an end reports supremacy without moving; otherwise steps there, adding the
  // coins of each unfired gold block entered (which is then fired).
  void SimulateMoveBattleLine(PlayerSO* p_player, int p_value, int& p_debtCount, bool& p_supremacy);

 private:
  const IAParadigmSnapshot* m_snapshot = nullptr;
  int32_t m_frontline = 9;
  int32_t m_currentPosition = -1;
  uint64_t m_launched = 0;
};

}  // namespace Tarvo
