// Mixing: every playing channel is summed into a 32-bit accumulator, each sample scaled by the
// channel's volume as a 16.16 fixed-point gain (full volume is exactly 65536, so a single channel
// at full volume comes out bit for bit as decoded), then the master gain and clipping to 16 bits.
//
// Device calls (open, close, pause) are made without holding the mixer's lock: a device may hold
// its own lock while it calls mix(), and waiting for it with ours held would deadlock.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ogg_stream.h"
#include "platform/regular_file.h"
#include "platform/wave_file.h"

namespace vk::platform {

namespace {

// The 16.16 gain for volume 100; gainOf maps 0..100 onto 0..65536, so volume 50 gives 32768 and a
// sample multiplied by 65536 and shifted right 16 is unchanged.
constexpr std::int32_t kUnityGain = 65536;
// Frames asked of the stream per decode call in fetch and preBuffer: one chunk is 8192 interleaved
// 16-bit values.
constexpr std::size_t kDecodeChunkFrames = 4096;
// Upper bound for preBuffer, so one call decodes at most two seconds of output; at 44100 Hz that
// is 88200 frames.
constexpr int kMaxPreBufferMs = 2000;
// 64 << 20 is 67108864 bytes; files above this are rejected before decoding.
constexpr std::size_t kMaxStreamFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxSampleFileBytes = std::size_t{64} << 20;

// Clamps first, so out-of-range volumes give 0 or unity; integer division truncates: volume 37
// gives 37 * 65536 / 100 = 24248.
std::int32_t gainOf(int volume) { return std::clamp(volume, 0, 100) * kUnityGain / 100; }

// The whole file, or false when it cannot be read, is not a regular file or is larger than the
// limit.
bool readFile(const char* path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  // The failure text is dropped; only the Ok result counts, and a null path never reaches the file
  // read.
  std::string failure;
  return path != nullptr && readWholeFile(path, limit, bytes, failure) == FileRead::Ok;
}

}  // namespace

// Samples hold decoded PCM shared by pointer with each channel that plays them, plus the handles
// of every channel created for them; freeSample walks that list to free those channels.
struct AudioMixer::Sample {
  std::shared_ptr<const std::vector<std::int16_t>> pcm;  // stereo at the output rate
  int maxPlaybacks = 1;
  unsigned flags = 0;
  std::vector<AudioHandle> channels;
};

struct AudioMixer::Channel {
  struct Sync {
    AudioHandle handle;
    AudioSyncProc proc;
    std::uintptr_t user;
  };

  // A non-zero value marks a sample channel, which freeStream refuses to free.
  AudioHandle sample = 0;                                // 0 for a stream
  std::shared_ptr<const std::vector<std::int16_t>> pcm;  // a sample's frames
  std::unique_ptr<OggStream> stream;
  // Interleaved stereo, two values per frame, so bufferedRead * 2 indexes the first unplayed
  // value.
  std::vector<std::int16_t> buffered;  // a stream's frames decoded ahead of pos
  std::size_t bufferedRead = 0;        // frames of buffered already played
  std::uint64_t pos = 0;               // frames
  std::uint64_t length = 0;            // frames
  bool playing = false;
  // Cleared before end notifications run; rewind and setPosition set it, which is how mixChannel
  // tells that a notification repositioned the channel.
  bool moved = false;     // the position was set since the last end
  bool endedDry = false;  // reached the end and has played nothing since
  std::int32_t gain = kUnityGain;
  // slideFrom and slideTo are 16.16 gains; mixChannel interpolates between them per frame.
  std::int32_t slideFrom = 0;
  std::int32_t slideTo = 0;
  std::uint64_t slideTotal = 0;  // frames; 0 when not sliding
  std::uint64_t slideDone = 0;
  std::vector<Sync> syncs;
};

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

// Handles for streams, samples, channels and notifications all come from this one counter; on
// wrap-around 0 is skipped so it keeps meaning none.
AudioHandle AudioMixer::newHandle() {
  if (++lastHandle_ == 0) ++lastHandle_;
  return lastHandle_;
}

// The returned pointer is only usable while the lock is held and the entry is not erased.
AudioMixer::Channel* AudioMixer::find(AudioHandle channel) const {
  const auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : it->second.get();
}

// Outside mix() the unique_ptr is dropped on return, destroying the channel at once.
void AudioMixer::discard(std::unique_ptr<Channel> channel) {
  // A notification may free the channel that mix() is working on: keep it alive until mix() ends.
  if (mixing_) graveyard_.push_back(std::move(channel));
}

// openDevice runs without the lock; open_ stays false until it succeeds, so a mix() call meanwhile
// writes silence. A second open returns true whatever rate it is given.
bool AudioMixer::open(int sampleRate) {
  {
    std::lock_guard lock(mutex_);
    if (open_) return true;
    if (sampleRate <= 0) return false;
    rate_ = sampleRate;
    paused_ = false;
  }
  if (!openDevice(sampleRate)) return false;
  std::lock_guard lock(mutex_);
  open_ = true;
  return true;
}

// closeDevice guarantees no mix() is running or will run once it returns, so the maps can be
// cleared afterwards without a channel being in use.
void AudioMixer::close() {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
  }
  closeDevice();
  std::lock_guard lock(mutex_);
  open_ = false;
  paused_ = false;
  channels_.clear();
  samples_.clear();
}

