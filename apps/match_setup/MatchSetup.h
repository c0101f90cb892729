#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Tarvo {

struct MatchSetupOptions {
  std::optional<std::uint32_t> seed;
  bool tutorial = false;
  std::vector<std::filesystem::path> roots;
};

// Loads the content, builds the game-step machine, raises the mode's start event with the match
// content and runs the dispatcher until the machine waits for the first monument draft. The deal is
// printed when the model is ready (after dealing, before the first monument distribution).
// p_runFrame runs one frame of the booted engine (the dispatcher passes happen there).
// Returns the exit code: 0 on success, 1 when the set-up does not reach the draft, 2 for content faults.
int RunMatchSetup(const MatchSetupOptions& p_options, std::ostream& p_out, std::ostream& p_err,
                  const std::function<void()>& p_runFrame);

}  // namespace Tarvo
