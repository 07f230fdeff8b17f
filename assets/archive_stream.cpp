// Decoder of the archive pixel stream. A descriptor is refilled the moment its sixteenth bit has
// been used, before any byte of the command in progress, exactly as the writer lays them out.
#include "assets/archive_stream.h"

#include <cstring>

#include "assets/archive_format.h"

namespace vk {

namespace {

// Control bits and data bytes share one input: descriptors are read two bytes at a time at the
// current position, and literal, distance and count bytes are taken from that same position in
// between.
class BitReader {
 public:
  BitReader(const std::uint8_t* in, std::size_t size, std::size_t pos)
      : in_(in), size_(size), pos_(pos) {}

  bool start() { return readDescriptor(); }

  // One bit into *bit; false when the refill after the sixteenth bit runs out of input.
  bool bit(unsigned* bit) {
    *bit = descriptor_ & 1u;
    descriptor_ >>= 1;
    // The refill happens in the call that hands out the sixteenth bit, so the next descriptor's
    // two bytes come before any byte of the current command. A stream that stops right after that
    // bit is therefore reported as truncated.
    if (++used_ == 16) return readDescriptor();
    return true;
  }

  bool byte(std::uint8_t* b) {
    if (pos_ >= size_) return false;
    *b = in_[pos_++];
    return true;
  }

  std::size_t pos() const { return pos_; }

 private:
  bool readDescriptor() {
    // Checking pos_ > size_ first keeps size_ - pos_ from wrapping around.
    if (pos_ > size_ || size_ - pos_ < 2) return false;
    descriptor_ = static_cast<unsigned>(in_[pos_]) | static_cast<unsigned>(in_[pos_ + 1]) << 8;
    pos_ += 2;
    used_ = 0;
    return true;
  }

  const std::uint8_t* in_;
  std::size_t size_;
  std::size_t pos_;
  unsigned descriptor_ = 0;
  unsigned used_ = 0;
};

// Copies count bytes from distance back, byte by byte where source and destination overlap.
inline int copyBack(std::uint8_t* out, std::size_t outSize, std::size_t* at, std::size_t distance,
                    std::size_t count) {
  // The loop keeps *at <= outSize, so outSize - *at cannot wrap. A distance larger than *at would
  // read before the start of out.
  if (distance > *at) return kpa::STREAM_BAD_REFERENCE;
  if (count > outSize - *at) return kpa::STREAM_OVERRUN;
  std::uint8_t* dst = out + *at;
  const std::uint8_t* src = dst - distance;
  if (distance >= count) {
    std::memcpy(dst, src, count);
  } else if (distance == 1) {
    std::memset(dst, *src, count);
  } else {
    // When distance < count, the source overlaps the bytes this copy writes, so the forward byte
    // loop repeats the last distance bytes as a pattern: distance 2 and count 5 after "AB" gives
    // "ABABA". memcpy is not defined for overlapping ranges.
    for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
  }
  *at += count;
  return 0;
}

}  // namespace

StreamDecodeResult decodeImageStream(const std::uint8_t* in, std::size_t inSize, std::size_t start,
                                     std::uint8_t* out, std::size_t outSize) {
  StreamDecodeResult result;
  if (start > inSize) {
    result.failure = kpa::TRUNCATED;
    return result;
  }
  BitReader r(in, inSize, start);
  std::size_t at = 0;
  // produced is set on every failure, but end stays 0 unless the end mark is reached.
  auto fail = [&](int code) {
    result.failure = code;
    result.produced = at;
    return result;
  };
  if (!r.start()) return fail(kpa::TRUNCATED);
  for (;;) {
    unsigned b0;
    if (!r.bit(&b0)) return fail(kpa::TRUNCATED);
    if (b0) {
      std::uint8_t literal;
      if (!r.byte(&literal)) return fail(kpa::TRUNCATED);
      if (at >= outSize) return fail(kpa::STREAM_OVERRUN);
      out[at++] = literal;
      continue;
    }
    unsigned b1;
    if (!r.bit(&b1)) return fail(kpa::TRUNCATED);
    if (!b1) {
      unsigned a, b;
      std::uint8_t d;
      if (!r.bit(&a) || !r.bit(&b) || !r.byte(&d)) return fail(kpa::TRUNCATED);
      // For example a=1, b=0, d=0xFE gives count 4 and distance 2, and d=0 gives the farthest
      // distance, 256.
      const std::size_t count = 2 + 2 * a + b;
      const std::size_t distance = 256 - static_cast<std::size_t>(d);
      if (int code = copyBack(out, outSize, &at, distance, count)) return fail(code);
      continue;
    }
    std::uint8_t lo, hi;
    if (!r.byte(&lo) || !r.byte(&hi)) return fail(kpa::TRUNCATED);
    // Thirteen bits give a distance of 1..8192. For example hi=0x1A, lo=0x05: hi>>3 is 3, so
    // distance is 8192 - (768 + 5) = 7419, and hi&7 = 2 gives count 4.
    const std::size_t distance = 8192 - ((static_cast<std::size_t>(hi >> 3) << 8) + lo);
    std::size_t count = hi & 7u;
    if (count != 0) {
      count += 2;
    } else {
      std::uint8_t c;
      if (!r.byte(&c)) return fail(kpa::TRUNCATED);
      // On 0 the loop ends and end lies just past this byte. A 1 copies nothing, and c=5 copies 6
      // bytes.
      if (c == 0) break;
      if (c == 1) continue;
      count = static_cast<std::size_t>(c) + 1;
    }
    if (int code = copyBack(out, outSize, &at, distance, count)) return fail(code);
  }
  result.end = r.pos();
  result.produced = at;
  return result;
}

}  // namespace vk
