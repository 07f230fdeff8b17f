// Loading graphics archives: header checks in their order, the failure code of each malformed
// structure, frame choice by key, texture sizing, and the compressed stream's edge cases.
#include "assets/graphics_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "assets/archive_stream.h"
#include "tests/assets/archive_test_support.h"

namespace vk {
namespace {

using test::PlainArchive;

// The code parseArchive throws, or 1000 when it loads; the non-throwing form must agree.
int loadFailure(const std::vector<std::uint8_t>& file, const ArchiveLimits& limits = {}) {
  ArchiveContents contents;
  const int returned = tryParseArchive(file, contents, limits);
  int thrown = 1000;  // loaded
  try {
    parseArchive(file, limits);
  } catch (const ArchiveLoadError& e) {
    thrown = e.code;
  }
  EXPECT_EQ(returned == 0 ? 1000 : returned, thrown);
  return thrown;
}

// One frame with a 1x1 image decoded from the given plain stream bytes, no sequences.
PlainArchive oneImageArchive(std::initializer_list<std::uint8_t> stream, std::uint32_t width = 1,
                             std::uint32_t height = 1) {
  PlainArchive a = PlainArchive::header(7, false);
  a.u32(0).u32(1);                            // no sequences, one frame
  a.u8(1).f32(0).f32(0);                      // hasImage, origin
  a.u32(0).f32(0).f32(0).u32(width).u32(height);  // additive, image offset, size
  a.raw(stream);
  a.u32(0);                                   // no collision points
  return a;
}

// A header, no sequences and a frame count followed by the given number of zero bytes.
std::vector<std::uint8_t> frameCountClaim(bool singlePosition, std::uint32_t frames,
                                          std::size_t bytes) {
  PlainArchive a = PlainArchive::header(1, singlePosition).u32(0).u32(frames);
  a.bytes.resize(a.bytes.size() + bytes, 0);
  return a.sealed();
}

TEST(GraphicsArchive, StreamEndingAtOnceLeavesImageZero) {
  // Descriptor 0x0002 (bits 0, then 1), lo 0x00, hi 0xF0 (count bits 0), c = 0: the end mark.
  const std::uint8_t stream[] = {0x02, 0x00, 0x00, 0xF0, 0x00};
  std::vector<std::uint8_t> out(16, 0);
  const StreamDecodeResult r = decodeImageStream(stream, sizeof stream, 0, out.data(), out.size());
  EXPECT_EQ(r.failure, 0);
  EXPECT_EQ(r.end, sizeof stream);
  EXPECT_EQ(r.produced, 0u);

  const ArchiveContents a = parseArchive(oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}, 2, 2).sealed());
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.frames[0].pixels, std::vector<std::uint8_t>(16, 0));
}

TEST(GraphicsArchive, StreamCommandsDecodeAsDocumented) {
  // Bits in use order: literal 1 | literal 1 | near 0 0 1 1 | far 0 1 | no-op 0 1 | long 0 1 |
  // literal 1 | literal 1 | end 0 1. The end mark's bits are bits 14 and 15 of the first
  // descriptor, so the next descriptor is read at once, before the end mark's bytes.
  const std::vector<std::uint8_t> stream = {
      0xB3, 0xBA,        // descriptor: bits 0 1 4 5 7 9 11 12 13 15 set
      0x11, 0x22,        // two literals
      0xFE,              // near copy: 2 + 2 + 1 = 5 bytes from 256 - 0xFE = 2 back
      0xFF, 0xF9,        // far copy: distance 8192 - 8191 = 1, count (0xF9 & 7) + 2 = 3
      0xFF, 0xF8, 0x01,  // count bits 0 and c = 1: nothing happens
      0xF9, 0xF8, 0x03,  // long copy: distance 8192 - 8185 = 7, count 3 + 1 = 4
      0x33, 0x44,        // two literals
      0x00, 0x00,        // the next descriptor
      0x00, 0x00, 0x00}; // end mark: count bits 0, c = 0
  std::vector<std::uint8_t> out(18, 0);
  const StreamDecodeResult r =
      decodeImageStream(stream.data(), stream.size(), 0, out.data(), out.size());
  ASSERT_EQ(r.failure, 0);
  const std::vector<std::uint8_t> expected = {0x11, 0x22, 0x11, 0x22, 0x11, 0x22, 0x11, 0x11, 0x11,
                                              0x11, 0x22, 0x11, 0x22, 0x11, 0x33, 0x44, 0, 0};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(r.produced, 16u);
  EXPECT_EQ(r.end, stream.size());
  // Without the refilled descriptor the stream runs out of input.
  const StreamDecodeResult cut =
      decodeImageStream(stream.data(), stream.size() - 5, 0, out.data(), out.size());
  EXPECT_EQ(cut.failure, kpa::TRUNCATED);
}

