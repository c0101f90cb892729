#pragma once

#include <cstdint>

namespace Zelmor::Engine {

// The process-wide random source. Seeded from the system at first use; tests fix the seed.
// Safe from any thread (one lock around the generator).
class Random {
 public:
  // Uniform integer in [p_min, p_maxExclusive); p_min when the range is empty.
  static int Range(int p_min, int p_maxExclusive);
  // Uniform float in [p_min, p_maxInclusive].
  static float Range(float p_min, float p_maxInclusive);
  // Uniform float in [0, 1].
  static float Value();
  // Restarts the sequence from a fixed seed.
  static void InitState(std::uint32_t p_seed);
  // Number of draws since start or the last InitState (lets tests check that nothing was drawn).
  static std::uint64_t DrawCount();
};

}  // namespace Zelmor::Engine
