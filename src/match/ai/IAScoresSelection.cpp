#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/IPlayerController.h"
#include "game/model/Power.h"
#include "game/model/PowerContext.h"
#include "game/model/ResourceElement.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tarvo {

namespace {

// The decisions run on the main thread only.
bool s_guardTripped = false;
int s_guardHits = 0;

// |a - t| < max(1e-6 * max(|t|, |a|), 8 * the smallest positive float).
bool ApproximatelyEqual(float p_a, float p_t) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(p_t), std::fabs(p_a)), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(p_a - p_t) < tolerance;
}

// Freed records kept for reuse, at most k_keptRecords per thread.
constexpr int k_keptRecords = 4096;
// Records made at a thread's first one: a deeper look-ahead later in a match then takes them from the
// pool instead of the heap.
constexpr int k_warmRecords = 512;

struct FreeRecord {
  FreeRecord* next;
};

struct RecordPool {
  FreeRecord* head = nullptr;
  int count = 0;
  bool warmed = false;
  ~RecordPool() {
    while (head != nullptr) {
      FreeRecord* next = head->next;
      ::operator delete(static_cast<void*>(head));
      head = next;
    }
    closed = true;
  }
  static thread_local bool closed;
};
thread_local bool RecordPool::closed = false;
thread_local RecordPool t_pool;

// The records kept by one selection; those still held at the end are freed.
class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  ~RecordList() { Clear(); }

  bool empty() const { return m_records.empty(); }
  std::size_t size() const { return m_records.size(); }
  void push_back(std::unique_ptr<IAScores> p_record) { m_records.push_back(p_record.release()); }
  void Clear() {
    for (IAScores* record : m_records) {
      delete record;
    }
    m_records.clear();
  }
  std::unique_ptr<IAScores> Take(std::size_t p_index) {
    std::unique_ptr<IAScores> record(m_records[p_index]);
    m_records[p_index] = nullptr;
    return record;
  }

 private:
  InlineList<IAScores*, 48> m_records;
};

}  // namespace

void* IAScores::operator new(std::size_t p_size) {
  if (p_size == sizeof(IAScores) && !RecordPool::closed && !t_pool.warmed) {
    t_pool.warmed = true;
    for (int i = 0; i < k_warmRecords; ++i) {
      auto* record = static_cast<FreeRecord*>(::operator new(std::max(p_size, sizeof(FreeRecord))));
      record->next = t_pool.head;
      t_pool.head = record;
      ++t_pool.count;
    }
  }
  if (p_size == sizeof(IAScores) && !RecordPool::closed && t_pool.head != nullptr) {
    FreeRecord* record = t_pool.head;
    t_pool.head = record->next;
    --t_pool.count;
    return record;
  }
  return ::operator new(std::max(p_size, sizeof(FreeRecord)));
}

void IAScores::operator delete(void* p_record, std::size_t p_size) noexcept {
  if (p_record == nullptr) {
    return;
  }
  if (p_size == sizeof(IAScores) && !RecordPool::closed && t_pool.count < k_keptRecords) {
    auto* record = static_cast<FreeRecord*>(p_record);
    record->next = t_pool.head;
    t_pool.head = record;
    ++t_pool.count;
    return;
  }
  ::operator delete(p_record);
}

void IAScores::ResetLookAheadGuard() {
  s_guardTripped = false;
  s_guardHits = 0;
}

int IAScores::LookAheadGuardHits() { return s_guardHits; }