TEST(GraphicsArchive, MagicIsCheckedBeforeChecksum) {
  std::vector<std::uint8_t> good = oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}).sealed();
  ASSERT_EQ(loadFailure(good), 1000);
  // The magic is outside the checksummed range: the stored checksum is still right.
  std::vector<std::uint8_t> wrongMagic = good;
  wrongMagic[1] = 'Q';
  EXPECT_EQ(loadFailure(wrongMagic), kpa::BAD_MAGIC);
  // With both wrong, the magic still decides.
  wrongMagic[20] ^= 0x40;
  EXPECT_EQ(loadFailure(wrongMagic), kpa::BAD_MAGIC);
  EXPECT_EQ(loadFailure({}), kpa::BAD_MAGIC);
  EXPECT_EQ(loadFailure({'K', 'P', 'A'}), kpa::BAD_MAGIC);
}

TEST(GraphicsArchive, HeaderFailuresTable) {
  const std::vector<std::uint8_t> good = oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}).sealed();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    int code;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[30] ^= 0x01;
  std::vector<std::uint8_t> badSum = good;
  badSum[4] ^= 0x80;
  std::vector<std::uint8_t> shortHeader = PlainArchive::header(1, false).sealed();
  shortHeader.resize(12);
  tools::sealArchive(shortHeader);  // re-seals the scrambled bytes: content is garbage but summed
  const std::vector<Case> cases = {
      {"byte flipped after the header", flipped, kpa::BAD_CHECKSUM},
      {"stored checksum altered", badSum, kpa::BAD_CHECKSUM},
      {"version 2.0", PlainArchive::header(1, false, 0x00020000).u32(0).u32(0).sealed(),
       kpa::BAD_VERSION},
      {"header cut inside the version", shortHeader, kpa::TRUNCATED},
      {"magic only", {'K', 'P', 'A', 0}, kpa::TRUNCATED},
      {"no sequence count", PlainArchive::header(1, false).sealed(), kpa::TRUNCATED},
      {"sequence count beyond the file", PlainArchive::header(1, false).u32(0xFFFFFFFF).sealed(),
       kpa::COUNT_TOO_LARGE},
      {"sequence values beyond the file",
       PlainArchive::header(1, false).u32(1).u32(3).u16(1).u16(2).sealed(), kpa::COUNT_TOO_LARGE},
      {"frame count beyond the file", PlainArchive::header(1, false).u32(0).u32(2).u8(0).sealed(),
       kpa::COUNT_TOO_LARGE},
      {"frame record cut in the origin",
       PlainArchive::header(1, false).u32(0).u32(2).u8(0).f32(1).f32(2).u32(2).f32(0).f32(0).u8(0)
           .f32(5).f32(6).u8(0).u8(0).f32(1).sealed(),
       kpa::TRUNCATED},
      // Each frame costs about 130 bytes in memory: a count that only the single bytes after it
      // could hold is refused before the frames are allocated, since a frame record has 13.
      {"frame count above the smallest records", frameCountClaim(false, 400, 400),
       kpa::COUNT_TOO_LARGE},
      {"frame count beyond a single-position archive",
       frameCountClaim(true, 400, 17 + 398), kpa::COUNT_TOO_LARGE},
      {"frame count above the limit", frameCountClaim(true, 65537, 17 + 65536),
       kpa::COUNT_TOO_LARGE},
      {"sequences leaving no room for the frame count",
       PlainArchive::header(1, false).u32(2).u32(0).u32(0).sealed(), kpa::COUNT_TOO_LARGE},
      {"collision count beyond the file",
       PlainArchive::header(1, false).u32(0).u32(1).u8(0).f32(1).f32(2).u32(2).f32(0).f32(0).u8(0)
           .sealed(),
       kpa::COUNT_TOO_LARGE},
      {"image side above the limit",
       PlainArchive::header(1, false).u32(0).u32(1).u8(1).f32(0).f32(0).u32(0).f32(0).f32(0)
           .u32(9000).u32(1).raw({0x02, 0x00, 0x00, 0xF0, 0x00}).u32(0).sealed(),
       kpa::IMAGE_TOO_LARGE},
      {"stream without end mark", oneImageArchive({0xFF, 0xFF, 0x55, 0x66}, 2, 1).sealed(), kpa::TRUNCATED},
      {"stream writes past the image",
       oneImageArchive({0x1F, 0x00, 1, 2, 3, 4, 5}).sealed(), kpa::STREAM_OVERRUN},
      {"near copy before the image start",
       oneImageArchive({0x00, 0x00, 0xFF}).sealed(), kpa::STREAM_BAD_REFERENCE},
      {"far copy before the image start",
       oneImageArchive({0x05, 0x00, 0xAA, 0xFE, 0xF9}).sealed(), kpa::STREAM_BAD_REFERENCE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadFailure(c.file), c.code);
  }
}

