/*
 * Lists the tuning fields by name for the field list and checks their values, with Validate
 * writing nothing but its error text.
 */
#include "match/ai/IASettings.h"

#include <cmath>

namespace Tarvo {

// Each name string is independent of the member pointer beside it, so renaming a member leaves the
// field's name as it was, and a new setting appears in the list once it has its own line here.
void IASettings::Describe(Zelmor::Engine::FieldList<IASettings>& p_fields) {
  p_fields.Field("militaryAgressivity", &IASettings::militaryAgressivity);
  p_fields.Field("scientificAgressivity", &IASettings::scientificAgressivity);
  p_fields.Field("victoryPointsAgressivity", &IASettings::victoryPointsAgressivity);
  p_fields.Field("resourcesAgressivity", &IASettings::resourcesAgressivity);
  p_fields.Field("economyAgressivity", &IASettings::economyAgressivity);
  p_fields.Field("tacticAgressivity", &IASettings::tacticAgressivity);
  p_fields.Field("maxDeepness", &IASettings::maxDeepness);
  p_fields.Field("coinMin", &IASettings::coinMin);
  p_fields.Field("coinMax", &IASettings::coinMax);
}

bool IASettings::Validate(const std::string& p_assetName, std::string& o_error) const {
  o_error.clear();
  // Checked in this order, so with two bad weights the message names the earlier one.
  const std::pair<const char*, float> weights[] = {{"militaryAgressivity", militaryAgressivity},
                                                   {"scientificAgressivity", scientificAgressivity},
                                                   {"victoryPointsAgressivity", victoryPointsAgressivity},
                                                   {"resourcesAgressivity", resourcesAgressivity},
                                                   {"economyAgressivity", economyAgressivity},
                                                   {"tacticAgressivity", tacticAgressivity}};
  // A negative or infinite weight turns supremacy scores into opposite infinities, whose sum is NaN.
  for (const auto& [name, value] : weights) {
    // The isfinite test catches NaN as well as infinity: NaN < 0.0f is false, so the sign test
    // alone would let it through. Zero passes.
    if (!std::isfinite(value) || value < 0.0f) {
      o_error = "Brain '" + p_assetName + "': " + name + " must be a finite, non-negative number";
      return false;
    }
  }
  // Both ends are accepted: with the limit at 4, 0 and 4 pass while -1 and 5 fail.
  if (maxDeepness < 0 || maxDeepness > k_maxAllowedDeepness) {
    o_error = "Brain '" + p_assetName + "': maxDeepness " + std::to_string(maxDeepness) + " is outside 0 to " +
              std::to_string(k_maxAllowedDeepness);
    return false;
  }
  return true;
}

}  // namespace Tarvo
