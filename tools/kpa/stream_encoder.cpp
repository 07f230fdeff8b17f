// Hash-chain LZ77 over the archive stream's command kinds. Bits go into 16-bit descriptors least
// significant first; the moment a descriptor's sixteenth bit is used the next descriptor's two
// bytes are reserved at the current end of the output, before any byte of the command in progress,
// because that is when the decoder reads it.
#include "tools/kpa/stream_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vk::tools {

namespace {

constexpr std::size_t NEAR_WINDOW = 256;
constexpr std::size_t FAR_WINDOW = 8192;
constexpr std::size_t MAX_COPY = 256;
constexpr int CHAIN_DEPTH = 64;
constexpr unsigned HASH_BITS = 16;

class StreamWriter {
 public:
  StreamWriter() { reserveDescriptor(); }

  void bit(unsigned b) {
    if (b) descriptor_ |= 1u << used_;
    if (++used_ == 16) {
      flushDescriptor();
      reserveDescriptor();
    }
  }
  void byte(std::uint8_t b) { out_.push_back(b); }

  void literal(std::uint8_t b) {
    bit(1);
    byte(b);
  }
  // distance 1..256, count 2..5
  void nearCopy(std::size_t distance, std::size_t count) {
    const unsigned extra = static_cast<unsigned>(count - 2);
    bit(0);
    bit(0);
    bit(extra >> 1);
    bit(extra & 1);
    byte(static_cast<std::uint8_t>(256 - distance));
  }
  // distance 1..8192, count 3..256
  void farCopy(std::size_t distance, std::size_t count) {
    const std::size_t v = FAR_WINDOW - distance;
    bit(0);
    bit(1);
    byte(static_cast<std::uint8_t>(v & 0xFF));
    if (count <= 9) {
      byte(static_cast<std::uint8_t>((v >> 8) << 3 | (count - 2)));
    } else {
      byte(static_cast<std::uint8_t>((v >> 8) << 3));
      byte(static_cast<std::uint8_t>(count - 1));
    }
  }
  std::vector<std::uint8_t> finish() {
    // The end mark: a far command with count bits 0 and a zero count byte.
    bit(0);
    bit(1);
    byte(0);
    byte(0);
    byte(0);
    flushDescriptor();
    return std::move(out_);
  }

 private:
  void reserveDescriptor() {
    slot_ = out_.size();
    out_.push_back(0);
    out_.push_back(0);
    descriptor_ = 0;
    used_ = 0;
  }
  void flushDescriptor() {
    out_[slot_] = static_cast<std::uint8_t>(descriptor_ & 0xFF);
    out_[slot_ + 1] = static_cast<std::uint8_t>(descriptor_ >> 8);
  }

