// The sound output device.
#pragma once

namespace vk::platform {

class AudioPort {
 public:
  virtual ~AudioPort() = default;
  // Opens the output at the given rate (16-bit stereo). False when no device can be opened.
  virtual bool open(int sampleRate) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Pauses or resumes all output.
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
};

}  // namespace vk::platform
