// SDL sound output: one 16-bit stereo device whose callback runs the mixer. SDL calls it on its
// own audio thread: that is the mixing thread on which end notifications run.
#pragma once

#include "platform/audio_mixer.h"

namespace vk::platform {

class SdlAudio final : public AudioMixer {
 public:
  ~SdlAudio() override { close(); }

 protected:
  bool openDevice(int sampleRate) override;
  void closeDevice() override;
  void pauseDevice(bool paused) override;

 private:
  unsigned device_ = 0;  // SDL_AudioDeviceID
};

}  // namespace vk::platform
