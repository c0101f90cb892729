#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The content of a match: the card lists per age and the guilds, the monuments and the progress
// tokens. (Used by the match registry, so it sits with the model.)
class GameConfigSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameConfigSO";

  int32_t m_ageCount = 0;
  std::vector<ProgressElement*> m_progress;
  std::vector<CardElement*> m_cardsAgeI;
  std::vector<CardElement*> m_cardsAgeII;
  std::vector<CardElement*> m_cardsAgeIII;
  std::vector<CardElement*> m_cardsGuilds;
  std::vector<ObelonElement*> m_obelons;

  static void Describe(Zelmor::Engine::FieldList<GameConfigSO>& p_fields) {
    p_fields.Base<Zelmor::Engine::DataAsset>();
    p_fields.Field("m_ageCount", &GameConfigSO::m_ageCount);
    p_fields.Field("m_progress", &GameConfigSO::m_progress);
    p_fields.Field("m_cardsAgeI", &GameConfigSO::m_cardsAgeI);
    p_fields.Field("m_cardsAgeII", &GameConfigSO::m_cardsAgeII);
    p_fields.Field("m_cardsAgeIII", &GameConfigSO::m_cardsAgeIII);
    p_fields.Field("m_cardsGuilds", &GameConfigSO::m_cardsGuilds);
    p_fields.Field("m_obelons", &GameConfigSO::m_obelons);
  }

  int32_t AgeCount() const { return m_ageCount; }
  const std::vector<ProgressElement*>& Progress() const { return m_progress; }
  const std::vector<CardElement*>& CardsAgeI() const { return m_cardsAgeI; }
  const std::vector<CardElement*>& CardsAgeII() const { return m_cardsAgeII; }
  const std::vector<CardElement*>& CardsAgeIII() const { return m_cardsAgeIII; }
  const std::vector<CardElement*>& CardsGuilds() const { return m_cardsGuilds; }
  const std::vector<ObelonElement*>& Obelons() const { return m_obelons; }

  // Whether the card is in that age's list, by identity. The guild list has no such test.
  bool IsCardOfAgeI(const CardElement* p_card) const { return Holds(m_cardsAgeI, p_card); }
  bool IsCardOfAgeII(const CardElement* p_card) const { return Holds(m_cardsAgeII, p_card); }
  bool IsCardOfAgeIII(const CardElement* p_card) const { return Holds(m_cardsAgeIII, p_card); }

 private:
  static bool Holds(const std::vector<CardElement*>& p_list, const CardElement* p_card) {
    return p_card != nullptr && std::find(p_list.begin(), p_list.end(), p_card) != p_list.end();
  }
};

}  // namespace Tarvo