// The checksum register bit by bit, straight from its definition: reflected polynomial 0xEDB88320,
// no final inversion. Independent of the table-driven routine that reader and writer share.
std::uint32_t bitwiseRegister(std::uint32_t reg, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t b : bytes) {
    reg ^= b;
    for (int k = 0; k < 8; ++k) reg = (reg & 1) != 0 ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
  }
  return reg;
}

TEST(GraphicsArchive, ChecksumKnownAnswers) {
  // "123456789": the standard CRC-32 check value 0xCBF43926, here without the final inversion.
  const std::vector<std::uint8_t> check = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(kpa::crcUpdate(0xFFFFFFFFu, check.data(), check.size()), 0x340BC6D9u);
  EXPECT_EQ(bitwiseRegister(0xFFFFFFFFu, check), 0x340BC6D9u);
  EXPECT_EQ(kpa::crcUpdate(0xFFFFFFFFu, nullptr, 0), 0xFFFFFFFFu);
  // Every length from 0 to 80 (the 32-byte blocks, the eight-byte steps and the byte tail), from
  // odd start values.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 80; ++i) {
    for (std::uint32_t start : {0xFFFFFFFFu, 0x12345678u}) {
      SCOPED_TRACE(testing::Message() << bytes.size() << " bytes from " << start);
      EXPECT_EQ(kpa::crcUpdate(start, bytes.data(), bytes.size()), bitwiseRegister(start, bytes));
    }
    bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  }
  // A sealed archive stores the register over its de-scrambled bytes from offset 8 on.
  std::vector<std::uint8_t> file = oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}).sealed();
  kpa::applyKey(file.data(), 4, file.size());
  const std::uint32_t stored = std::uint32_t(file[4]) | std::uint32_t(file[5]) << 8 |
                               std::uint32_t(file[6]) << 16 | std::uint32_t(file[7]) << 24;
  EXPECT_EQ(stored, bitwiseRegister(0xFFFFFFFFu, std::vector<std::uint8_t>(file.begin() + 8,
                                                                           file.end())));
}

TEST(GraphicsArchive, KeyIsAppliedByFileOffset) {
  // Against the rule itself, byte by byte: every start offset over two key periods and every
  // length up to a few blocks, so that each key position starts a block and a tail.
  std::vector<std::uint8_t> original(260);
  for (std::size_t i = 0; i < original.size(); ++i) {
    original[i] = static_cast<std::uint8_t>(i * 151 + 7);
  }
  for (std::size_t from = 0; from < 104; ++from) {
    for (std::size_t to = from; to <= std::min(from + 140, original.size()); ++to) {
      std::vector<std::uint8_t> expected = original;
      for (std::size_t p = std::max<std::size_t>(from, 4); p < to; ++p) {
        expected[p] ^= kpa::ARCHIVE_KEY[p % 51];
      }
      std::vector<std::uint8_t> keyed = original;
      kpa::applyKey(keyed.data(), from, to);
      if (keyed != expected) {
        ADD_FAILURE() << "bytes " << from << " to " << to;
        return;
      }
      kpa::applyKey(keyed.data(), from, to);
      if (keyed != original) {
        ADD_FAILURE() << "twice is not the identity for bytes " << from << " to " << to;
        return;
      }
    }
  }
}

TEST(GraphicsArchive, FrameCountsAtTheirBoundsLoad) {
  // Exactly the smallest records the claimed frames need, and the frame limit itself.
  EXPECT_EQ(loadFailure(frameCountClaim(false, 400, 400 * 13)), 1000);
  EXPECT_EQ(loadFailure(frameCountClaim(true, 400, 17 + 399)), 1000);
  EXPECT_EQ(loadFailure(frameCountClaim(true, 65536, 17 + 65535)), 1000);
}

