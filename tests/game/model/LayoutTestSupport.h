#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/CardsPyramid.h"

namespace Tarvo::TestSupport {

// A layout built in code from, per slot, the slots it covers and whether it starts face down; the
// covered-by lists are derived. Its relations are built by a reset.
inline std::unique_ptr<CardsPyramid> MakeLayout(const std::vector<std::vector<int32_t>>& p_covers,
                                                const std::vector<bool>& p_hidden,
                                                const std::string& p_name = "layout") {
  auto layout = std::make_unique<CardsPyramid>();
  layout->SetName(p_name);
  std::vector<CardSlotRecord> records(p_covers.size());
  for (std::size_t i = 0; i < p_covers.size(); ++i) {
    records[i].m_indexRecouvre = p_covers[i];
    records[i].m_isHiddenAtInit = i < p_hidden.size() && p_hidden[i];
    for (int32_t covered : p_covers[i]) {
      if (covered >= 0 && static_cast<std::size_t>(covered) < p_covers.size()) {
        records[static_cast<std::size_t>(covered)].m_indexEstRecouvertePar.push_back(static_cast<int32_t>(i));
      }
    }
  }
  layout->m_slots.Assign(records);
  layout->ResetPyramid();
  return layout;
}

// Named cards "c0", "c1", ...
struct CardSet {
  std::vector<std::unique_ptr<CardElement>> cards;
  explicit CardSet(int p_count, const std::string& p_prefix = "c") {
    for (int i = 0; i < p_count; ++i) {
      cards.push_back(std::make_unique<CardElement>());
      cards.back()->SetName(p_prefix + std::to_string(i));
    }
  }
  CardElement* operator[](std::size_t p_index) const { return cards[p_index].get(); }
};

inline std::string Names(const std::vector<CardElement*>& p_cards) {
  std::string text;
  for (const CardElement* card : p_cards) {
    if (!text.empty()) text += ",";
    text += card != nullptr ? card->Name() : "null";
  }
  return text;
}

}  // namespace Tarvo::TestSupport
