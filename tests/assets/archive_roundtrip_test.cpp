// Writer to reader: whatever the writer is given comes back from the reader unchanged, for random
// archives and for images of every kind the compressor treats differently (noise, runs, repeats,
// trailing zeros), and the compressor really compresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "assets/archive_stream.h"
#include "assets/graphics_archive.h"
#include "tools/kpa/archive_writer.h"
#include "tools/kpa/stream_encoder.h"

namespace vk {
namespace {

// Pixel buffers of several characters, chosen by kind.
std::vector<std::uint8_t> randomImage(std::mt19937& rng, std::uint32_t w, std::uint32_t h, int kind) {
  // RGBA, four bytes per pixel. The size is computed in size_t so that w * h cannot overflow 32
  // bits.
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  std::uniform_int_distribution<int> byte(0, 255);
  switch (kind) {
    case 0:  // noise
      for (auto& b : px) b = static_cast<std::uint8_t>(byte(rng));
      break;
    case 1: {  // runs of a few colours, transparent tail
      std::uint8_t colour[4] = {0, 0, 0, 0};
      // Only the first half of the buffer is filled, four bytes per step. The rest stays zero,
      // which gives the transparent tail.
      for (std::size_t i = 0; i < px.size() / 2; i += 4) {
        // A colour change has a chance of 20 in 256 per pixel, so runs last about thirteen pixels
        // on average.
        if (byte(rng) < 20) {
          // Masking with 0xF0 leaves 16 levels per channel, so colours recur and earlier data can
          // be copied.
          for (auto& c : colour) c = static_cast<std::uint8_t>(byte(rng) & 0xF0);
        }
        for (int k = 0; k < 4; ++k) px[i + k] = colour[k];
      }
      break;
    }
    case 2:  // rows repeating the row above with sparse changes
      for (std::size_t i = 0; i < px.size(); ++i) {
        const std::size_t row = std::size_t(w) * 4;
        // The first row is random, and every later byte copies the byte one row up. A separate
        // 8-in-256 chance then replaces any byte with a random one, so each row has sparse
        // changes.
        px[i] = i < row ? static_cast<std::uint8_t>(byte(rng)) : px[i - row];
        if (byte(rng) < 8) px[i] = static_cast<std::uint8_t>(byte(rng));
      }
      break;
    default:  // a gradient with alpha 255
      for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
          std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
          // The channels wrap modulo 256, so wide images repeat the gradient.
          p[0] = static_cast<std::uint8_t>(x);
          p[1] = static_cast<std::uint8_t>(y);
          p[2] = static_cast<std::uint8_t>(x + y);
          p[3] = 255;
        }
      }
  }
  return px;
}

tools::WriterArchive randomArchive(std::mt19937& rng) {
  // Values 0..6 serve as small counts and, tested against 0, as one-in-seven chances.
  std::uniform_int_distribution<int> small(0, 6);
  std::uniform_real_distribution<float> coord(-2000.0f, 2000.0f);
  tools::WriterArchive w;
  w.identifier = static_cast<std::uint32_t>(rng());
  w.singlePosition = small(rng) == 0;
  w.reserved = static_cast<std::uint32_t>(rng());
  for (int s = small(rng); s > 0; --s) {
    std::vector<std::int16_t> seq(static_cast<std::size_t>(small(rng)));
    for (auto& v : seq) v = static_cast<std::int16_t>(rng());
    w.sequences.push_back(seq);
  }
  for (int f = small(rng); f > 0; --f) {
    tools::WriterFrame frame;
    // In a single-position archive only frame 0 carries origin, additive flag and points. Later
    // frames leave them at their defaults, which is what the writer accepts.
    const bool carries = !w.singlePosition || w.frames.empty();
    frame.hasImage = small(rng) != 0;
    if (carries) {
      // Without an image only a single-position archive's frame 0 stores the additive flag.
      frame.additive = small(rng) == 0 && (frame.hasImage || w.singlePosition);
      frame.originX = coord(rng);
      frame.originY = coord(rng);
      // The point count is a multiple of three, from 0 to 18.
      for (int p = small(rng) * 3; p > 0; --p) {
        frame.points.push_back({coord(rng), coord(rng), static_cast<std::uint8_t>(rng())});
      }
    }
    if (frame.hasImage) {
      frame.imageX = coord(rng);
      frame.imageY = coord(rng);
      frame.width = static_cast<std::uint32_t>(1 + rng() % 70);
      frame.height = static_cast<std::uint32_t>(1 + rng() % 40);
      // small(rng) % 4 maps 0..6 onto kinds 0,1,2,3,0,1,2, so kinds 0-2 come up twice as often as
      // the gradient.
      frame.pixels = randomImage(rng, frame.width, frame.height, small(rng) % 4);
    }
    w.frames.push_back(frame);
  }
  return w;
}