bool AudioMixer::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int AudioMixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return rate_;
}

// Only the playing flags change; positions, buffers and notifications stay.
void AudioMixer::stopAll() {
  std::lock_guard lock(mutex_);
  for (auto& entry : channels_) entry.second->playing = false;
}

// The flag is set under the lock, then the device is told without it.
void AudioMixer::setPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    paused_ = paused;
  }
  pauseDevice(paused);
}

bool AudioMixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

int AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void AudioMixer::setMasterVolume(int volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0, 100);
}

// The rate is captured before decoding; the check after relocking returns 0 when the mixer was
// closed or reopened at another rate meanwhile, since the stream was opened for the old rate.
AudioHandle AudioMixer::createStream(const char* path) {
  int rate = 0;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return 0;
    rate = rate_;
  }
  // Reading and parsing happen outside the lock: the mix goes on meanwhile.
  std::vector<std::uint8_t> bytes;
  if (!readFile(path, kMaxStreamFileBytes, bytes)) return 0;
  auto stream = std::make_unique<OggStream>();
  std::string error;
  if (!stream->open(std::move(bytes), rate, error)) return 0;

  auto channel = std::make_unique<Channel>();
  channel->length = stream->lengthFrames();
  channel->stream = std::move(stream);
  std::lock_guard lock(mutex_);
  if (!open_ || rate_ != rate) return 0;
  const AudioHandle handle = newHandle();
  channels_.emplace(handle, std::move(channel));
  return handle;
}

void AudioMixer::freeStream(AudioHandle stream) {
  std::lock_guard lock(mutex_);
  const auto it = channels_.find(stream);
  if (it == channels_.end() || it->second->sample != 0) return;
  std::unique_ptr<Channel> channel = std::move(it->second);
  channels_.erase(it);
  discard(std::move(channel));
}

// maxPlaybacks is clamped to 1..65535, so 0 allows one playback and 100000 allows 65535.
AudioHandle AudioMixer::loadSample(const char* path, int maxPlaybacks, unsigned flags) {
  int rate = 0;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return 0;
    rate = rate_;
  }
  std::vector<std::uint8_t> bytes;
  if (!readFile(path, kMaxSampleFileBytes, bytes)) return 0;
  auto pcm = std::make_shared<std::vector<std::int16_t>>();
  WaveFormat format;
  std::string error;
  if (!decodeWave(bytes.data(), bytes.size(), rate, *pcm, format, error)) return 0;

  auto sample = std::make_unique<Sample>();
  sample->pcm = std::move(pcm);
  sample->maxPlaybacks = std::clamp(maxPlaybacks, 1, 65535);
  sample->flags = flags;
  std::lock_guard lock(mutex_);
  if (!open_ || rate_ != rate) return 0;
  const AudioHandle handle = newHandle();
  samples_.emplace(handle, std::move(sample));
  return handle;
}

// Every channel of the sample is freed, playing or not, before the sample itself.
void AudioMixer::freeSample(AudioHandle sample) {
  std::lock_guard lock(mutex_);
  const auto it = samples_.find(sample);
  if (it == samples_.end()) return;
  for (AudioHandle handle : it->second->channels) {
    const auto channel = channels_.find(handle);
    if (channel == channels_.end()) continue;
    std::unique_ptr<Channel> owned = std::move(channel->second);
    channels_.erase(channel);
    discard(std::move(owned));
  }
  samples_.erase(it);
}

