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

// The reading end libvorbisfile is given: the file's bytes and a cursor, with the C library's
// fread, fseek and ftell contracts (a seek outside the bytes fails and leaves the cursor). Our
// side of the decoder, fuzzed on its own (fuzz/ogg_io_fuzzer.cpp).
struct OggByteSource {
  std::vector<std::uint8_t> bytes;
  std::size_t cursor = 0;
};

namespace ogg_io {
std::size_t read(void* out, std::size_t size, std::size_t count, void* source);
int seek(void* source, std::int64_t offset, int whence);
long tell(void* source);
}  // namespace ogg_io

}  // namespace vk::platform
