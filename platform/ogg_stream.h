// One Ogg Vorbis file decoded on demand by libvorbisfile from a copy of the file held in memory,
// so that decoding and seeking on the mixing thread never touch the disk.
//
// Output is interleaved 16-bit stereo (mono files are doubled); positions are in frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk::platform {

class OggStream {
 public:
  OggStream();
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Takes the file's bytes. False, with error set, when they are not a seekable Vorbis stream of
  // one or two channels at the given rate (every chained section alike).
  bool open(std::vector<std::uint8_t> bytes, int requiredRate, std::string& error);
  std::uint64_t lengthFrames() const { return length_; }
  int channels() const { return channels_; }
  // Decodes up to maxFrames frames into out (2 values per frame); 0 at the end of the stream or on
  // an unrecoverable decoding error.
  std::size_t read(std::int16_t* out, std::size_t maxFrames);
  // Sample-exact seek; false when the frame lies at or past the end or the seek fails.
  bool seek(std::uint64_t frame);

  struct State;  // the decoder and the bytes it reads, also seen by the I/O callbacks

 private:
  std::unique_ptr<State> state_;
  std::uint64_t length_ = 0;
  int channels_ = 0;
};

}  // namespace vk::platform
