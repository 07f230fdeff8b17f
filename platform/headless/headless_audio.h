// Headless sound output: no device and no thread. Whoever calls pull() is the mixing thread; the
// mixed frames are returned and also appended to `mixed` for inspection. While paused pull()
// returns silence and no channel moves. The device can be told to fail to open.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"

namespace vk::platform {

class HeadlessAudio final : public AudioMixer {
 public:
  bool failOpen = false;
  bool keepMixed = true;              // append every pull() to `mixed`
  std::vector<std::int16_t> mixed;    // interleaved stereo, everything pulled so far
  int openCount = 0;

  ~HeadlessAudio() override { close(); }

  // Mixes the next frames (like a device callback) and returns them, 2 values per frame.
  std::vector<std::int16_t> pull(int frames);
  // The same into a caller's buffer; returns false (buffer silent) when closed or paused.
  bool pullInto(std::int16_t* out, int frames);

 protected:
  bool openDevice(int sampleRate) override;
  void closeDevice() override {}
  void pauseDevice(bool) override {}
};

}  // namespace vk::platform
