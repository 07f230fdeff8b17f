// FrameTimer: the high-resolution game clock with pause and resume.
//
// On first use it pins the calling thread to the lowest processor it may run on (so all counter
// readings come from one processor) and reads the counter frequency. Without a high-resolution
// counter every call shows the fatal box, posts a quit with exit code 555 and returns -1.
#pragma once

#include <cstdint>

namespace vk {

class FrameTimer {
 public:
  static constexpr int NO_COUNTER_EXIT_CODE = 555;

  // Seconds since the counter's origin; not affected by pausing.
  static float absoluteSeconds();
  // Seconds of game time: stands still while paused.
  static float gameSeconds();
  static void pause();
  static void resume();
  static bool paused();
  // Forgets everything; the next call is a first use again.
  static void reset();
};

}  // namespace vk
