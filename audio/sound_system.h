// SoundSystem: music and effects over the platform's sound output.
//
// When the output cannot be opened the game runs silently: every call then does nothing.
#pragma once

namespace vk {

class SoundSystem {
 public:
  // Opens the output at 44100 Hz. False when there is no usable sound device.
  static bool startSound();
  // Idempotent.
  static void shutdownSound();
  static bool started();
  static void pauseAll();
  static void resumeAll();
};

}  // namespace vk
