#pragma once

#include <cstdint>

namespace Zelmor::Engine {

// Frame time, updated by the engine at the top of each frame (main thread only).
// Inside the fixed phase DeltaTime() is FixedDeltaTime().
class Time {
 public:
  // Scaled seconds of this frame (unscaled × time scale).
  static float DeltaTime();
  // Real seconds of this frame, clamped to MaximumDeltaTime().
  static float UnscaledDeltaTime();
  static float TimeScale();
  // Negative values are taken as 0.
  static void SetTimeScale(float p_scale);
  static float FixedDeltaTime();
  // Positive values only; others are ignored.
  static void SetFixedDeltaTime(float p_seconds);
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float p_seconds);

  // Scaled seconds since the first frame (start of this frame).
  static double TimeSinceStart();
  // Scaled seconds since the active scene was loaded (start of this frame); restarts at each load.
  static double SceneTime();
  static double UnscaledTimeSinceStart();
  // Scaled time of the current (or last) fixed step.
  static double FixedTime();
  // Seconds on the engine clock since boot, read now.
  static double RealtimeSinceStartup();
  // Frames begun since boot (1 during the first frame).
  static std::int64_t FrameCount();
  static bool InFixedTimeStep();
  // Fixed steps run since boot.
  static std::int64_t FixedStepCount();
};

}  // namespace Zelmor::Engine
