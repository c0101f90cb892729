/*
 * Implements the slots of a card layout and the list that owns them in one memory block. Assign
 * builds slots from stored records, and BuildRelations then turns their index lists into slot
 * pointers. Copies are silent: they take the state but not the events, and they share the link
 * record until one of them writes to it.
 */
#include "game/model/CardSlot.h"

#include <new>

#include "common/events/Event.h"

namespace Tarvo {

namespace {

template <class T>
const std::vector<T>& EmptyList() {
  // A static object, so the accessors below can return a reference that stays valid for a slot
  // without links.
  static const std::vector<T> s_empty;
  return s_empty;
}

}  // namespace

// The base is default-constructed rather than copied, and the two events are left out. Copying
// m_links only shares the record, which keeps the copy cheap.
CardSlot::CardSlot(const CardSlot& p_source)
    : Zelmor::Engine::Object(),
      m_slotIndex(p_source.m_slotIndex),
      m_card(p_source.m_card),
      m_isHiddenAtInit(p_source.m_isHiddenAtInit),
      m_isHidden(p_source.m_isHidden),
      m_links(p_source.m_links) {}

void CardSlot::AssignSilent(const CardSlot& p_source) {
  // Without this check, assigning a slot to itself would wipe its events below.
  if (&p_source == this) {
    return;
  }
  m_slotIndex = p_source.m_slotIndex;
  m_eventOnVisible = nullptr;
  m_cardOnSlot = nullptr;
  m_card = p_source.m_card;
  m_isHiddenAtInit = p_source.m_isHiddenAtInit;
  m_isHidden = p_source.m_isHidden;
  // The shared record holds slot pointers as well as indexes, so the copy's relations name the
  // same slots as the source's until they are set again.
  m_links = p_source.m_links;
}

const std::vector<int32_t>& CardSlot::IndexRecouvre() const {
  return m_links ? m_links->indexRecouvre : EmptyList<int32_t>();
}

const std::vector<int32_t>& CardSlot::IndexEstRecouvertePar() const {
  return m_links ? m_links->indexEstRecouvertePar : EmptyList<int32_t>();
}

const std::vector<CardSlot*>& CardSlot::Recouvre() const {
  return m_links ? m_links->recouvre : EmptyList<CardSlot*>();
}

const std::vector<CardSlot*>& CardSlot::EstRecouvertePar() const {
  return m_links ? m_links->estRecouvertePar : EmptyList<CardSlot*>();
}

// Copies may share the record, so a write always goes to a new one.
CardSlotLinks& CardSlot::WritableLinks() {
  // Links no other slot shares change in place.
  if (m_links && m_links.use_count() == 1) {
    return const_cast<CardSlotLinks&>(*m_links);
  }
  // A shared record is cloned before the write, so the other slots keep their lists. After one
  // copy the use count is 2; the first SetRecouvre on either slot clones the record, and each slot
  // then has its own.
  auto fresh = m_links ? std::make_shared<CardSlotLinks>(*m_links) : std::make_shared<CardSlotLinks>();
  CardSlotLinks& writable = *fresh;
  m_links = std::move(fresh);
  return writable;
}

void CardSlot::SetIndexRecouvre(std::vector<int32_t> p_indexes) {
  WritableLinks().indexRecouvre = std::move(p_indexes);
}

void CardSlot::SetIndexEstRecouvertePar(std::vector<int32_t> p_indexes) {
  WritableLinks().indexEstRecouvertePar = std::move(p_indexes);
}

void CardSlot::SetRecouvre(std::vector<CardSlot*> p_slots) { WritableLinks().recouvre = std::move(p_slots); }

void CardSlot::SetEstRecouvertePar(std::vector<CardSlot*> p_slots) {
  WritableLinks().estRecouvertePar = std::move(p_slots);
}

// Replaces both pointer lists with a single call to WritableLinks, so at most one clone is made.
// The index lists stay as they are.
void CardSlot::SetRelations(std::vector<CardSlot*> p_recouvre, std::vector<CardSlot*> p_estRecouvertePar) {
  CardSlotLinks& links = WritableLinks();
  links.recouvre = std::move(p_recouvre);
  links.estRecouvertePar = std::move(p_estRecouvertePar);
}

// The position in p_layout is what an index means here, not the m_slotIndex of a slot. Indexes
// outside the layout are dropped: with 20 slots, the list 3, 20, -1 gives one pointer, to position
// 3. Pointer lists can therefore be shorter than their index lists.
void CardSlot::BuildRelations(const std::vector<CardSlot*>& p_layout) {
  CardSlotLinks& links = WritableLinks();
  const auto fill = [&](const std::vector<int32_t>& p_indexes, std::vector<CardSlot*>& o_slots) {
    o_slots.clear();
    for (const int32_t index : p_indexes) {
      if (index >= 0 && static_cast<std::size_t>(index) < p_layout.size()) {
        o_slots.push_back(p_layout[static_cast<std::size_t>(index)]);
      }
    }
  };
  fill(links.indexRecouvre, links.recouvre);
  fill(links.indexEstRecouvertePar, links.estRecouvertePar);
}

void CardSlot::SetCard(CardElement* p_card) {
  // Stored before the event is raised, so listeners read the new card from the slot. The event is
  // raised even when the card is null or unchanged.
  m_card = p_card;
  if (m_cardOnSlot != nullptr) {
    m_cardOnSlot->Raise(Zelmor::Args{this});
  }
}

void CardSlot::SetVisible() {
  // Only the change from hidden to visible raises the event; a second call does nothing.
  if (!m_isHidden) {
    return;
  }
  m_isHidden = false;
  if (m_eventOnVisible != nullptr) {
    m_eventOnVisible->Raise(Zelmor::Args{this});
  }
}

void CardSlotRecord::Describe(Zelmor::Engine::FieldList<CardSlotRecord>& p_fields) {
  p_fields.Field("m_slotIndex", &CardSlotRecord::m_slotIndex);
  p_fields.Field("m_eventOnVisible", &CardSlotRecord::m_eventOnVisible);
  p_fields.Field("m_cardOnSlot", &CardSlotRecord::m_cardOnSlot);
  p_fields.Field("m_indexRecouvre", &CardSlotRecord::m_indexRecouvre);
  p_fields.Field("m_indexEstRecouvertePar", &CardSlotRecord::m_indexEstRecouvertePar);
  p_fields.Field("m_isHiddenAtInit", &CardSlotRecord::m_isHiddenAtInit);
}

// Returns raw memory with no slot constructed in it. The alignment passed here must match the one
// given to operator delete in Release.
void* CardSlotList::Allocate(std::size_t p_count) {
  return ::operator new (p_count * sizeof(CardSlot), std::align_val_t{alignof(CardSlot)});
}

void CardSlotList::Release() {
  // Destroys only the m_blockCount slots that were built, last one first. The pointers in m_slots
  // dangle after this, so the list is cleared too; a second call finds nothing to do.
  for (std::size_t i = m_blockCount; i > 0; --i) {
    m_block[i - 1].~CardSlot();
  }
  if (m_block != nullptr) {
    ::operator delete (static_cast<void*>(m_block), std::align_val_t{alignof(CardSlot)});
  }
  m_block = nullptr;
  m_blockCount = 0;
  m_slots.clear();
}

void CardSlotList::Create(std::size_t p_count) {
  Release();
  if (p_count == 0) {
    return;
  }
  auto* block = static_cast<CardSlot*>(Allocate(p_count));
  // The block is recorded at once and m_blockCount grows after each slot, so if a constructor
  // throws, Release still destroys exactly the slots built so far and frees the memory.
  m_block = block;
  m_slots.reserve(p_count);
  for (std::size_t i = 0; i < p_count; ++i) {
    m_slots.push_back(new (block + i) CardSlot());
    m_blockCount = i + 1;
  }
}

void CardSlotList::CopySilent(const CardSlotList& p_source) {
  if (&p_source == this) {
    return;
  }
  const std::size_t count = p_source.m_slots.size();
  // With equal counts the slots are overwritten in place, so pointers to them stay valid. Copying
  // 20 slots over 20 keeps the block; copying 20 over 23 releases it and builds a new one.
  if (count != 0 && count == m_blockCount && m_slots.size() == count) {
    for (std::size_t i = 0; i < count; ++i) {
      m_slots[i]->AssignSilent(*p_source.m_slots[i]);
    }
    return;
  }
  Release();
  if (count == 0) {
    return;
  }
  auto* block = static_cast<CardSlot*>(Allocate(count));
  m_block = block;
  m_slots.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    m_slots.push_back(new (block + i) CardSlot(*p_source.m_slots[i]));
    m_blockCount = i + 1;
  }
}