TEST(GraphicsArchive, TotalPixelBytesAreLimited) {
  PlainArchive a = PlainArchive::header(1, false).u32(0).u32(2);
  for (int i = 0; i < 2; ++i) {
    a.u8(1).f32(0).f32(0).u32(0).f32(0).f32(0).u32(64).u32(64);
    a.raw({0x02, 0x00, 0x00, 0xF0, 0x00}).u32(0);
  }
  const std::vector<std::uint8_t> file = a.sealed();
  ArchiveLimits limits;
  limits.maxTotalPixelBytes = 64 * 64 * 4 * 2;
  EXPECT_EQ(loadFailure(file, limits), 1000);
  limits.maxTotalPixelBytes -= 1;
  EXPECT_EQ(loadFailure(file, limits), kpa::IMAGE_TOO_LARGE);
}

TEST(GraphicsArchive, EveryTruncationOfAValidArchiveIsRejected) {
  tools::WriterArchive w;
  w.identifier = 99;
  w.sequences = {{1, 2, -3}, {}};
  tools::WriterFrame f;
  f.hasImage = true;
  f.width = 5;
  f.height = 3;
  for (int i = 0; i < 60; ++i) f.pixels.push_back(static_cast<std::uint8_t>(i * 37 % 11 + 1));
  f.points = {{1, 2, 3}, {4, 5, 6}};
  w.frames = {f, f};
  std::vector<std::uint8_t> plain = tools::writeArchive(w);
  kpa::applyKey(plain.data(), 4, plain.size());
  ASSERT_EQ(loadFailure(tools::writeArchive(w)), 1000);
  for (std::size_t n = 8; n < plain.size(); ++n) {
    std::vector<std::uint8_t> prefix(plain.begin(), plain.begin() + n);
    tools::sealArchive(prefix);
    const int code = loadFailure(prefix);
    SCOPED_TRACE(n);
    EXPECT_TRUE(code == kpa::TRUNCATED || code == kpa::COUNT_TOO_LARGE) << code;
  }
}

TEST(GraphicsArchive, FileErrors) {
  try {
    GraphicsArchive missing("no/such/dir/missing.kpa");
    FAIL() << "loaded a missing file";
  } catch (const ArchiveLoadError& e) {
    EXPECT_EQ(e.code, kpa::OPEN_FAILED);
  }
  try {
    GraphicsArchive directory(std::filesystem::temp_directory_path().string());
    FAIL() << "loaded a directory";
  } catch (const ArchiveLoadError& e) {
    EXPECT_EQ(e.code, kpa::OPEN_FAILED);
  }
  const auto path = std::filesystem::temp_directory_path() / "veskorun_archive_test.kpa";
  const std::vector<std::uint8_t> file = oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}).sealed();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  const GraphicsArchive a(path.string());
  EXPECT_EQ(a.archiveIdentifier(), 7u);
  EXPECT_EQ(a.identifier, 7);
  EXPECT_EQ(a.type, RESOURCE_GRAPHICS_ARCHIVE);
  EXPECT_EQ(a.frameCount(), 1u);
  std::filesystem::remove(path);
}

// A file of the given length whose content is never read: a sparse file costs no disk.
std::filesystem::path sparseFile(const char* name, std::uintmax_t length) {
  const auto path = std::filesystem::temp_directory_path() / name;
  { std::FILE* out = std::fopen(path.c_str(), "wb"); std::fclose(out); }
  std::filesystem::resize_file(path, length);
  return path;
}

// An archive larger than any real one is refused from its length, before a buffer of that size
// exists; the failure names the file and the length.
TEST(GraphicsArchive, FilesAboveTheSizeLimitAreRefusedBeforeReading) {
  struct Case {
    std::uintmax_t length;
    std::uint64_t limit;
    int code;
  };
  const Case cases[] = {
      {MAX_ARCHIVE_FILE_BYTES + 1, MAX_ARCHIVE_FILE_BYTES, kpa::FILE_TOO_LARGE},
      {std::uintmax_t{10} << 30, MAX_ARCHIVE_FILE_BYTES, kpa::FILE_TOO_LARGE},  // 10 GiB
      {101, 100, kpa::FILE_TOO_LARGE},
      {100, 100, 0},  // at the limit it is read (100 zero bytes)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const auto path = sparseFile("veskorun_large.kpa", c.length);
    try {
      const std::vector<std::uint8_t> bytes = readArchiveFile(path.string(), c.limit);
      EXPECT_EQ(c.code, 0);
      EXPECT_EQ(bytes.size(), c.length);
    } catch (const ArchiveLoadError& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(e.path, path.string());
      EXPECT_EQ(describeLoadError(e), path.string() + ": larger than any graphics archive (" +
                                          std::to_string(c.length) + " bytes; the limit is " +
                                          std::to_string(c.limit) + ")");
    }
    std::filesystem::remove(path);
  }
  EXPECT_LT(MAX_ARCHIVE_FILE_BYTES, std::uint64_t{1} << 30);
}

