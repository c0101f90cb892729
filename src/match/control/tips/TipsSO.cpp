/*
 * Holds a tip's data and forwards the controller's two questions, turn start and choice of player,
 * to its condition object. The text is translated on each call, so it follows the current
 * language.
 */
#include "match/control/tips/TipsSO.h"

#include "common/events/Event.h"
#include "match/control/tips/TipsConditionSO.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

void TipsSO::Describe(Zelmor::Engine::FieldList<TipsSO>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_tipsID", &TipsSO::m_tipsID);
  p_fields.Field("m_tipsPrefix", &TipsSO::m_tipsPrefix);
  p_fields.Field("m_textTipsID", &TipsSO::m_textTipsID);
  p_fields.Field("m_tipsCondition", &TipsSO::m_tipsCondition);
  p_fields.Field("EventsOnShow", &TipsSO::m_eventsOnShow);
  p_fields.Field("EventsOnHide", &TipsSO::m_eventsOnHide);
}

std::string TipsSO::Text() const {
  // With the default prefix "tips" and a text id of "lowGold", the term looked up is
  // "tips/lowGold".
  return Zelmor::Localization::Localizer::Instance().Translate(m_tipsPrefix + "/" + m_textTipsID);
}

bool TipsSO::OnStartTurn(int p_turn, PlayerController* p_controller) const {
  return m_tipsCondition != nullptr && m_tipsCondition->OnStartTurn(p_turn, p_controller);
}

bool TipsSO::OnChoosePlayer(int p_age, PlayerController* p_controller) const {
  return m_tipsCondition != nullptr && m_tipsCondition->OnChoosePlayer(p_age, p_controller);
}

}  // namespace Tarvo
