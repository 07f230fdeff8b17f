// The archives the content pipeline builds load without error and have the shape the scenes
// expect (identifiers, frame sizes, anchors).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets/archive_parser.h"

namespace vk {
namespace {

TEST(ContentArchives, GeneratedArchivesLoadWithTheirShape) {
  struct Case {
    const char* file;
    std::uint32_t identifier;
    std::size_t frames;
    std::uint32_t width, height;  // of every imaged frame; 0 = any
    float imageX, imageY;
  };
  const Case cases[] = {
      {"vkx_font.kpa", 0xC58A615, 4, 0, 0, 0, 0},
      {"vkx_license.kpa", 3427918, 2, 1280, 960, -640, -480},
      {"vkx_backgrounds.kpa", 55541955, 1, 1280, 960, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(VESKORUN_BUILD_DIR) + "/data/kpa/" + c.file;
    ArchiveContents a;
    ASSERT_NO_THROW(a = parseArchive(readArchiveFile(path)));
    EXPECT_EQ(a.identifier, c.identifier);
    ASSERT_EQ(a.frames.size(), c.frames);
    for (const ArchiveFrame& f : a.frames) {
      ASSERT_TRUE(f.hasImage);
      if (c.width != 0) {
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
      }
      EXPECT_EQ(f.imageOffset, Vec2(c.imageX, c.imageY));
    }
  }
}

TEST(ContentArchives, BackgroundIsOpaqueWithVerticalDetailInTheWaveBand) {
  const ArchiveContents a =
      parseArchive(readArchiveFile(std::string(VESKORUN_BUILD_DIR) + "/data/kpa/vkx_backgrounds.kpa"));
  const ArchiveFrame& f = a.frames.at(0);
  // Rows 352 .. 479 are the band that the wave shifts sideways: sharp vertical edges make the
  // shift visible, so count strong horizontal neighbour differences there.
  int edges = 0;
  for (std::uint32_t y = 0; y < f.height; ++y) {
    for (std::uint32_t x = 0; x + 1 < f.width; ++x) {
      const std::uint8_t* p = &f.pixels[(std::size_t(y) * f.width + x) * 4];
      ASSERT_EQ(p[3], 255) << x << "," << y;
      if (y >= 352 && y < 480 && std::abs(int(p[0]) - int(p[4])) + std::abs(int(p[1]) - int(p[5])) > 60) ++edges;
    }
  }
  EXPECT_GT(edges, 2000);
}

// The sun (x 900, radius 70, on the horizon at row 352) is mirrored in the water band as warm
// horizontal streaks: rows lit under the sun with unlit water between them, each row broken into
// dashes, the streaks thick near the horizon and thin towards the shore (row 480), and nothing warm
// in the water away from the sun. Warm: red over blue by more than 40, which neither the blue
// water nor its white glints reach.
TEST(ContentArchives, SunReflectionIsWarmStreaksThinningAwayFromTheHorizon) {
  const ArchiveContents a =
      parseArchive(readArchiveFile(std::string(VESKORUN_BUILD_DIR) + "/data/kpa/vkx_backgrounds.kpa"));
  const ArchiveFrame& f = a.frames.at(0);
  const auto warm = [&](int x, int y) {
    const std::uint8_t* p = &f.pixels[(std::size_t(y) * f.width + x) * 4];
    return int(p[2]) - int(p[0]) > 40;
  };
  struct Half {
    int top, bottom;      // rows [top, bottom)
    int litRows = 0;      // rows with 6 or more warm pixels under the sun
    int streaks = 0;      // runs of consecutive lit rows
    int thickest = 0;     // the longest such run
    int widest = 0;       // the widest span of warm pixels in a row
    int brokenRows = 0;   // lit rows whose warm pixels form two or more dashes
  };
  Half halves[2] = {{352, 416}, {416, 480}};
  int warmAwayFromTheSun = 0;
  for (Half& h : halves) {
    int run = 0;
    for (int y = h.top; y < h.bottom; ++y) {
      int count = 0, dashes = 0, first = -1, last = -1;
      for (int x = 820; x < 980; ++x) {
        if (!warm(x, y)) continue;
        ++count;
        if (x == 820 || !warm(x - 1, y)) ++dashes;
        if (first < 0) first = x;
        last = x;
      }
      for (int x = 0; x < int(f.width); ++x) {
        if ((x < 700 || x >= 1100) && warm(x, y)) ++warmAwayFromTheSun;
      }
      if (count >= 6) {
        ++h.litRows;
        if (run == 0) ++h.streaks;
        h.thickest = std::max(h.thickest, ++run);
        h.widest = std::max(h.widest, last - first + 1);
        if (dashes >= 2) ++h.brokenRows;
      } else {
        run = 0;
      }
    }
  }
  EXPECT_EQ(warmAwayFromTheSun, 0);
  const Half& upper = halves[0];
  const Half& lower = halves[1];
  EXPECT_GE(upper.streaks, 8);
  EXPECT_GE(lower.streaks, 4);
  EXPECT_LE(upper.thickest, 4);
  EXPECT_LE(lower.thickest, 2);
  EXPECT_GT(upper.litRows, 2 * lower.litRows);
  EXPECT_GT(upper.widest, lower.widest);
  EXPECT_GE(upper.brokenRows, 4);
  EXPECT_GE(lower.brokenRows, 1);
}

}  // namespace
}  // namespace vk
