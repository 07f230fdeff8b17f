// libvorbisfile over an in-memory copy of the file (read, seek and tell callbacks on a vector).
#include "platform/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk::platform {

// Held behind a pointer so its address stays fixed, because libvorbisfile keeps a pointer to
// source from open until ov_clear.
struct OggStream::State {
  OggByteSource source;
  OggVorbis_File file{};
  // Set as soon as ov_open_callbacks succeeds; only then does the destructor call ov_clear.
  bool opened = false;
  std::vector<std::int16_t> scratch;  // mono decode before doubling
};

namespace ogg_io {

std::size_t read(void* out, std::size_t size, std::size_t count, void* source) {
  auto* s = static_cast<OggByteSource*>(source);
  if (size == 0 || s->cursor >= s->bytes.size()) return 0;
  const std::size_t available = s->bytes.size() - s->cursor;
  // Only whole items are copied, as fread does: size 4 with 10 bytes left gives 2 items and moves
  // the cursor by 8.
  const std::size_t items = std::min(count, available / size);
  if (items > 0) std::memcpy(out, s->bytes.data() + s->cursor, items * size);
  s->cursor += items * size;
  return items;
}

int seek(void* source, std::int64_t offset, int whence) {
  auto* s = static_cast<OggByteSource*>(source);
  std::int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<std::int64_t>(s->cursor); break;
    case SEEK_END: base = static_cast<std::int64_t>(s->bytes.size()); break;
    default: return -1;
  }
  // Compared before adding: base + offset must not overflow whatever offset the decoder asks.
  const auto size = static_cast<std::int64_t>(s->bytes.size());
  // Size 100 with base 40 (SEEK_CUR) allows offsets -40..60; landing exactly on the end is
  // allowed, as with fseek.
  if (offset < -base || offset > size - base) return -1;
  s->cursor = static_cast<std::size_t>(base + offset);
  return 0;
}

long tell(void* source) { return static_cast<long>(static_cast<OggByteSource*>(source)->cursor); }

}  // namespace ogg_io

namespace {

std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* source) {
  return ogg_io::read(out, size, count, source);
}
// Adapters with the signatures ov_callbacks expects, passing ogg_int64_t on as the ogg_io type.
int seekBytes(void* source, ogg_int64_t offset, int whence) {
  return ogg_io::seek(source, offset, whence);
}
long tellBytes(void* source) { return ogg_io::tell(source); }

}  // namespace

OggStream::OggStream() : state_(std::make_unique<State>()) {}

OggStream::~OggStream() {
  if (state_->opened) ov_clear(&state_->file);
}

bool OggStream::open(std::vector<std::uint8_t> bytes, int requiredRate, std::string& error) {
  State& s = *state_;
  s.source.bytes = std::move(bytes);
  s.source.cursor = 0;
  // No close callback: the bytes belong to State and are freed with it.
  const ov_callbacks callbacks{&readBytes, &seekBytes, nullptr, &tellBytes};
  if (ov_open_callbacks(&s.source, &s.file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  // Marked open before the later checks, so the destructor still clears a stream rejected by them.
  s.opened = true;
  if (!ov_seekable(&s.file)) {
    error = "stream is not seekable";
    return false;
  }
  const long links = ov_streams(&s.file);
  // Each chained section must be mono or stereo at requiredRate and keep the first section's
  // channel count, because read decodes all output with one channels_ value.
  for (long i = 0; i < links; ++i) {
    const vorbis_info* info = ov_info(&s.file, static_cast<int>(i));
    if (info == nullptr || (info->channels != 1 && info->channels != 2) ||
        info->rate != requiredRate || (i > 0 && info->channels != channels_)) {
      error = "only mono or stereo at the output rate";
      return false;
    }
    channels_ = info->channels;
  }
  // -1 asks for the total of all sections, in frames.
  const ogg_int64_t total = ov_pcm_total(&s.file, -1);
  if (total < 0) {
    error = "length unknown";
    return false;
  }
  length_ = static_cast<std::uint64_t>(total);
  return true;
}

std::size_t OggStream::read(std::int16_t* out, std::size_t maxFrames) {
  State& s = *state_;
  if (!s.opened || maxFrames == 0) return 0;
  // A few holes (lost pages) are skipped; anything worse ends the stream.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int section = 0;
    long got = 0;
    if (channels_ == 2) {
      // Arguments 0, 2 and 1 request little-endian, 16-bit, signed samples; 4 bytes make one
      // stereo frame.
      got = ov_read(&s.file, reinterpret_cast<char*>(out), static_cast<int>(maxFrames * 4), 0, 2,
                    1, &section);
      if (got > 0) return static_cast<std::size_t>(got) / 4;
    } else {
      // Mono decodes into scratch, and each sample is then written to both channels, so out needs
      // 2*maxFrames values in either case.
      s.scratch.resize(maxFrames);
      got = ov_read(&s.file, reinterpret_cast<char*>(s.scratch.data()),
                    static_cast<int>(maxFrames * 2), 0, 2, 1, &section);
      if (got > 0) {
        const std::size_t frames = static_cast<std::size_t>(got) / 2;
        for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = s.scratch[i];
        return frames;
      }
    }
    // Zero means the end of the stream and other negatives an error; only OV_HOLE tries again, at
    // most 8 times.
    if (got != OV_HOLE) return 0;
  }
  return 0;
}

bool OggStream::seek(std::uint64_t frame) {
  // A frame equal to length_ is refused, so a seek never lands on the end itself.
  if (!state_->opened || frame >= length_) return false;
  return ov_pcm_seek(&state_->file, static_cast<ogg_int64_t>(frame)) == 0;
}

}  // namespace vk::platform
