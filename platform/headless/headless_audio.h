// Headless sound output: opens unless told to fail, remembers whether it is paused.
#pragma once

#include "platform/audio_port.h"

namespace vk::platform {

class HeadlessAudio final : public AudioPort {
 public:
  bool failOpen = false;

  bool open(int sampleRate) override {
    if (failOpen) return false;
    sampleRate_ = sampleRate;
    open_ = true;
    return true;
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  int sampleRate() const { return sampleRate_; }

 private:
  bool open_ = false;
  bool paused_ = false;
  int sampleRate_ = 0;
};

}  // namespace vk::platform
