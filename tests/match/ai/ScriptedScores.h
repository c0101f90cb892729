#pragma once

#include <map>
#include <utility>
#include <vector>

#include "match/ai/IAScores.h"

namespace Tarvo::Testing {

// What a scripted evaluation gives an element seen from one side.
struct Script {
  float total = 0.0f;
  bool lead = false;
  bool avoid = false;
  bool replay = false;
  CardElement* cardToUse = nullptr;
};

// Puts a script in place of the evaluation of every card, monument and token while it lives, so a test
// states each candidate's worth outright; elements without a script score nothing.
class ScriptedScores {
 public:
  using Pov = IAScores::SimulationPov;

  ScriptedScores();
  ~ScriptedScores();
  ScriptedScores(const ScriptedScores&) = delete;
  ScriptedScores& operator=(const ScriptedScores&) = delete;

  void Mine(const Element* p_element, Script p_script) { Scripts()[{p_element, Pov::Player}] = p_script; }
  void Theirs(const Element* p_element, Script p_script) { Scripts()[{p_element, Pov::Opponent}] = p_script; }
  void Clear() { Scripts().clear(); }
  // Every evaluation so far: the element and whether payment was skipped.
  static std::vector<std::pair<const Element*, bool>>& Evaluated();

 private:
  static std::map<std::pair<const Element*, Pov>, Script>& Scripts();
  static IAScores& Evaluate(Element& p_element, IAScores& p_scores, bool p_skipPayement);
};

}  // namespace Tarvo::Testing
