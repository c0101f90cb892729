#pragma once

#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class PlayerController;
class TipsConditionSO;

// One in-match tip: its identity (also its stored-preference key), its translated text, its condition
// and the events raised when it shows and hides.
class TipsSO : public Zelmor::Engine::DataAsset {
 public:
  std::string m_tipsID;
  std::string m_tipsPrefix = "tips";
  std::string m_textTipsID;
  TipsConditionSO* m_tipsCondition = nullptr;
  std::vector<Zelmor::Event*> m_eventsOnShow;
  std::vector<Zelmor::Event*> m_eventsOnHide;

  static void Describe(Zelmor::Engine::FieldList<TipsSO>& p_fields);

  const std::string& ID() const { return m_tipsID; }
  // The translation of prefix + "/" + text id in the current language.
  std::string Text() const;
  const std::vector<Zelmor::Event*>& EventsOnShow() const { return m_eventsOnShow; }
  const std::vector<Zelmor::Event*>& EventsOnHide() const { return m_eventsOnHide; }

  // The condition's answer; a tip without a condition never shows.
  bool OnStartTurn(int p_turn, PlayerController* p_controller) const;
  bool OnChoosePlayer(int p_age, PlayerController* p_controller) const;
};

}  // namespace Tarvo