void CardSlotList::Assign(const std::vector<CardSlotRecord>& p_records) {
  // Create drops the old slots first, so pointers to them become invalid. The current card and
  // m_isHidden are not part of a record and keep their constructed values.
  Create(p_records.size());
  for (std::size_t i = 0; i < p_records.size(); ++i) {
    const CardSlotRecord& record = p_records[i];
    CardSlot& slot = *m_slots[i];
    slot.m_slotIndex = record.m_slotIndex;
    slot.m_eventOnVisible = record.m_eventOnVisible;
    slot.m_cardOnSlot = record.m_cardOnSlot;
    slot.m_isHiddenAtInit = record.m_isHiddenAtInit;
    // A slot without indexes gets no link record; the accessors return empty lists for it.
    if (!record.m_indexRecouvre.empty() || !record.m_indexEstRecouvertePar.empty()) {
      slot.SetIndexRecouvre(record.m_indexRecouvre);
      slot.SetIndexEstRecouvertePar(record.m_indexEstRecouvertePar);
    }
  }
}

// Writes back the fields that Assign reads. The current card, the current hidden state and the
// slot pointers are left out.
std::vector<CardSlotRecord> CardSlotList::Records() const {
  std::vector<CardSlotRecord> records;
  records.reserve(m_slots.size());
  for (const CardSlot* slot : m_slots) {
    CardSlotRecord record;
    record.m_slotIndex = slot->m_slotIndex;
    record.m_eventOnVisible = slot->m_eventOnVisible;
    record.m_cardOnSlot = slot->m_cardOnSlot;
    record.m_indexRecouvre = slot->IndexRecouvre();
    record.m_indexEstRecouvertePar = slot->IndexEstRecouvertePar();
    record.m_isHiddenAtInit = slot->m_isHiddenAtInit;
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace Tarvo
