// The sound library behind AudioPort, independent of any device: streams, samples, channels,
// slides, end notifications, and mix() which a backend calls to fill its output buffer.
//
// Locking: one recursive mutex guards all state. mix() holds it for the whole buffer, and end
// notifications run inside mix() with it held, so a notification may call back into the mixer
// (stop, setPosition) and a removeSync() on another thread waits until a running notification has
// returned. Backends supply only the device: openDevice/closeDevice/pauseDevice.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio_port.h"

namespace vk::platform {

class AudioMixer : public AudioPort {
 public:
  static constexpr std::uint32_t kVersion = 0x02030000;  // interface 2.3

  AudioMixer();
  ~AudioMixer() override;

  std::uint32_t version() const override { return kVersion; }
  bool open(int sampleRate) override;
  void close() override;
  bool isOpen() const override;
  void stopAll() override;
  void setPaused(bool paused) override;
  bool paused() const override;
  int masterVolume() const override;
  void setMasterVolume(int volume) override;

  AudioHandle createStream(const char* path) override;
  void freeStream(AudioHandle stream) override;
  AudioHandle loadSample(const char* path, int maxPlaybacks, unsigned flags) override;
  void freeSample(AudioHandle sample) override;
  AudioHandle sampleChannel(AudioHandle sample, bool onlyNew) override;

  bool play(AudioHandle channel, bool restart) override;
  bool stop(AudioHandle channel) override;
  bool isPlaying(AudioHandle channel) const override;
  void setVolume(AudioHandle channel, int volume) override;
  int volume(AudioHandle channel) const override;
  void slideVolume(AudioHandle channel, int volume, int milliseconds) override;
  bool setPosition(AudioHandle channel, std::uint64_t bytes) override;
  std::uint64_t position(AudioHandle channel) const override;
  std::uint64_t length(AudioHandle channel) const override;
  void preBuffer(AudioHandle channel, int milliseconds) override;
  AudioHandle setEndSync(AudioHandle channel, AudioSyncProc proc, std::uintptr_t user) override;
  void removeSync(AudioHandle channel, AudioHandle sync) override;

  // Mixes the next frames of every playing channel into out (interleaved 16-bit stereo, 2 values
  // per frame), overwriting it. Called on the mixing thread; silence when nothing plays.
  void mix(std::int16_t* out, int frames);
  int sampleRate() const;
  // End notifications set on a channel (for tests).
  int syncCount(AudioHandle channel) const;

 protected:
  // The device: open at the rate (false on failure), close (no mix() call is running or will run
  // once it returns), pause or resume the calls to mix().
  virtual bool openDevice(int sampleRate) = 0;
  virtual void closeDevice() = 0;
  virtual void pauseDevice(bool paused) = 0;

 private:
  struct Sample;
  struct Channel;

  Channel* find(AudioHandle channel) const;
  AudioHandle newHandle();
  void discard(std::unique_ptr<Channel> channel);
  void rewind(Channel& channel);
  std::size_t fetch(Channel& channel, std::int16_t* out, std::size_t frames);
  void mixChannel(AudioHandle handle, int frames);

  mutable std::recursive_mutex mutex_;
  bool open_ = false;
  bool paused_ = false;
  bool mixing_ = false;
  int rate_ = 0;
  int master_ = 100;
  AudioHandle lastHandle_ = 0;
  std::unordered_map<AudioHandle, std::unique_ptr<Channel>> channels_;
  std::unordered_map<AudioHandle, std::unique_ptr<Sample>> samples_;
  // Channels freed by a notification during mix(): destroyed when that mix() ends.
  std::vector<std::unique_ptr<Channel>> graveyard_;
  std::vector<std::int32_t> accumulator_;
  std::vector<std::int16_t> scratch_;
  std::vector<AudioHandle> order_;
};

}  // namespace vk::platform