// A failure while parsing names the file it came from, with the reason in words.
TEST(GraphicsArchive, FailuresNameTheFileAndTheReason) {
  const auto path = std::filesystem::temp_directory_path() / "veskorun_bad_sum.kpa";
  std::vector<std::uint8_t> file = oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}).sealed();
  file[4] ^= 0x01;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  try {
    GraphicsArchive a(path.string());
    FAIL() << "loaded an archive with a wrong checksum";
  } catch (const ArchiveLoadError& e) {
    EXPECT_EQ(describeLoadError(e), path.string() + ": checksum mismatch");
  }
  std::filesystem::remove(path);
  try {
    GraphicsArchive a(path.string());
    FAIL() << "loaded a missing file";
  } catch (const ArchiveLoadError& e) {
    EXPECT_EQ(describeLoadError(e), path.string() + ": cannot be opened (no such file)");
  }
}

// Collision points the terrain code cannot compute with make the archive malformed: a character
// on a NaN segment would leave the screen. Up to 65536 artwork pixels either way is accepted.
TEST(GraphicsArchive, CollisionPointsMustBeFiniteAndInRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    float y;
    int code;
  };
  const Case cases[] = {
      {nan, 0, kpa::BAD_POINT},        {0, nan, kpa::BAD_POINT},
      {inf, 0, kpa::BAD_POINT},        {0, -inf, kpa::BAD_POINT},
      {65536.0f, -65536.0f, 1000},     {65540.0f, 0, kpa::BAD_POINT},
      {0, -65540.0f, kpa::BAD_POINT},  {3.0e38f, 0, kpa::BAD_POINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // Two frames, a chain of two points in the second, the point under test last.
    PlainArchive p = PlainArchive::header(5, false).u32(0).u32(2);
    p.u8(0).f32(0).f32(0).u32(0);
    p.u8(0).f32(0).f32(0).u32(2);
    p.f32(0).f32(0).u8(CollisionFlags::FLOOR);
    p.f32(c.x).f32(c.y).u8(CollisionFlags::FLOOR);
    EXPECT_EQ(loadFailure(p.sealed()), c.code);
  }
}

// Frames 0..2 with origins (10, 11), (20, 21), (30, 31) and one collision point each at the origin.
ArchiveContents threeFrames(bool singlePosition) {
  PlainArchive a = PlainArchive::header(5, singlePosition).u32(0).u32(3);
  for (int i = 0; i < 3; ++i) {
    const float o = 10.0f * (i + 1);
    a.u8(0);
    if (singlePosition && i == 0) a.u32(0);
    if (!singlePosition || i == 0) a.f32(o).f32(o + 1).u32(1).f32(o).f32(o + 1).u8(2);
  }
  return parseArchive(a.sealed());
}

TEST(GraphicsArchive, SinglePositionArchiveUsesFrameZeroForEveryKey) {
  const GraphicsArchive a(threeFrames(true));
  for (std::int16_t key : {0, 1, 2, 7, -1}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(a.frameOrigin(key).x, Real(10.0f));
    EXPECT_EQ(a.frameOrigin(key).y, Real(11.0f));
    const CollisionList list = a.collisionList(key);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.segments[0].start.x, Real(10.0f));
    EXPECT_EQ(a.layerSegments(key).data(), list.segments);
  }
  EXPECT_TRUE(a.frame(1).collisionPoints.empty());
  EXPECT_FALSE(a.frame(1).additive);
}

TEST(GraphicsArchive, KeysOutsideTheFramesFallBackToFrameZero) {
  const GraphicsArchive a(threeFrames(false));
  struct Case {
    std::int16_t key;
    float originX;
  };
  for (const Case c : {Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 10}, Case{5, 10},
                       Case{-1, 10}, Case{-32768, 10}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(a.frameOrigin(c.key).x, Real(c.originX));
    ASSERT_EQ(a.collisionList(c.key).count, 1u);
    EXPECT_EQ(a.collisionList(c.key).segments[0].start.x, Real(c.originX));
  }
  const GraphicsArchive empty(parseArchive(PlainArchive::header(5, false).u32(0).u32(0).sealed()));
  EXPECT_EQ(empty.frameOrigin(0).x, Real(0.0f));
  EXPECT_EQ(empty.collisionList(0).count, 0u);
  EXPECT_EQ(empty.collisionList(0).segments, nullptr);
  EXPECT_EQ(empty.frameFor(0), -1);
}

