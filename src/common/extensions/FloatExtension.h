#pragma once

#include <limits>

namespace Zelmor {
class FloatExtension {
 public:
  // The float epsilon of the tolerance below is the machine epsilon (1.19e-7), not the smallest
  // subnormal: near zero, values within 8 epsilons of each other count as equal.
  static constexpr float k_floatEpsilon = std::numeric_limits<float>::epsilon();
  static constexpr float k_deg2Rad = 0.017453292f;
  static constexpr float k_rad2Deg = 57.29578f;

  static float Remap(float p_value, float p_min, float p_max, float p_newMin, float p_newMax);
  // Writes the remapped value into p_value.
  static void RemapInPlace(float& p_value, float p_min, float p_max, float p_newMin, float p_newMax);

  // p_epsilon > 0: |a - b| <= epsilon; otherwise a relative test with an absolute floor.
  static bool Approximately(float p_a, float p_b, float p_epsilon = 0.0f);

  static float AngleToDot(float p_degrees);
  static float AngleToDotRad(float p_radians);
  static float DotToAngle(float p_dot);
  static float DotToAngleRad(float p_dot);
};
}  // namespace Zelmor
