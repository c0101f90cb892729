#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/FieldList.h"

namespace Tarvo {

// The scoring brain's tuning: one weight per score category, the look-ahead depth and the coin thresholds.
struct IASettings {
  static constexpr const char* k_tag = "IASettings";
  // Deeper look-ahead multiplies the replay search by about fifty per level.
  static constexpr int32_t k_maxAllowedDeepness = 4;

  float militaryAgressivity = 0.5f;
  float scientificAgressivity = 0.5f;
  float victoryPointsAgressivity = 0.5f;
  float resourcesAgressivity = 0.5f;
  float economyAgressivity = 0.5f;
  float tacticAgressivity = 0.5f;
  int32_t maxDeepness = 3;
  int32_t coinMin = 3;
  int32_t coinMax = 8;

  static void Describe(Zelmor::Engine::FieldList<IASettings>& p_fields);

  // Weights finite and not negative, maxDeepness from 0 to k_maxAllowedDeepness. On failure the message
  // names the asset and the first bad value.
  bool Validate(const std::string& p_assetName, std::string& o_error) const;
};

}  // namespace Tarvo
