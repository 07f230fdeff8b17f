// SDL sound output: one 16-bit stereo device, mixed in SDL's audio callback.
#pragma once

#include "platform/audio_port.h"

namespace vk::platform {

class SdlAudio final : public AudioPort {
 public:
  ~SdlAudio() override { close(); }

  bool open(int sampleRate) override;
  void close() override;
  bool isOpen() const override { return device_ != 0; }
  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }

 private:
  unsigned device_ = 0;  // SDL_AudioDeviceID
  bool paused_ = false;
};

}  // namespace vk::platform
