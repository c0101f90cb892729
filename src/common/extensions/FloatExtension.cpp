#include "common/extensions/FloatExtension.h"

#include <algorithm>
#include <cmath>

namespace Zelmor {
float FloatExtension::Remap(float p_value, float p_min, float p_max, float p_newMin, float p_newMax) {
  return (p_value - p_min) * (p_newMax - p_newMin) / (p_max - p_min) + p_newMin;
}

void FloatExtension::RemapInPlace(float& p_value, float p_min, float p_max, float p_newMin, float p_newMax) {
  p_value = Remap(p_value, p_min, p_max, p_newMin, p_newMax);
}

bool FloatExtension::Approximately(float p_a, float p_b, float p_epsilon) {
  if (p_epsilon > 0.0f) return std::fabs(p_a - p_b) <= p_epsilon;
  const float scale = std::max(std::fabs(p_a), std::fabs(p_b));
  return std::fabs(p_b - p_a) < std::max(0.000001f * scale, 8.0f * k_floatEpsilon);
}

float FloatExtension::AngleToDot(float p_degrees) { return std::cos(p_degrees * k_deg2Rad); }
float FloatExtension::AngleToDotRad(float p_radians) { return std::cos(p_radians); }
float FloatExtension::DotToAngle(float p_dot) { return std::acos(p_dot) * k_rad2Deg; }
float FloatExtension::DotToAngleRad(float p_dot) { return std::acos(p_dot); }
}  // namespace Zelmor
