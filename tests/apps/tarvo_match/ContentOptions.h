#pragma once

#include <string>

#include "MatchRunner.h"

namespace Tarvo {

// Quiet matches of the built-in content in the match scene of tarvo_match.
inline MatchOptions ContentMatchOptions() {
  MatchOptions options;
  options.roots = {ZLM_CONTENT_DIR};
  options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
  options.quiet = true;
  return options;
}

}  // namespace Tarvo