// Buffered frames were decoded ahead of the old position, so they are dropped along with seeking
// the stream to 0.
void AudioMixer::rewind(Channel& channel) {
  channel.pos = 0;
  channel.buffered.clear();
  channel.bufferedRead = 0;
  if (channel.stream) channel.stream->seek(0);
  channel.moved = true;
}

// Three steps: reuse the first stopped channel (skipped when onlyNew); when none is reused and the
// limit is reached, take the channel with the highest position if the sample overrides, else
// return 0; otherwise create one. With maxPlaybacks 2 and channels at frames 1000 and 5000, the
// one at 5000 is taken.
AudioHandle AudioMixer::sampleChannel(AudioHandle sampleHandle, bool onlyNew) {
  std::lock_guard lock(mutex_);
  const auto it = samples_.find(sampleHandle);
  if (it == samples_.end()) return 0;
  Sample& sample = *it->second;

  Channel* chosen = nullptr;
  AudioHandle chosenHandle = 0;
  if (!onlyNew) {
    for (AudioHandle handle : sample.channels) {
      Channel* channel = find(handle);
      if (channel != nullptr && !channel->playing) {
        chosen = channel;
        chosenHandle = handle;
        break;
      }
    }
  }
  if (chosen == nullptr && static_cast<int>(sample.channels.size()) >= sample.maxPlaybacks) {
    if ((sample.flags & kSampleOverrideLongest) == 0) return 0;
    for (AudioHandle handle : sample.channels) {
      Channel* channel = find(handle);
      if (channel != nullptr && (chosen == nullptr || channel->pos > chosen->pos)) {
        chosen = channel;
        chosenHandle = handle;
      }
    }
  }
  if (chosen == nullptr) {
    auto channel = std::make_unique<Channel>();
    channel->sample = sampleHandle;
    channel->pcm = sample.pcm;
    // The PCM is interleaved stereo, so frames are values / 2.
    channel->length = sample.pcm->size() / 2;
    chosen = channel.get();
    chosenHandle = newHandle();
    channels_.emplace(chosenHandle, std::move(channel));
    sample.channels.push_back(chosenHandle);
  }
  // A new playback: from the start, at full volume, stopped, without notifications.
  chosen->playing = false;
  rewind(*chosen);
  chosen->gain = kUnityGain;
  chosen->slideTotal = 0;
  chosen->syncs.clear();
  return chosenHandle;
}

// Without restart the channel resumes from its position; endedDry is cleared so reaching the end
// is handled afresh.
bool AudioMixer::play(AudioHandle handle, bool restart) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return false;
  if (restart) rewind(*channel);
  channel->playing = true;
  channel->endedDry = false;
  return true;
}

bool AudioMixer::stop(AudioHandle handle) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return false;
  channel->playing = false;
  return true;
}

bool AudioMixer::isPlaying(AudioHandle handle) const {
  std::lock_guard lock(mutex_);
  const Channel* channel = find(handle);
  return channel != nullptr && channel->playing;
}

void AudioMixer::setVolume(AudioHandle handle, int volume) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return;
  channel->gain = gainOf(volume);
  channel->slideTotal = 0;
}

int AudioMixer::volume(AudioHandle handle) const {
  std::lock_guard lock(mutex_);
  const Channel* channel = find(handle);
  if (channel == nullptr) return 0;
  // Rounds to the nearest volume: gain 24248 gives (2424800 + 32768) / 65536 = 37.
  return (channel->gain * 100 + kUnityGain / 2) / kUnityGain;
}

// A slide starts from the current gain, which may be partway through another slide. 500 ms at
// 44100 Hz is 22050 frames; a duration that yields 0 frames sets the volume at once.
void AudioMixer::slideVolume(AudioHandle handle, int volume, int milliseconds) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return;
  const std::uint64_t frames =
      milliseconds <= 0 ? 0 : static_cast<std::uint64_t>(milliseconds) * rate_ / 1000;
  if (frames == 0) {
    channel->gain = gainOf(volume);
    channel->slideTotal = 0;
    return;
  }
  channel->slideFrom = channel->gain;
  channel->slideTo = gainOf(volume);
  channel->slideTotal = frames;
  channel->slideDone = 0;
}

