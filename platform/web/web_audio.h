// Sound output on Web Audio: the mixer's 16-bit stereo is pulled by a ScriptProcessorNode of an
// AudioContext at the mixer's rate, so mixing, loop points, volumes, slides and end notifications
// are exactly the shared AudioMixer's. The node's callback runs on the browser's main thread
// between frames: that is the mixing thread here (the build has no threads).
//
// Browsers start an AudioContext only after a user gesture: until the first key press, pointer
// press or touch on the page, the context stays suspended and nothing is mixed; that event resumes
// it. Depends on emscripten (EM_JS).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"

namespace vk::platform {

class WebAudio final : public AudioMixer {
 public:
  // Frames per callback: about 46 ms at 44100 Hz, enough to ride over a slow frame.
  static constexpr int kBufferFrames = 2048;

  ~WebAudio() override { close(); }

  // The node's callback: mixes frames (at most kBufferFrames) into buffer().
  void fill(int frames);
  const std::int16_t* buffer() const { return buffer_.data(); }

 protected:
  bool openDevice(int sampleRate) override;
  void closeDevice() override;
  void pauseDevice(bool paused) override;

 private:
  std::vector<std::int16_t> buffer_;
  bool deviceOpen_ = false;
};

}  // namespace vk::platform
