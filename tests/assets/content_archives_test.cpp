// The archives the content pipeline builds load without error and have the shape the scenes
// expect (identifiers, frame sizes, anchors).
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vk
