/*
 * Replaces the evaluation of cards, monuments and tokens with a lookup in a table of scripts,
 * through hooks set on construction and reset on destruction. The hook is a static function with
 * no instance to reach, so the table and the log of calls are function statics. Two live objects
 * would therefore share them, and creating or destroying one empties both for the other.
 */
#include "ScriptedScores.h"

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"
#include "match/ai/IAHooks.h"

namespace Tarvo::Testing {

ScriptedScores::ScriptedScores() {
  Clear();
  Evaluated().clear();
  IAHooks::SetElementHook<CardElement>(&Evaluate);
  IAHooks::SetElementHook<ObelonElement>(&Evaluate);
  IAHooks::SetElementHook<ProgressElement>(&Evaluate);
}

ScriptedScores::~ScriptedScores() {
  IAHooks::ResetHooks();
  Clear();
  Evaluated().clear();
}

std::vector<std::pair<const Element*, bool>>& ScriptedScores::Evaluated() {
  static std::vector<std::pair<const Element*, bool>> s_evaluated;
  return s_evaluated;
}

std::map<std::pair<const Element*, ScriptedScores::Pov>, Script>& ScriptedScores::Scripts() {
  static std::map<std::pair<const Element*, Pov>, Script> s_scripts;
  return s_scripts;
}

IAScores& ScriptedScores::Evaluate(Element& p_element, IAScores& p_scores, bool p_skipPayement) {
  Evaluated().emplace_back(&p_element, p_skipPayement);
  // The key includes the simulated side, so a script given through Mine is not found while the
  // opponent is the target.
  const auto found = Scripts().find({&p_element, p_scores.SimulationTarget()});
  if (found == Scripts().end()) {
    return p_scores;
  }
  const Script& script = found->second;
  p_scores.AddPonderedScoreVariationEntry(IAScores::ScoreCategory::TacticScore, script.total);
  p_scores.LeadToMilitarySupremacy = script.lead;
  p_scores.AvoidMilitarySupremacy = script.avoid;
  p_scores.HasReplayPower = script.replay;
  p_scores.CardToUse = script.cardToUse;
  return p_scores;
}

}  // namespace Tarvo::Testing