// Byte 10 is frame 2. When the stream cannot seek, nothing is changed.
bool AudioMixer::setPosition(AudioHandle handle, std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return false;
  // A position inside a frame would swap left and right: it is rounded down to the frame.
  const std::uint64_t frame = bytes / 4;
  if (frame >= channel->length) return false;
  if (channel->stream && !channel->stream->seek(frame)) return false;
  channel->pos = frame;
  channel->buffered.clear();
  channel->bufferedRead = 0;
  channel->moved = true;
  return true;
}

std::uint64_t AudioMixer::position(AudioHandle handle) const {
  std::lock_guard lock(mutex_);
  const Channel* channel = find(handle);
  return channel == nullptr ? 0 : channel->pos * 4;
}

std::uint64_t AudioMixer::length(AudioHandle handle) const {
  std::lock_guard lock(mutex_);
  const Channel* channel = find(handle);
  return channel == nullptr ? 0 : channel->length * 4;
}

// Already-played frames are dropped first, then chunks are decoded until enough frames are
// buffered or the stream returns none; 100 ms at 48000 Hz wants 4800 frames, taking two reads. The
// position is left as it is.
void AudioMixer::preBuffer(AudioHandle handle, int milliseconds) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr || !channel->stream || milliseconds <= 0) return;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min(milliseconds, kMaxPreBufferMs)) * rate_ / 1000;
  std::vector<std::int16_t>& buffered = channel->buffered;
  buffered.erase(buffered.begin(),
                 buffered.begin() + static_cast<std::ptrdiff_t>(channel->bufferedRead * 2));
  channel->bufferedRead = 0;
  while (buffered.size() / 2 < wanted) {
    const std::size_t have = buffered.size();
    buffered.resize(have + kDecodeChunkFrames * 2);
    const std::size_t got = channel->stream->read(buffered.data() + have, kDecodeChunkFrames);
    buffered.resize(have + got * 2);
    if (got == 0) break;
  }
}

AudioHandle AudioMixer::setEndSync(AudioHandle handle, AudioSyncProc proc, std::uintptr_t user) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr || proc == nullptr) return 0;
  const AudioHandle sync = newHandle();
  channel->syncs.push_back({sync, proc, user});
  return sync;
}

int AudioMixer::syncCount(AudioHandle handle) const {
  std::lock_guard lock(mutex_);
  const Channel* channel = find(handle);
  return channel == nullptr ? 0 : static_cast<int>(channel->syncs.size());
}

void AudioMixer::removeSync(AudioHandle handle, AudioHandle sync) {
  std::lock_guard lock(mutex_);
  Channel* channel = find(handle);
  if (channel == nullptr) return;
  // The recursive lock makes this wait while mix() runs a notification on another thread.
  std::erase_if(channel->syncs, [sync](const Channel::Sync& s) { return s.handle == sync; });
}

// Returns up to frames frames and advances pos; 0 means the end. A stream refills its buffer only
// once it is fully consumed, so with 4000 of 4096 buffered frames read, a request for 512 returns
// 96 and the caller asks again.
std::size_t AudioMixer::fetch(Channel& channel, std::int16_t* out, std::size_t frames) {
  std::size_t got = 0;
  if (channel.pcm) {
    const std::uint64_t left = channel.pos < channel.length ? channel.length - channel.pos : 0;
    got = static_cast<std::size_t>(std::min<std::uint64_t>(left, frames));
    std::copy_n(channel.pcm->data() + channel.pos * 2, got * 2, out);
  } else if (channel.stream) {
    if (channel.bufferedRead * 2 >= channel.buffered.size()) {
      channel.buffered.resize(kDecodeChunkFrames * 2);
      const std::size_t decoded = channel.stream->read(channel.buffered.data(), kDecodeChunkFrames);
      channel.buffered.resize(decoded * 2);
      channel.bufferedRead = 0;
    }
    const std::size_t available = channel.buffered.size() / 2 - channel.bufferedRead;
    got = std::min(available, frames);
    std::copy_n(channel.buffered.data() + channel.bufferedRead * 2, got * 2, out);
    channel.bufferedRead += got;
  }
  channel.pos += got;
  return got;
}

