#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "client/support/ClientProcess.h"

namespace ZlmTest {

// The English text of a term ("networkMsg/match/matchFound"), as tarvo_client shows it; a marker text
// when the game's English texts lack it. Needs ZLM_CONTENT_DIR (the tests' build defines it).
inline std::string English(const std::string& p_term) {
  using Json = ClientProcess::Json;
  static const Json texts = [] {
    std::ifstream in(std::filesystem::path(ZLM_CONTENT_DIR) / "localization" / "en.json");
    return Json::parse(in, nullptr, false);
  }();
  const Json* node = &texts["terms"];
  std::istringstream parts(p_term);
  for (std::string part; std::getline(parts, part, '/');) {
    if (!node->is_object() || !node->contains(part)) return "<no text for " + p_term + ">";
    node = &(*node)[part];
  }
  return node->is_string() ? node->get<std::string>() : "<no text for " + p_term + ">";
}

// A notice line of that type and text.
inline std::function<bool(const ClientProcess::Json&)> Notice(const std::string& p_type, const std::string& p_text) {
  return [p_type, p_text](const ClientProcess::Json& j) {
    return j.value("ev", "") == "notice" && j.value("type", "") == p_type && j.value("text", "") == p_text;
  };
}

// A matchmaking line ({"ev":"match","event":...}).
inline std::function<bool(const ClientProcess::Json&)> MatchLine(const std::string& p_event) {
  return [p_event](const ClientProcess::Json& j) {
    return j.value("ev", "") == "match" && j.value("event", "") == p_event;
  };
}

// The shortest scene time between two listing lines in a row ("sceneTime"); a large value for fewer
// than two.
inline double ShortestGap(const std::vector<ClientProcess::Json>& p_listings) {
  double shortest = 1e9;
  for (std::size_t i = 1; i < p_listings.size(); ++i)
    shortest = std::min(shortest, p_listings[i].value("sceneTime", 0.0) - p_listings[i - 1].value("sceneTime", 0.0));
  return shortest;
}

}  // namespace ZlmTest