void expectSame(const tools::WriterArchive& w, const ArchiveContents& a) {
  EXPECT_EQ(a.identifier, w.identifier);
  EXPECT_EQ(a.singlePosition, w.singlePosition);
  EXPECT_EQ(a.reserved, w.reserved);
  ASSERT_EQ(a.sequences.size(), w.sequences.size());
  for (std::size_t i = 0; i < w.sequences.size(); ++i) EXPECT_EQ(a.sequences[i].values, w.sequences[i]);
  ASSERT_EQ(a.frames.size(), w.frames.size());
  for (std::size_t i = 0; i < w.frames.size(); ++i) {
    SCOPED_TRACE(i);
    const tools::WriterFrame& wf = w.frames[i];
    const ArchiveFrame& af = a.frames[i];
    EXPECT_EQ(af.hasImage, wf.hasImage);
    EXPECT_EQ(af.additive, wf.additive);
    // The writer's float is converted with Real, the same type the reader stores, so the
    // comparison is exact.
    EXPECT_EQ(af.origin.x, Real(wf.originX));
    EXPECT_EQ(af.origin.y, Real(wf.originY));
    if (wf.hasImage) {
      EXPECT_EQ(af.imageOffset, Vec2(wf.imageX, wf.imageY));
      EXPECT_EQ(af.width, wf.width);
      EXPECT_EQ(af.height, wf.height);
      // EXPECT_TRUE on == avoids printing whole pixel buffers on failure.
      EXPECT_TRUE(af.pixels == wf.pixels);
    }
    ASSERT_EQ(af.collisionPoints.size(), wf.points.size());
    for (std::size_t p = 0; p < wf.points.size(); ++p) {
      EXPECT_EQ(af.collisionPoints[p].x, wf.points[p].x);
      EXPECT_EQ(af.collisionPoints[p].y, wf.points[p].y);
      EXPECT_EQ(af.collisionPoints[p].flags, wf.points[p].flags);
    }
  }
}

TEST(ArchiveRoundTrip, RandomArchivesReadBackUnchanged) {
  // A fixed seed makes any failing archive reproducible from the trace index.
  std::mt19937 rng(20261213);
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    const tools::WriterArchive w = randomArchive(rng);
    expectSame(w, parseArchive(tools::writeArchive(w)));
  }
}

TEST(ArchiveRoundTrip, WriterRejectsInconsistentFrames) {
  tools::WriterArchive w;
  tools::WriterFrame f;
  f.hasImage = true;
  f.width = 2;
  f.height = 2;
  // A 2x2 image needs 16 bytes; 15 is one short.
  f.pixels.resize(15);
  w.frames = {f};
  EXPECT_THROW(tools::writeArchive(w), std::invalid_argument);
  w.singlePosition = true;
  w.frames = {tools::WriterFrame{}, tools::WriterFrame{}};
  // Points on frame 1 of a single-position archive, where only frame 0 may carry them.
  w.frames[1].points = {{1, 1, 2}};
  EXPECT_THROW(tools::writeArchive(w), std::invalid_argument);
  w.singlePosition = false;
  w.frames = {tools::WriterFrame{}};
  // An additive flag on an imageless frame of an archive that is not single-position, which the
  // writer refuses, as noted in randomArchive.
  w.frames[0].additive = true;
  EXPECT_THROW(tools::writeArchive(w), std::invalid_argument);
}

