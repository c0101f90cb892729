#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/FieldList.h"
#include "platform/engine/Object.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class CardElement;
class CardSlot;

// The neighbour relations of a slot. Never changed once shared: a silent copy of a slot shares its
// source's record, and every write makes a new one, so copies stay as cheap as a pointer.
struct CardSlotLinks {
  // Editor data: the slots this slot covers and the slots that cover it, by index.
  std::vector<int32_t> indexRecouvre;
  std::vector<int32_t> indexEstRecouvertePar;
  // Built from the indexes.
  std::vector<CardSlot*> recouvre;
  std::vector<CardSlot*> estRecouvertePar;
};

// One place of an age layout: which slots it covers and which cover it, its card and whether the card
// lies face down.
class CardSlot : public Zelmor::Engine::Object {
 public:
  static constexpr const char* k_tag = "CardSlot";

  // Position in the layout's list; rewritten when the layout builds its relations.
  int32_t m_slotIndex = -1;
  // Optional: raised with [slot] when the card turns face up.
  Zelmor::Event* m_eventOnVisible = nullptr;
  // Optional: raised with [slot] whenever the card is set (placed or emptied).
  Zelmor::Event* m_cardOnSlot = nullptr;
  CardElement* m_card = nullptr;
  bool m_isHiddenAtInit = false;
  bool m_isHidden = false;

  CardSlot() = default;
  // A silent copy: index, relations (naming the source's neighbour slots), card and face-down flags;
  // no events.
  CardSlot(const CardSlot& p_source);
  CardSlot& operator=(const CardSlot&) = delete;
  ~CardSlot() override = default;

  int32_t SlotIndex() const { return m_slotIndex; }
  void SetSlotIndex(int32_t p_index) { m_slotIndex = p_index; }

  const std::vector<int32_t>& IndexRecouvre() const;
  const std::vector<int32_t>& IndexEstRecouvertePar() const;
  void SetIndexRecouvre(std::vector<int32_t> p_indexes);
  void SetIndexEstRecouvertePar(std::vector<int32_t> p_indexes);
  const std::vector<CardSlot*>& Recouvre() const;
  const std::vector<CardSlot*>& EstRecouvertePar() const;
  void SetRecouvre(std::vector<CardSlot*> p_slots);
  void SetEstRecouvertePar(std::vector<CardSlot*> p_slots);
  // Both built lists at once, in one new record.
  void SetRelations(std::vector<CardSlot*> p_recouvre, std::vector<CardSlot*> p_estRecouvertePar);
  // Both built lists from the slot's own indexes into the layout's slots (indexes outside it are left out),
  // written over the lists the slot has: a layout dealt again allocates nothing.
  void BuildRelations(const std::vector<CardSlot*>& p_layout);

  CardElement* Card() const { return m_card; }
  // Stores the card (null empties the slot) and raises the card event when it is set.
  void SetCard(CardElement* p_card);
  bool IsEmpty() const { return m_card == nullptr; }
  bool HiddenAtInit() const { return m_isHiddenAtInit; }
  bool CardVisible() const { return !m_isHidden; }
  Zelmor::Event* EventOnVisible() const { return m_eventOnVisible; }
  Zelmor::Event* CardOnSlot() const { return m_cardOnSlot; }

  std::unique_ptr<CardSlot> CloneSilent() const { return std::make_unique<CardSlot>(*this); }
  // Face up, then the visible event; nothing when already face up.
  void SetVisible();
  void ResetVisibility() { m_isHidden = m_isHiddenAtInit; }

  // The engine's serialisation callbacks; a slot has nothing to do in either.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {}

  // Makes this slot a silent copy of p_source in place (its own identity kept).
  void AssignSilent(const CardSlot& p_source);

 private:
  CardSlotLinks& WritableLinks();

  std::shared_ptr<const CardSlotLinks> m_links;
};

// The saved form of a slot inside its layout asset.
struct CardSlotRecord {
  int32_t m_slotIndex = -1;
  Zelmor::Event* m_eventOnVisible = nullptr;
  Zelmor::Event* m_cardOnSlot = nullptr;
  std::vector<int32_t> m_indexRecouvre;
  std::vector<int32_t> m_indexEstRecouvertePar;
  bool m_isHiddenAtInit = false;

  static void Describe(Zelmor::Engine::FieldList<CardSlotRecord>& p_fields);
};

// The slots of a layout, in order, owned in one block. Saved as a list of slot records.
class CardSlotList {
 public:
  CardSlotList() = default;
  CardSlotList(const CardSlotList&) = delete;
  CardSlotList& operator=(const CardSlotList&) = delete;
  ~CardSlotList() { Release(); }

  const std::vector<CardSlot*>& Slots() const { return m_slots; }
  std::size_t Size() const { return m_slots.size(); }
  bool Empty() const { return m_slots.empty(); }
  CardSlot* operator[](std::size_t p_index) const { return m_slots[p_index]; }

  // Replaces the slots by p_count new empty ones.
  void Create(std::size_t p_count);
  // Replaces the slots by silent copies of p_source's; slots of the same number are reused in place.
  void CopySilent(const CardSlotList& p_source);
  // Replaces the slots by new ones made from saved records.
  void Assign(const std::vector<CardSlotRecord>& p_records);
  std::vector<CardSlotRecord> Records() const;

 private:
  void Release();
  void* Allocate(std::size_t p_count);

  CardSlot* m_block = nullptr;
  std::size_t m_blockCount = 0;
  std::vector<CardSlot*> m_slots;
};

}  // namespace Tarvo

namespace Zelmor::Engine {

template <>
struct FieldCodec<Tarvo::CardSlotList> {
  static void Read(Tarvo::CardSlotList& o, const Json& v, FieldContext& ctx) {
    std::vector<Tarvo::CardSlotRecord> records;
    FieldCodec<std::vector<Tarvo::CardSlotRecord>>::Read(records, v, ctx);
    o.Assign(records);
  }
  static void Write(const Tarvo::CardSlotList& o, Json& v, FieldContext& ctx) {
    FieldCodec<std::vector<Tarvo::CardSlotRecord>>::Write(o.Records(), v, ctx);
  }
  // The engine copy of a layout takes the saved form of its slots.
  static void Copy(const Tarvo::CardSlotList& s, Tarvo::CardSlotList& d) { d.Assign(s.Records()); }
};

}  // namespace Zelmor::Engine
