/*
 * Gathers the fixed numbers behind move scoring: score values on a common float scale, integer
 * costs and targets, and the resource-need tables with their index names. The scalar values are
 * compile-time constants, while the tables sit behind accessors defined in the source file.
 * Changing one score value shifts its balance against the others, since they share the same scale.
 */
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace Tarvo {

// The move evaluator's fixed values. Scores are 32-bit floats; the largest float marks a supremacy.
class IAValues {
 public:
  static constexpr const char* k_tag = "IAValues";

  static constexpr int MaxBuiltObelonsCount = 7;
  static constexpr float VictoryPointValue = 1.0f;
  // Three coins come to 1.05, just above one victory point at 1.0; a debt has the same size as a
  // coin.
  static constexpr float CoinValue = 0.35f;
  static constexpr float DebtValue = 0.35f;
  static constexpr float ShieldValue = 2.0f;
  static constexpr float ScientificSymbolValue = 3.0f;
  static constexpr float ResourceValue = 5.0f;
  static constexpr float ChainLinkValue = 1.0f;
  static constexpr float DestroyResourceValue = 4.0f;
  static constexpr float UseFreeTurnValue = 6.0f;
  static constexpr float UsePlayFromDiscard = 8.0f;
  static constexpr float PlayingLastObelon = 4.5f;
  static constexpr float FixedResourceCostValue = 2.0f;
  static constexpr float PickFreeTurnValue = 4.0f;
  static constexpr float PickDestroyPrimaryResourceValue = 5.0f;
  static constexpr float PickDestroyManufacturedResourceValue = 4.0f;
  static constexpr float PickPlayFromDiscardValue = 9.5f;
  static constexpr float PickPrimaryResourceValue = 5.0f;
  static constexpr float PickManufacturedResourceValue = 4.0f;
  static constexpr float PickShieldValue = 3.0f;
  static constexpr float PickLawProgressValue = 7.0f;
  static constexpr float PickStrategyProgressValue = 7.0f;
  static constexpr float PickMathematicsProgressValue = 6.0f;
  static constexpr float PickArchitectureProgressValue = 6.0f;
  static constexpr float PickMasonryProgressValue = 6.0f;
  static constexpr float PickEconomyProgressValue = 6.0f;
  static constexpr float UnhideCardForOpponentValue = 1.5f;
  // Finite, but at the very top of the range: adding two of these overflows to infinity, and
  // adding an ordinary score such as 5.0 is lost to rounding and leaves it unchanged.
  static constexpr float SupremacyValue = std::numeric_limits<float>::max();
  static constexpr int BaseResourceGoldCost = 2;
  static constexpr int ResourceExtraCostPerOpponantProduction = 1;
  static constexpr int PrimaryResourceObjectif = 3;
  static constexpr int ManufacturedResourceObjectif = 2;

  // Resource needs, indexed wood 0, clay 1, stone 2, glass 3, papyrus 4; no rule reads the sixth entry.
  using ResourcesNeed = std::array<int32_t, 6>;
  // These positions must match the order of the initialisers in the tables: military {3, 3, 2, 1,
  // 1, 8} reads as wood 3, clay 3, stone 2, glass 1, papyrus 1.
  static constexpr std::size_t k_wood = 0;
  static constexpr std::size_t k_clay = 1;
  static constexpr std::size_t k_stone = 2;
  static constexpr std::size_t k_glass = 3;
  static constexpr std::size_t k_papyrus = 4;

  // The accessors return references to shared constant tables, so a caller can keep one without
  // copying it.
  static const ResourcesNeed& MilitaryResourcesNeed();
  static const ResourcesNeed& ScientificResourcesNeed();
  static const ResourcesNeed& CivilResourcesNeed();
  static const ResourcesNeed& CommerceResourcesNeed();
  static const ResourcesNeed& GuildesResourcesNeed();
  // The element-wise maximum of the five others.
  static const ResourcesNeed& MaxResourcesNeed();
};

static_assert(std::numeric_limits<float>::is_iec559, "the evaluator's scores are IEEE single-precision floats");

}  // namespace Tarvo