std::unique_ptr<IAScores> IAScores::GetBestPlayableOf(const IAPAradigm& p_paradigm,
                                                      std::span<Element* const> p_elements, Tarvo::BrainIA* p_brain,
                                                      SimulationPov p_pov, bool p_selectBest, bool p_skipPayement) {
  const int32_t deepness = p_paradigm.SimulationDeepness();
  // Once tripped, the rest of the decision looks ahead no more (the decision's own lists, on copies 0
  // and 1 deep, are still scored): content that branches at every level would otherwise still take
  // exponential time to reach the limit on each branch.
  if (deepness >= k_maxLookAheadDeepness || (s_guardTripped && deepness >= 2)) {
    ++s_guardHits;
    if (!s_guardTripped) {
      s_guardTripped = true;
      Zelmor::Engine::Log::Error(std::string("<") + k_tag + "> look-ahead stopped " +
                                 std::to_string(k_maxLookAheadDeepness) +
                                 " copies deep: the content lets the evaluation recurse");
    }
    return nullptr;
  }
  RecordList ties;
  const IAScores* best = nullptr;
  float bestTotal = 0.0f;
  auto restart = [&](std::unique_ptr<IAScores> p_record, float p_total) {
    ties.Clear();
    best = p_record.get();
    bestTotal = p_total;
    ties.push_back(std::move(p_record));
  };
  for (Element* element : p_elements) {
    auto record = std::make_unique<IAScores>(p_paradigm, element, p_brain, p_pov);
    // Hooks hand back the record they are given.
    IAHooks::GetIAScores(element, *record, p_skipPayement);
    if (p_selectBest && record->LeadToSupremacy()) {
      return record;
    }
    if (record->AvoidSupremacy()) {
      return record;
    }
    const float total = record->TotalScore();
    if (ties.empty()) {
      restart(std::move(record), total);
      continue;
    }
    // A move that frees a winning card is kept only while every move does.
    if (best->OpenOpponentSupremacy && !record->OpenOpponentSupremacy) {
      restart(std::move(record), total);
      continue;
    }
    if (best->CloseNextTurnSupremacy && !record->CloseNextTurnSupremacy) {
      restart(std::move(record), total);
      continue;
    }
    if (record->OpenOpponentSupremacy || record->CloseNextTurnSupremacy) {
      continue;
    }
    // Against the total that set the best, not against the other ties.
    if (ApproximatelyEqual(bestTotal, total)) {
      ties.push_back(std::move(record));
      continue;
    }
    if ((p_selectBest && total > bestTotal) || (!p_selectBest && total < bestTotal)) {
      restart(std::move(record), total);
    }
  }
  if (ties.empty()) {
    return nullptr;
  }
  const int drawn = Zelmor::Engine::Random::Range(0, static_cast<int>(ties.size()));
  return ties.Take(static_cast<std::size_t>(drawn));
}

CardElement* IAScores::GetBestCardToDestroy(IPlayerController* p_controller, std::span<CardElement* const> p_cards) {
  if (p_cards.empty() || p_controller == nullptr) {
    return nullptr;
  }
  const IAPAradigm paradigm(p_controller);
  ResourceElement* resource = nullptr;
  int count = 0;
  CardElement* card = GetBestCardToDestroy(paradigm, p_cards, resource, count);
  if (card != nullptr) {
    return card;
  }
  // Every offered card may be destroyed; an answer the guards refuse would leave the order open for ever.
  card = p_cards[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(p_cards.size())))];
  Zelmor::Engine::Log::Warning(std::string("<") + k_tag + "> no offered card produces a single resource; " +
                               "destroying " + (card != nullptr ? card->Name() : std::string("none")) + " at random");
  return card;
}

CardElement* IAScores::GetBestCardToDestroy(const IAPAradigm& p_paradigm, std::span<CardElement* const> p_cards,
                                            ResourceElement*& o_resource, int& o_count) {
  CardElement* held = nullptr;
  int heldPrice = 0;
  int heldMargin = 0;
  o_resource = nullptr;
  o_count = 0;
  const IAPlayerParadigm& other = p_paradigm.OpponentParadigm();
  for (CardElement* card : p_cards) {
    int produced = 0;
    ResourceElement* resource = GetProducedResource(card, produced);
    if (resource == nullptr) {
      continue;
    }
    const int price = other.GetResourceCost(resource);
    const int margin = other.GetRessourceCount(resource) - produced;
    if (margin < heldMargin || price > heldPrice || held == nullptr) {
      held = card;
      heldPrice = price;
      heldMargin = margin;
      o_resource = resource;
      o_count = produced;
    }
  }
  return held;
}

ResourceElement* IAScores::GetProducedResource(const CardElement* p_card, int& o_count) {
  o_count = 0;
  const ElementManager* elements = PowerContext::Elements();
  if (p_card == nullptr || elements == nullptr || p_card->m_color == nullptr ||
      (p_card->m_color != elements->BrownCard() && p_card->m_color != elements->GreyCard())) {
    return nullptr;
  }
  // Exactly one of the card's powers gains a resource; its other powers do not matter.
  const Power* found = nullptr;
  for (const Power* power : p_card->m_powers) {
    if (power == nullptr || !elements->IsResource(power->m_element)) {
      continue;
    }
    if (found != nullptr) {
      return nullptr;
    }
    found = power;
  }
  if (found == nullptr) {
    return nullptr;
  }
  o_count = found->m_count;
  return static_cast<ResourceElement*>(found->m_element);
}

}  // namespace Tarvo