  std::vector<std::uint8_t> out_;
  std::size_t slot_ = 0;
  unsigned descriptor_ = 0;
  unsigned used_ = 0;
};

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// Bits a copy costs; 0 when it cannot be encoded.
std::size_t copyCost(const Match& m) {
  if (m.length >= 2 && m.length <= 5 && m.distance <= NEAR_WINDOW) return 12;
  if (m.length < 3 || m.distance > FAR_WINDOW) return 0;
  return m.length <= 9 ? 18 : 26;
}

// Bits saved against sending the same bytes as literals.
long gain(const Match& m) {
  const std::size_t cost = copyCost(m);
  return cost == 0 ? 0 : static_cast<long>(9 * m.length) - static_cast<long>(cost);
}

class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t(1) << HASH_BITS, STORED_NONE), prev_(data.size(), STORED_NONE),
        pair_(65536, STORED_NONE) {
    if (data.size() >= STORED_NONE) throw std::length_error("image stream of 4 GiB or more");
  }

  // Best copy for position i among earlier positions (all inserted before i).
  Match find(std::size_t i) const {
    Match best;
    const std::size_t n = data_.size();
    const std::size_t limit = std::min(MAX_COPY, n - i);
    if (limit < 2) return best;
    if (limit >= 3) {
      std::size_t candidate = position(head_[hash(i)]);
      for (int depth = 0; depth < CHAIN_DEPTH && candidate != NONE; ++depth) {
        const std::size_t distance = i - candidate;
        if (distance > FAR_WINDOW) break;
        if (data_[candidate + best.length] == data_[i + best.length] || best.length < 3) {
          std::size_t len = 0;
          while (len < limit && data_[candidate + len] == data_[i + len]) ++len;
          const Match m{len, distance};
          if (gain(m) > gain(best)) best = m;
          if (len == limit) break;
        }
        candidate = position(prev_[candidate]);
      }
    }
    if (best.length < 3) {
      const std::size_t candidate = position(pair_[pairKey(i)]);
      if (candidate != NONE && i - candidate <= NEAR_WINDOW) {
        const Match m{2, i - candidate};
        if (gain(m) > gain(best)) best = m;
      }
    }
    return best;
  }

  void insert(std::size_t i) {
    const std::size_t n = data_.size();
    if (i + 3 <= n) {
      const std::size_t h = hash(i);
      prev_[i] = head_[h];
      head_[h] = static_cast<std::uint32_t>(i);
    }
    if (i + 2 <= n) pair_[pairKey(i)] = static_cast<std::uint32_t>(i);
  }

 private:
  static constexpr std::size_t NONE = ~std::size_t(0);
  // Positions are kept in 32 bits: the chains of a full-screen picture are filled for every
  // picture the program or a tool encodes, and half the bytes to clear is most of their cost.
  static constexpr std::uint32_t STORED_NONE = ~std::uint32_t(0);
  static std::size_t position(std::uint32_t stored) { return stored == STORED_NONE ? NONE : stored; }

  std::size_t hash(std::size_t i) const {
    const std::uint32_t v = std::uint32_t(data_[i]) | std::uint32_t(data_[i + 1]) << 8 |
                            std::uint32_t(data_[i + 2]) << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
  }
  std::size_t pairKey(std::size_t i) const {
    return std::size_t(data_[i]) | std::size_t(data_[i + 1]) << 8;
  }

  std::span<const std::uint8_t> data_;
  std::vector<std::uint32_t> head_;
  std::vector<std::uint32_t> prev_;
  std::vector<std::uint32_t> pair_;
};

}  // namespace

std::vector<std::uint8_t> encodeImageStream(std::span<const std::uint8_t> bytes,
                                            StreamCommandCounts* counts) {
  std::size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == 0) --end;
  const std::span<const std::uint8_t> data = bytes.first(end);

  StreamCommandCounts local;
  StreamCommandCounts& c = counts ? *counts : local;
  StreamWriter w;
  MatchFinder finder(data);
  std::size_t i = 0;
  Match pending = end > 0 ? finder.find(0) : Match{};
  while (i < end) {
    Match here = pending;
    finder.insert(i);
    Match next = i + 1 < end ? finder.find(i + 1) : Match{};
    // Lazy step: a literal now is worth it when the copy starting one byte later gains more.
    if (gain(here) <= 0 || gain(next) > gain(here)) {
      w.literal(data[i]);
      ++c.literals;
      ++i;
      pending = next;
      continue;
    }
    if (copyCost(here) == 12) {
      w.nearCopy(here.distance, here.length);
      ++c.nearCopies;
    } else {
      w.farCopy(here.distance, here.length);
      ++(here.length <= 9 ? c.farCopies : c.longCopies);
    }
    for (std::size_t k = 1; k < here.length; ++k) finder.insert(i + k);
    i += here.length;
    pending = i < end ? finder.find(i) : Match{};
  }
  return w.finish();
}

std::vector<std::uint8_t> encodeLiteralStream(std::span<const std::uint8_t> bytes) {
  StreamWriter w;
  for (std::uint8_t b : bytes) w.literal(b);
  return w.finish();
}

}  // namespace vk::tools