TEST(GraphicsArchive, CollisionPointsBecomeSegmentsWhenLoaded) {
  // Frame 0: (0, 0) -> (10, -10) -> (10, 10) with a chain end on the second point, then (0, 0).
  // Frame 1: stored with no points.
  PlainArchive p = PlainArchive::header(5, false).u32(0).u32(2);
  p.u8(0).f32(0).f32(0).u32(4);
  p.f32(0).f32(0).u8(CollisionFlags::FLOOR);
  p.f32(10).f32(-10).u8(CollisionFlags::FLOOR | CollisionFlags::CHAIN_END);
  p.f32(10).f32(10).u8(CollisionFlags::CEILING);
  p.f32(0).f32(10).u8(0x42);
  p.u8(0).f32(0).f32(0).u32(0);
  const GraphicsArchive a(parseArchive(p.sealed()));
  const CollisionList list = a.collisionList(0);
  ASSERT_EQ(list.count, 4u);
  EXPECT_EQ(list.segments[0].angle, Angle(0xE0000000u));
  EXPECT_EQ(list.segments[0].slope, Real(-1.0f));
  EXPECT_EQ(list.segments[0].delta.x, Real(10.0f));
  EXPECT_EQ(list.segments[1].delta.x, Real(0.0f));  // chain end: nothing starts here
  EXPECT_EQ(list.segments[2].angle, Angle(0x80000000u));
  EXPECT_EQ(list.segments[3].flags, 0x42);
  EXPECT_EQ(list.segments[3].delta.y, Real(0.0f));  // the last point's empty segment
  EXPECT_EQ(a.collisionList(1).count, 0u);
  EXPECT_EQ(a.collisionList(1).segments, nullptr);
}

TEST(GraphicsArchive, SequencesByIndex) {
  const ArchiveContents c = parseArchive(
      PlainArchive::header(5, false).u32(2).u32(0).u32(3).u16(1).u16(0xFFFF).u16(300).u32(0)
          .sealed());
  const GraphicsArchive a(c);
  ASSERT_NE(a.sequence(0), nullptr);
  EXPECT_EQ(a.sequence(0)->count, 0u);
  EXPECT_EQ(a.sequence(0)->values, nullptr);
  ASSERT_NE(a.sequence(1), nullptr);
  ASSERT_EQ(a.sequence(1)->count, 3u);
  EXPECT_EQ(std::vector<std::int16_t>(a.sequence(1)->values, a.sequence(1)->values + 3),
            (std::vector<std::int16_t>{1, -1, 300}));
  EXPECT_EQ(a.sequence(2), nullptr);
  EXPECT_EQ(a.sequence(0xFFFFFFFF), nullptr);
}

TEST(GraphicsArchive, TextureSizes) {
  struct Case {
    std::uint32_t w, h;
    bool pow2;
    std::uint32_t tw, th;
  };
  for (const Case c : {Case{300, 100, true, 512, 512}, Case{300, 100, false, 300, 100},
                       Case{1, 1, true, 256, 256}, Case{256, 256, true, 256, 256},
                       Case{257, 3, true, 512, 512}, Case{100, 4096, true, 4096, 4096},
                       Case{5000, 10, true, 5000, 5000}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const TextureSize t = textureSizeFor(c.w, c.h, c.pow2);
    EXPECT_EQ(t.width, c.tw);
    EXPECT_EQ(t.height, c.th);
  }
  GraphicsArchive a(parseArchive(oneImageArchive({0x02, 0x00, 0x00, 0xF0, 0x00}, 300, 100).sealed()));
  a.sizeTextures(true);
  EXPECT_EQ(a.frame(0).textureWidth, 512u);
  EXPECT_EQ(a.frame(0).textureScale.x, 0.5859375f);
  EXPECT_EQ(a.frame(0).textureScale.y, 0.1953125f);
  a.sizeTextures(false);
  EXPECT_EQ(a.frame(0).textureScale.x, 1.0f);
}

}  // namespace
}  // namespace vk