// Every stream, decoded into a buffer of the original size, gives back the original bytes.
void expectStreamRoundTrip(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& stream) {
  // The buffer is zero-filled to the exact original size, so overruns and unwritten bytes both
  // show in the comparison.
  std::vector<std::uint8_t> out(bytes.size(), 0);
  const StreamDecodeResult r = decodeImageStream(stream.data(), stream.size(), 0, out.data(), out.size());
  ASSERT_EQ(r.failure, 0);
  // The decoder must consume the whole stream, end mark included, and nothing more.
  EXPECT_EQ(r.end, stream.size());
  EXPECT_TRUE(out == bytes);
}

TEST(ArchiveRoundTrip, StreamsOfEveryLengthAndDescriptorPhase) {
  // Lengths 0..80 put the end mark at every bit position of a descriptor, including the sixteenth,
  // after which the writer must emit the descriptor the reader fetches at once.
  std::mt19937 rng(7);
  for (std::size_t n = 0; n <= 80; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> bytes(n);
    // Values are never zero; they range over 1, 1-2 or 1-3 as i cycles, so some short repeats
    // appear.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(1 + rng() % (i % 3 + 1));
    // Both the literal-only and the compressing encoder must round-trip each length.
    expectStreamRoundTrip(bytes, tools::encodeLiteralStream(bytes));
    expectStreamRoundTrip(bytes, tools::encodeImageStream(bytes));
  }
}

TEST(ArchiveRoundTrip, RandomImagesOfEveryKindRoundTripExactly) {
  std::mt19937 rng(42);
  for (int kind = 0; kind < 4; ++kind) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(kind * 100 + i);
      const std::uint32_t w = 1 + rng() % 300, h = 1 + rng() % 60;
      const std::vector<std::uint8_t> px = randomImage(rng, w, h, kind);
      expectStreamRoundTrip(px, tools::encodeImageStream(px));
    }
  }
}

TEST(ArchiveRoundTrip, CompressorUsesEveryCommandKindAndCompresses) {
  std::mt19937 rng(3);
  // Runs followed by repeated rows in one buffer give the encoder work for every copy kind in a
  // single stream.
  const std::vector<std::uint8_t> runs = randomImage(rng, 256, 128, 1);
  const std::vector<std::uint8_t> rows = randomImage(rng, 256, 128, 2);
  std::vector<std::uint8_t> mixed(runs.size() + rows.size());
  std::copy(runs.begin(), runs.end(), mixed.begin());
  std::copy(rows.begin(), rows.end(), mixed.begin() + static_cast<std::ptrdiff_t>(runs.size()));
  tools::StreamCommandCounts counts;
  const std::vector<std::uint8_t> stream = tools::encodeImageStream(mixed, &counts);
  expectStreamRoundTrip(mixed, stream);
  EXPECT_GT(counts.literals, 0u);
  EXPECT_GT(counts.nearCopies, 0u);
  EXPECT_GT(counts.farCopies, 0u);
  EXPECT_GT(counts.longCopies, 0u);
  // At least 4:1 overall.
  EXPECT_LT(stream.size(), mixed.size() / 4);

  // A flat opaque picture: long copies of 256 bytes, about 26 bits each.
  const std::vector<std::uint8_t> flat(1280 * 64 * 4, 0x80);
  const std::vector<std::uint8_t> flatStream = tools::encodeImageStream(flat);
  expectStreamRoundTrip(flat, flatStream);
  // At 256 bytes per copy in about 26 bits, the ratio comes to roughly 256 * 8 / 26 ≈ 78, so 70
  // leaves a margin.
  EXPECT_LT(flatStream.size(), flat.size() / 70);
  // Noise does not grow by more than the literal bits (one in eight).
  const std::vector<std::uint8_t> noise = randomImage(rng, 64, 64, 0);
  // Each literal costs its byte plus one descriptor bit. For 64 * 64 * 4 = 16384 bytes the bound
  // is 18432 + 8 = 18440.
  EXPECT_LE(tools::encodeImageStream(noise).size(), noise.size() * 9 / 8 + 8);
}

}  // namespace
}  // namespace vk
