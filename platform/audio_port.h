// The sound library: one 16-bit stereo output, music streams decoded from Ogg Vorbis files, short
// samples loaded from WAVE files, channels with volumes and volume slides, end-of-channel
// notifications, pause and start of all output.
//
// Handles are non-zero 32-bit numbers; 0 means "none" and every call given 0 (or a handle that was
// freed) does nothing and returns 0/false. Positions are byte offsets in the decoded audio counted
// as 16-bit stereo (4 bytes per frame, whatever the file holds). All calls are safe from any
// thread; mixing and end notifications run on the mixing thread (see AudioMixer).
#pragma once

#include <cstdint>

namespace vk::platform {

using AudioHandle = std::uint32_t;

// An end notification: the notification's own handle, the channel that ended, the caller's value.
// Runs on the mixing thread while the mix is being made; it may stop the channel or move its
// position (the mix then continues from there without a gap) but must not wait for another thread.
using AudioSyncProc = void (*)(AudioHandle sync, AudioHandle channel, std::uintptr_t user);

// Sample flag: when every playback of a sample is busy, a new one takes over the playback that
// has played longest.
constexpr unsigned kSampleOverrideLongest = 0x20000;

class AudioPort {
 public:
  virtual ~AudioPort() = default;

  // Interface version: major in bits 24-31, minor in bits 16-23.
  virtual std::uint32_t version() const = 0;

  // Opens the output at the given rate (16-bit stereo). False when no device can be opened.
  virtual bool open(int sampleRate) = 0;
  // Stops the output and frees every stream, sample and channel. Idempotent.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Stops every channel (the output stays open).
  virtual void stopAll() = 0;
  // Pauses or resumes all output; channels keep their places while paused.
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;

  // Output volume 0..100, applied to the whole mix.
  virtual int masterVolume() const = 0;
  virtual void setMasterVolume(int volume) = 0;

  // A stream decoding the whole Ogg Vorbis file (mono or stereo at the output rate). 0 when the
  // file is missing, unreadable or not such a file.
  virtual AudioHandle createStream(const char* path) = 0;
  virtual void freeStream(AudioHandle stream) = 0;

  // A sample from a WAVE file (PCM 8/16-bit, mono/stereo, 4000..192000 Hz), converted to the
  // output format. At most maxPlaybacks channels play it at a time; flags: kSampleOverrideLongest.
  // 0 when the file is missing or malformed.
  virtual AudioHandle loadSample(const char* path, int maxPlaybacks, unsigned flags) = 0;
  virtual void freeSample(AudioHandle sample) = 0;
  // A channel playing the sample from its start, not yet started. A finished channel of the sample
  // is reused unless onlyNew; when all are busy and the sample overrides, the one that has played
  // longest is taken and rewound. 0 when none is available.
  virtual AudioHandle sampleChannel(AudioHandle sample, bool onlyNew) = 0;

  // Channels: a stream handle is its own channel.
  virtual bool play(AudioHandle channel, bool restart) = 0;
  virtual bool stop(AudioHandle channel) = 0;
  virtual bool isPlaying(AudioHandle channel) const = 0;
  // Volume 0..100 at once, cancelling a slide.
  virtual void setVolume(AudioHandle channel, int volume) = 0;
  virtual int volume(AudioHandle channel) const = 0;
  // Slides the volume linearly to the target over the given milliseconds of output.
  virtual void slideVolume(AudioHandle channel, int volume, int milliseconds) = 0;
  // Byte position, rounded down to a whole frame. False (and unchanged) at or past the end.
  virtual bool setPosition(AudioHandle channel, std::uint64_t bytes) = 0;
  virtual std::uint64_t position(AudioHandle channel) const = 0;
  virtual std::uint64_t length(AudioHandle channel) const = 0;
  // Decodes the given milliseconds ahead so that playing starts without decoding work.
  virtual void preBuffer(AudioHandle channel, int milliseconds) = 0;

  // Sets an end notification (mix time) on a channel; returns its handle.
  virtual AudioHandle setEndSync(AudioHandle channel, AudioSyncProc proc, std::uintptr_t user) = 0;
  // Removes it. Once this returns the notification is not running and never runs again.
  virtual void removeSync(AudioHandle channel, AudioHandle sync) = 0;
};

}  // namespace vk::platform
