/*
 * Simulates card removal and battle-line moves on small copies of the board, leaving the snapshot
 * they start from unchanged. Both classes keep a pointer to that snapshot for the fixed data, so
 * it must outlive them, and store just the state that a move alters. The pyramid names cards by
 * byte index into the snapshot's layout table and turns an index into a pointer on request.
 * RemoveCard keeps its slots, playable list, shield totals and symbol bits in step, while
 * SimulateMoveBattleLine does the same for the frontline, current block and launched bits.
 */
#include "match/ai/SimulatedBoard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/model/CardElement.h"

namespace Tarvo {

SimulatedCardsPyramid::SimulatedCardsPyramid(const IAParadigmSnapshot& p_snapshot)
    : m_snapshot(&p_snapshot),
      m_slotCount(static_cast<uint8_t>(p_snapshot.slots.size())),
      m_playableCount(static_cast<uint8_t>(p_snapshot.playable.size())) {
  for (std::size_t i = 0; i < m_slotCount; ++i) {
    m_slots[i] = p_snapshot.slots[i].card;
    if (m_slots[i] == IAParadigmSnapshot::k_noCard) {
      continue;
    }
    // Cards with a gain below 1 enter neither total. RemoveCard repeats this test, so that it
    // subtracts exactly what was added here.
    if (const int32_t gain = p_snapshot.layoutRedShields[m_slots[i]]; gain >= 1) {
      m_redShields += gain;
      ++m_redShieldCards;
    }
    if (p_snapshot.layoutGreenSymbols[m_slots[i]] != nullptr) {
      // Bit i stands for slot i, not for a card index, so slot numbers must stay below 32 for the
      // shift to be defined.
      m_greenSymbolSlots |= uint32_t{1} << i;
    }
  }
  std::copy(p_snapshot.playable.begin(), p_snapshot.playable.end(), m_playable);
}

CardElement* SimulatedCardsPyramid::Card(uint8_t p_index) const {
  return p_index == IAParadigmSnapshot::k_noCard ? nullptr : m_snapshot->layoutCards[p_index];
}

CardElement* SimulatedCardsPyramid::SlotCard(std::size_t p_slot) const {
  return p_slot < m_slotCount ? Card(m_slots[p_slot]) : nullptr;
}

ScientificSymbol* SimulatedCardsPyramid::SlotGreenSymbol(std::size_t p_slot) const {
  if (p_slot >= m_slotCount || m_slots[p_slot] == IAParadigmSnapshot::k_noCard) {
    return nullptr;
  }
  return m_snapshot->layoutGreenSymbols[m_slots[p_slot]];
}

// Read from the snapshot, so the answer for a slot does not change when cards are removed from
// this copy.
bool SimulatedCardsPyramid::SlotHidden(std::size_t p_slot) const {
  return p_slot < m_slotCount && m_snapshot->slots[p_slot].hidden;
}

int SimulatedCardsPyramid::Count() const {
  int count = 0;
  for (std::size_t i = 0; i < m_slotCount; ++i) {
    count += m_slots[i] != IAParadigmSnapshot::k_noCard ? 1 : 0;
  }
  return count;
}

// The view pairs the playable indices with the layout table they refer to. With no snapshot it
// gets a one-entry null table instead of reading through a null pointer.
LayoutCardsView SimulatedCardsPyramid::PlayableCards() const {
  static const CardElement* const s_none[1] = {nullptr};
  return LayoutCardsView(
      m_playable, m_playableCount,
      m_snapshot != nullptr ? const_cast<const CardElement* const*>(m_snapshot->layoutCards.data()) : s_none);
}

bool SimulatedCardsPyramid::IsCardPlayable(const CardElement* p_card) const {
  for (std::size_t i = 0; i < m_playableCount; ++i) {
    if (Card(m_playable[i]) == p_card) {
      return true;
    }
  }
  return false;
}

// Works in two steps: pointer to layout index, trying the short playable list before the whole
// table, then index to slot. The result is -1 for a null or unknown card, and also for a layout
// card that no slot holds any more.
int SimulatedCardsPyramid::GetCardSlot(const CardElement* p_card) const {
  if (p_card == nullptr || m_snapshot == nullptr) {
    return -1;
  }
  // A card has one index in the layout table; the card taken is most often a playable one.
  const std::vector<CardElement*>& table = m_snapshot->layoutCards;
  int index = -1;
  for (std::size_t i = 0; i < m_playableCount; ++i) {
    if (table[m_playable[i]] == p_card) {
      index = m_playable[i];
      break;
    }
  }
  if (index < 0) {
    const auto it = std::find(table.begin(), table.end(), p_card);
    if (it == table.end()) {
      return -1;
    }
    index = static_cast<int>(it - table.begin());
  }
  // Slots are single bytes, so memchr can search them directly: with slots {7, 4, 9} and index 4
  // the match lies one byte in, giving slot 1.
  const void* slot = std::memchr(m_slots, index, m_slotCount);
  return slot != nullptr ? static_cast<int>(static_cast<const uint8_t*>(slot) - m_slots) : -1;
}

InlineList<CardElement*, IAParadigmSnapshot::k_maxSlots> SimulatedCardsPyramid::AllVisibleCards() const {
  InlineList<CardElement*, IAParadigmSnapshot::k_maxSlots> cards;
  for (std::size_t i = 0; i < m_slotCount; ++i) {
    if (!m_snapshot->slots[i].hidden && m_slots[i] != IAParadigmSnapshot::k_noCard) {
      cards.push_back(Card(m_slots[i]));
    }
  }
  return cards;
}

// Looks at each card still in a slot, hidden ones included.
bool SimulatedCardsPyramid::IsChainLinkCostAvailable(const ChainLinkElement* p_chainLink) const {
  if (p_chainLink == nullptr) {
    return false;
  }
  for (std::size_t i = 0; i < m_slotCount; ++i) {
    const CardElement* card = Card(m_slots[i]);
    if (card != nullptr && card->m_linkCost == p_chainLink) {
      return true;
    }
  }
  return false;
}

// Closes the gap by shifting the later entries left, which keeps their order: removing 5 from {2,
// 5, 8} leaves {2, 8}. An index that is not listed changes nothing.
void SimulatedCardsPyramid::RemovePlayable(uint8_t p_index) {
  for (std::size_t i = 0; i < m_playableCount; ++i) {
    if (m_playable[i] == p_index) {
      std::copy(m_playable + i + 1, m_playable + m_playableCount, m_playable + i);
      --m_playableCount;
      return;
    }
  }
}

uint8_t SimulatedCardsPyramid::GetPlayableCard(std::size_t p_slot, uint8_t p_removed) const {
  const IAParadigmSnapshot::Slot& slot = m_snapshot->slots[p_slot];
  if (slot.card == IAParadigmSnapshot::k_noCard) {
    return IAParadigmSnapshot::k_noCard;
  }
  for (uint8_t covering : slot.estRecouvertePar) {
    const uint8_t card = m_snapshot->slots[covering].card;
    if (card != IAParadigmSnapshot::k_noCard && card != p_removed) {
      return IAParadigmSnapshot::k_noCard;
    }
  }
  return slot.card;
}

// A card found in no slot returns false with the count at 0 and both lists empty, and the pyramid
// is left as it was.
bool SimulatedCardsPyramid::RemoveCard(CardElement* p_card, int& p_discoveredCardCount,
                                       CardList& o_hidenDiscoveredCards, CardList& o_unhidenDiscoveredCards) {
  p_discoveredCardCount = 0;
  o_hidenDiscoveredCards.clear();
  o_unhidenDiscoveredCards.clear();
  const int slotIndex = GetCardSlot(p_card);
  if (slotIndex < 0) {
    return false;
  }
  // Saved before the slot is emptied, because the shield lookup and the search for freed cards
  // below still need the index.
  const uint8_t removed = m_slots[slotIndex];
  RemovePlayable(removed);
  m_slots[slotIndex] = IAParadigmSnapshot::k_noCard;
  // With gains of 2 and 1 the totals are 3 shields on 2 cards; removing the second card leaves 2
  // on 1.
  if (const int32_t gain = m_snapshot->layoutRedShields[removed]; gain >= 1) {
    m_redShields -= gain;
    --m_redShieldCards;
  }
  m_greenSymbolSlots &= ~(uint32_t{1} << slotIndex);
  for (uint8_t covered : m_snapshot->slots[static_cast<std::size_t>(slotIndex)].recouvre) {
    const uint8_t freed = GetPlayableCard(covered, removed);
    if (freed == IAParadigmSnapshot::k_noCard) {
      continue;
    }
    ++p_discoveredCardCount;
    // Being hidden decides which list reports the freed card; either way it is counted and can
    // join the playable cards.
    if (m_snapshot->slots[covered].hidden) {
      o_hidenDiscoveredCards.push_back(Card(freed));
    } else {
      o_unhidenDiscoveredCards.push_back(Card(freed));
    }
    if (m_playableCount < IAParadigmSnapshot::k_maxLayoutCards) {
      m_playable[m_playableCount++] = freed;
    }
  }
  return true;
}

// Bit i records that position i has been launched, so the 64-bit mask covers positions 0 to 63.
// Keeping it here lets a simulated move launch a block without touching the snapshot.
SimulatedMilitaryTrack::SimulatedMilitaryTrack(const IAParadigmSnapshot& p_snapshot)
    : m_snapshot(&p_snapshot), m_frontline(p_snapshot.frontline), m_currentPosition(p_snapshot.currentPosition) {
  for (std::size_t i = 0; i < p_snapshot.positions.size(); ++i) {
    if (p_snapshot.positions[i].launched) {
      m_launched |= uint64_t{1} << i;
    }
  }
}

int32_t SimulatedMilitaryTrack::StartFrontline() const {
  return m_snapshot != nullptr ? m_snapshot->startFrontline : 9;
}

std::size_t SimulatedMilitaryTrack::PositionCount() const {
  return m_snapshot != nullptr ? m_snapshot->positions.size() : 0;
}

PlayerSO* SimulatedMilitaryTrack::Player() const { return m_snapshot != nullptr ? m_snapshot->trackPlayer : nullptr; }

PlayerSO* SimulatedMilitaryTrack::Opponent() const {
  return m_snapshot != nullptr ? m_snapshot->trackOpponent : nullptr;
}

// A player scores only while the frontline is past the start on their side: above it for Player(),
// below it for Opponent(). At the start itself both get 0, as they do when the current position is
// negative, meaning no block.
int SimulatedMilitaryTrack::GetVPForPlayer(const PlayerSO* p_player) const {
  if (m_currentPosition < 0 || p_player == nullptr) {
    return 0;
  }
  const int32_t start = StartFrontline();
  const bool leads = (p_player == Player() && m_frontline > start) || (p_player == Opponent() && m_frontline < start);
  return leads ? m_snapshot->positions[static_cast<std::size_t>(m_currentPosition)].victoryPoint : 0;
}

// Measures from the side the frontline leans to. With a start of 9, a frontline at 12 or at 6
// gives 9 - 3 = 6, and one at the start gives 9.
int SimulatedMilitaryTrack::ShieldNeededForSupremacy() const {
  const int32_t start = StartFrontline();
  return start - std::abs(m_frontline - start);
}

void SimulatedMilitaryTrack::SimulateMoveBattleLine(PlayerSO* p_player, int p_value, int& p_debtCount,
                                                    bool& p_supremacy) {
  p_debtCount = 0;
  p_supremacy = false;
  if (p_player == nullptr) {
    return;
  }
  int target = 0;
  if (p_player == Player()) {
    target = m_frontline + p_value;
  } else if (p_player == Opponent()) {
    target = m_frontline - p_value;
  } else {
    return;
  }
  const int count = static_cast<int>(PositionCount());
  // Reaching either end returns before anything moves, so the frontline keeps its old value and
  // the debt stays 0. On a track of 19 positions, a target of 0 or less, or of 18 or more, ends
  // here.
  if (target <= 0 || target >= count - 1) {
    p_supremacy = true;
    return;
  }
  m_frontline = std::clamp(m_frontline, 0, count - 1);
  // Walks one position at a time so that each block crossed is charged, not just the last: going
  // from 9 to 12 visits 10, 11 and 12. The target lies strictly inside the track, so the index
  // stays valid and the loop ends.
  while (m_frontline != target) {
    m_frontline += m_frontline < target ? 1 : -1;
    const auto position = static_cast<std::size_t>(m_frontline);
    const IAParadigmSnapshot::TrackPosition& block = m_snapshot->positions[position];
    // Each position of a copy has its own block; a position without one is the null block.
    const int32_t identity = block.hasBlock ? m_frontline : -1;
    // Neighbouring positions without a block share -1, so moving between them changes nothing.
    if (identity == m_currentPosition) {
      continue;
    }
    m_currentPosition = identity;
    // The launched bit makes a gold block charge its loss once per copy; crossing it again still
    // updates the current position but adds no debt.
    if (block.isGold && !BlockLaunched(position)) {
      p_debtCount += block.goldLoose;
      m_launched |= uint64_t{1} << position;
    }
  }
}

}  // namespace Tarvo