// The channel is looked up again on every pass because a notification may free, stop or reposition
// it; writing at offset done lets audio after a reposition follow without a gap.
void AudioMixer::mixChannel(AudioHandle handle, int frames) {
  int done = 0;
  while (done < frames) {
    Channel* channel = find(handle);
    if (channel == nullptr || !channel->playing) return;
    const std::size_t got = fetch(*channel, scratch_.data(), static_cast<std::size_t>(frames - done));
    if (got > 0) {
      channel->endedDry = false;
      std::int32_t* acc = accumulator_.data() + static_cast<std::ptrdiff_t>(done) * 2;
      const std::int16_t* in = scratch_.data();
      for (std::size_t i = 0; i < got; ++i) {
        // gain = from + span * done / total per frame: from 65536 to 0 over 4 frames gives 49152,
        // 32768, 16384, 0, after which the slide ends.
        if (channel->slideTotal != 0) {
          ++channel->slideDone;
          const std::int64_t span = channel->slideTo - channel->slideFrom;
          channel->gain = static_cast<std::int32_t>(
              channel->slideFrom +
              span * static_cast<std::int64_t>(channel->slideDone) /
                  static_cast<std::int64_t>(channel->slideTotal));
          if (channel->slideDone >= channel->slideTotal) channel->slideTotal = 0;
        }
        const std::int64_t gain = channel->gain;
        acc[2 * i] += static_cast<std::int32_t>((in[2 * i] * gain) >> 16);
        acc[2 * i + 1] += static_cast<std::int32_t>((in[2 * i + 1] * gain) >> 16);
      }
      done += static_cast<int>(got);
      continue;
    }
    // The end. A notification that moved the position to a place with nothing left to play
    // would call for the end again at once: a second end without a frame in between stops.
    if (channel->endedDry) {
      channel->playing = false;
      return;
    }
    channel->endedDry = true;
    channel->moved = false;
    // Handles are copied because a notification may add or remove notifications, invalidating
    // iteration over syncs.
    std::vector<AudioHandle> pending;
    pending.reserve(channel->syncs.size());
    for (const Channel::Sync& sync : channel->syncs) pending.push_back(sync.handle);
    for (AudioHandle syncHandle : pending) {
      channel = find(handle);
      if (channel == nullptr) return;
      const auto it = std::find_if(channel->syncs.begin(), channel->syncs.end(),
                                   [&](const Channel::Sync& s) { return s.handle == syncHandle; });
      if (it == channel->syncs.end()) continue;  // removed by an earlier notification
      // Copied before the call, since the proc may erase its own entry.
      const Channel::Sync sync = *it;
      sync.proc(sync.handle, handle, sync.user);
    }
    channel = find(handle);
    // Only a notification that moved the position keeps the channel going; play without restart
    // does not set moved, so it stops here.
    if (channel == nullptr || !channel->playing) return;
    if (!channel->moved) {
      channel->playing = false;
      return;
    }
  }
}

// The list of playing channels is taken up front, so a channel started by a notification waits for
// the next call; sorting is needed because unordered_map order is unspecified.
void AudioMixer::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  const std::size_t values = static_cast<std::size_t>(frames) * 2;
  if (!open_) {
    std::fill_n(out, values, std::int16_t{0});
    return;
  }
  mixing_ = true;
  accumulator_.assign(values, 0);
  // scratch_ only grows, so later calls with fewer frames reuse it.
  if (scratch_.size() < values) scratch_.resize(values);
  // Channels in handle order: notifications fire in a fixed order.
  order_.clear();
  for (const auto& entry : channels_) {
    if (entry.second->playing) order_.push_back(entry.first);
  }
  std::sort(order_.begin(), order_.end());
  for (AudioHandle handle : order_) mixChannel(handle, frames);

  const std::int64_t master = gainOf(master_);
  for (std::size_t i = 0; i < values; ++i) {
    // At master 100 the sum passes unchanged; two full-scale channels of 30000 sum to 60000 and
    // clip to 32767.
    const std::int64_t v = (accumulator_[i] * master) >> 16;
    out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
  }
  mixing_ = false;
  // Cleared after mixing_ is reset, destroying the channels freed by notifications during this
  // mix.
  graveyard_.clear();
}

}  // namespace vk::platform
