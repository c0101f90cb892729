#pragma once

// The benchmarks that play matches: the headless engine, quiet runs of the content's match scene (the
// target defines TARVO_MATCH_CONTENT_DIR and TARVO_MATCH_SCENE_FILE), and brains standing in for the
// scoring seats.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "MatchRunner.h"
#include "match/ai/BrainIA.h"
#include "platform/engine/Engine.h"

namespace BenchSupport {

// Boots the headless engine under p_name (its folders' name), once a process.
inline void BootEngine(const std::string& p_name) {
  if (!Zelmor::Engine::Engine::IsBooted())
    Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless(p_name), std::vector<std::string>{});
}

// A quiet run of the content's match scene.
inline Tarvo::MatchOptions SceneOptions() {
  Tarvo::MatchOptions options;
  options.roots = {TARVO_MATCH_CONTENT_DIR};
  options.scene = TARVO_MATCH_SCENE_FILE;
  options.quiet = true;
  return options;
}

// Plays the matches of p_options, one engine frame a runner frame; when they fail, skips the benchmark with
// the runner's errors and returns false.
inline bool PlayMatches(benchmark::State& p_state, const Tarvo::MatchOptions& p_options,
                        std::vector<Tarvo::MatchResult>* o_results = nullptr, const Tarvo::MoveCheck& p_onMove = {}) {
  std::ostringstream out, err;
  if (Tarvo::RunMatches(
          p_options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, o_results, p_onMove) != 0) {
    p_state.SkipWithError(err.str().c_str());
    return false;
  }
  return true;
}

// Gives o_brain the settings of p_seat when that is a scoring brain (and a fresh replay count); whether it is.
inline bool TakeScoringSettings(Tarvo::BrainIA& o_brain, const Tarvo::IBrain* p_seat) {
  const auto* scoring = dynamic_cast<const Tarvo::BrainIA*>(p_seat);
  if (scoring == nullptr) return false;
  o_brain.m_iaSettings = scoring->m_iaSettings;
  o_brain.m_gameAccessors = scoring->m_gameAccessors;
  o_brain.BrainType = scoring->BrainType;
  o_brain.LastReplayActionsCount = 0;
  return true;
}

}  // namespace BenchSupport
