// The stage compiler: descriptions to collision points and flags, its file:line failures, the
// archive it writes (read back through the engine's parser) and the lab terrain it writes.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "tools/kpa/archive_writer.h"
#include "tools/physics_lab/lab_terrain.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_description.h"
#include "tools/stages/stage_painter.h"

namespace {

using namespace vk::tools;

constexpr std::uint8_t F = SideFlags::FLOOR;
constexpr std::uint8_t C = SideFlags::CEILING;
constexpr std::uint8_t L = SideFlags::LEFT_WALL;
constexpr std::uint8_t R = SideFlags::RIGHT_WALL;
constexpr std::uint8_t E = SideFlags::CHAIN_END;

// A floor with a rising step, a wall and a ceiling in layer 0, and a slope down in layer 1.
const char* SMALL = R"(stage vkx_small 0x1234
scale 2
start 100 200
object PathSwitcher 300 400 0x88
chain layer=0 fill=below
  at 0 700
  to 100 700
  to 140 660        # 45 degrees up: floor, also a right-hand wall near the boundary
  to 140 500        # straight up: right-hand wall
  to 100 500 C      # leftwards with explicit flags
end
chain layer=1 picture=front fill=band band=10
  at 200 300
  to 260 330
end
)";

struct Expected {
  float x, y;
  std::uint8_t flags;
};

void expectPoints(const std::vector<LayerPoint>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].flags, want[i].flags);
  }
}

TEST(StageDescription, SmallDescriptionGivesPointsRelativeToTheOriginWithSideFlags) {
  const StageDescription stage = parseStageDescription(SMALL, "small.stage");
  EXPECT_EQ(stage.name, "vkx_small");
  EXPECT_EQ(stage.identifier, 0x1234u);
  ASSERT_EQ(stage.starts.size(), 1u);
  ASSERT_EQ(stage.objects.size(), 1u);
  EXPECT_EQ(stage.objects[0].kind, "PathSwitcher");
  EXPECT_EQ(stage.objects[0].param, 0x88u);
  expectPoints(layerPoints(stage, 0), {{-640, 220, F},
                                       {-540, 220, F | R},
                                       {-500, 180, R},
                                       {-500, 20, C},
                                       {-540, 20, E}});
  // About 26.6 degrees below "right": more than 15 degrees from the wall boundary, floor only.
  expectPoints(layerPoints(stage, 1), {{-440, -180, F}, {-380, -150, E}});
}

TEST(StageDescription, DefaultFlagsFollowTheRunningDirection) {
  const struct {
    int dx, dy;
    std::uint8_t want;
  } cases[] = {{10, 0, F},     {10, 10, F | L}, {0, 10, L},  {-10, 10, C | L}, {-10, 0, C},
               {-10, -10, C | R}, {0, -10, R}, {10, -10, F | R}, {10, 2, F},   {10, -4, F},
               {10, -7, F | R}, {-3, -10, R}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(defaultSideFlags(c.dx, c.dy), c.want);
  }
}

TEST(StageDescription, ArcsAreFlattenedIntoWholePixelsWithVerticesOnTheSideBoundaries) {
  // A full loop of radius 160 run on the inside from its bottom: 40 segments (a multiple of 8
  // to the turn), closing where it began.
  const StageDescription stage = parseStageDescription(
      "stage s 1\nstart 0 0\nchain layer=0 fill=band\n at 800 768\n arc 800 608 -360\nend\n",
      "loop.stage");
  const auto& points = stage.chains.at(0).points;
  ASSERT_EQ(points.size(), 41u);
  EXPECT_EQ(points.back().x, 800);
  EXPECT_EQ(points.back().y, 768);
  // Bottom, right, top, left: the quarter points are vertices (every tenth point).
  const int quarter[4][2] = {{800, 768}, {960, 608}, {800, 448}, {640, 608}};
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(points[q * 10].x, quarter[q][0]);
    EXPECT_EQ(points[q * 10].y, quarter[q][1]);
  }
  // Going up the right side the segments are right-hand walls, along the top ceilings.
  EXPECT_NE(points[14].flags & R, 0);
  EXPECT_NE(points[24].flags & C, 0);
  EXPECT_NE(points[34].flags & L, 0);
}

TEST(StageDescription, MalformedDescriptionsFailWithFileAndLine) {
  const std::string head = "stage s 1\nstart 0 0\n";  // lines 1 and 2
  const struct {
    std::string body;
    const char* where;
    const char* what;
  } cases[] = {
      {"wobble 3\n", "bad.stage:3:", "unknown command"},
      {"chain\n at 0 0\n to 10 0\n to 10 0\nend\n", "bad.stage:6:", "zero-length"},
      {"chain\n at 0 0\nend\n", "bad.stage:3:", "at least two points"},
      {"chain\n at 100 0\n to 0 0 F\nend\n", "bad.stage:5:", "contradict"},
      {"chain\n at 0 0\n to 0 100 R\nend\n", "bad.stage:5:", "contradict"},
      {"chain\n at 0 0\n to 10 0\n", "bad.stage:3:", "without 'end'"},
      {"chain\n to 10 0\nend\n", "bad.stage:4:", "'at X Y' first"},
      {"chain\n at 0 x\nend\n", "bad.stage:4:", "bad number"},
      {"chain fill=inside\n at 0 0\n to 10 0\n to 10 10\nend\n", "bad.stage:7:", "closed"},
      {"chain layer=2\n", "bad.stage:3:", "layer must be"},
      {"object Bridge 1 2 -5\n", "bad.stage:3:", "32-bit"},
      {"chain\n at 0 0\n arc 0 3 90\nend\n", "bad.stage:5:", "radius"},
      {"chain\n at 0 0\n to 10 0 Q\nend\n", "bad.stage:5:", "bad flags"},
      {"start 1 2 3\n", "bad.stage:3:", "unexpected"},
      {"object Sprung 1 2 0\n", "bad.stage:3:", "unknown object class 'Sprung'"},
      {"object bridge 1 2 8\n", "bad.stage:3:", "unknown object class 'bridge'"},
      {"object Bridge 1 2 1\n", "bad.stage:3:", "at least 2 logs"},
      {"object ChainPlatform 1 2 0x80000001\n", "bad.stage:3:", "at least 2 links"},
      {"music 6\n", "bad.stage:3:", "0..5"},
      {"music 1 -1\n", "bad.stage:3:", "demo music track"},
      {"game golf\n", "bad.stage:3:", "unknown game"},
      {"archive vkx_sloop\n", "bad.stage:3:", "unknown object archive 'vkx_sloop'"},
      {"archive\n", "bad.stage:3:", "archive name expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      parseStageDescription(head + c.body, "bad.stage");
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
  EXPECT_THROW(parseStageDescription("start 0 0\n", "x.stage"), std::runtime_error);  // no stage
  EXPECT_THROW(parseStageDescription("stage s 1\n", "x.stage"), std::runtime_error);  // no start
}

// The objects' parameters that their constructors take at the edges of what they refuse: an end
// post of a bridge ignores the log count; two logs or links is the least.
TEST(StageDescription, ObjectParametersAtTheEdgesAndMusicDefaults) {
  const std::string head = "stage s 1\nstart 0 0\n";
  const StageDescription d = parseStageDescription(
      head + "object Bridge 1 2 0x80000000\nobject Bridge 1 2 2\nobject ChainPlatform 1 2 2\n",
      "ok.stage");
  EXPECT_EQ(d.objects.size(), 3u);
  EXPECT_EQ(d.music, 1);
  EXPECT_EQ(d.demoMusic, 1);
  EXPECT_EQ(d.game, "");
  const StageDescription m = parseStageDescription(head + "music 2\ngame lap\n", "ok.stage");
  EXPECT_EQ(m.music, 2);
  EXPECT_EQ(m.demoMusic, 2);
  EXPECT_EQ(m.game, "lap");
  EXPECT_EQ(parseStageDescription(head + "music 1 5\n", "ok.stage").demoMusic, 5);
}

// The sprite archives a stage loads: each once, in the one load order (platforms, solids, bridges,
// springs, chains, decorations), whether an object needs it or an `archive` line names it.
TEST(StageDescription, ObjectArchivesComeOnceInLoadOrder) {
  const std::string head = "stage s 1\nstart 0 0\n";
  const struct {
    const char* body;
    std::vector<std::string> archives;
  } cases[] = {
      {"", {}},
      {"object PathSwitcher 1 2 0\nobject RollTrigger 1 2 0\n", {}},
      {"object Decoration 1 2 0\nobject Bridge 1 2 8\nobject Bridge 3 4 8\n",
       {"data/kpa/vkx_bridges.kpa", "data/kpa/vkx_pindrake.kpa"}},
      {"object ChainPlatform 1 2 6\narchive vkx_platforms\n",
       {"data/kpa/vkx_platforms.kpa", "data/kpa/vkx_chains.kpa"}},
      {"archive vkx_springs\nobject Spring 1 2 1\narchive vkx_solids\n",
       {"data/kpa/vkx_solids.kpa", "data/kpa/vkx_springs.kpa"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const std::vector<const char*> got =
        stageObjectArchives(parseStageDescription(head + c.body, "ok.stage"));
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.archives);
  }
}

TEST(StageDescription, PaletteRejectsMalformedLinesWithTheirLine) {
  EXPECT_EQ(Palette::parse("color a 0xFF0000\n", "p").operator[]("a").r, 1.0);
  const char* bad[] = {"color a 0xFF00\n", "colour a 0xFF0000\n", "color a 0xFF0000\ncolor a 0x000000\n",
                       "color a 0xGG0000\n"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Palette::parse(text, "p"), std::runtime_error);
  }
  EXPECT_THROW(Palette::parse("", "p")["missing"], std::runtime_error);
}

// The archive as the engine reads it: the identifier, two frames drawn at the stage origin, the
// collision points as described.
TEST(StageArchive, EngineReadsTheCompiledStage) {
  const StageDescription stage = parseStageDescription(SMALL, "small.stage");
  const Palette palette = Palette::load(std::string(VESKORUN_SOURCE_DIR) + "/content/palette.txt");
  StagePictures pictures;
  paintStage(stage, palette, pictures);
  const std::vector<std::uint8_t> bytes = writeArchive(stageArchive(stage, pictures));
  const vk::ArchiveContents contents = vk::parseArchive(std::span<const std::uint8_t>(bytes));
  EXPECT_EQ(contents.identifier, 0x1234u);
  ASSERT_EQ(contents.frames.size(), 2u);
  for (int layer = 0; layer < 2; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    const vk::ArchiveFrame& frame = contents.frames[layer];
    EXPECT_TRUE(frame.hasImage);
    EXPECT_EQ(frame.origin.x.value(), 640.0f);
    // Cropped to what is drawn, and never beyond the screen.
    EXPECT_GE(frame.imageOffset.x, -640.0f);
    EXPECT_GE(frame.imageOffset.y, -480.0f);
    EXPECT_LE(frame.imageOffset.x + frame.width, 640.0f);
    EXPECT_LE(frame.imageOffset.y + frame.height, 480.0f);
    EXPECT_LT(frame.width * frame.height, 1280u * 960u);
    const auto points = layerPoints(stage, layer);
    ASSERT_EQ(frame.collisionPoints.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(frame.collisionPoints[i].x, points[i].x);
      EXPECT_EQ(frame.collisionPoints[i].flags, points[i].flags);
    }
  }
  // Layer 0's first pixel column is drawn (the floor starts at the screen's left edge).
  EXPECT_EQ(contents.frames[0].imageOffset.x, -640.0f);
}

TEST(StageArchive, OutputIsByteReproducible) {
  const StageDescription stage = parseStageDescription(SMALL, "small.stage");
  const Palette palette = Palette::load(std::string(VESKORUN_SOURCE_DIR) + "/content/palette.txt");
  std::vector<std::uint8_t> first;
  for (int run = 0; run < 2; ++run) {
    StagePictures pictures;
    paintStage(stage, palette, pictures);
    const std::vector<std::uint8_t> bytes = writeArchive(stageArchive(stage, pictures));
    if (run == 0) first = bytes;
    else EXPECT_EQ(bytes, first);
  }
}

// The edge line takes the shared `lip` colour unless the chain's material names its own. Two boxes
// on black fills and trims, one in each kind of material: the row just inside the top edge is
// covered three quarters by the 1.5-pixel line at alpha 0.8, so it shows 0.6 of the edge colour
// (153 of 255 where the colour is full).
TEST(StageArchive, MaterialWithItsOwnLipDrawsItsEdgeInThatColour) {
  const Palette palette = Palette::parse(
      "color lip 0xFFFFFF\n"
      "color plain_fill 0x000000\ncolor plain_deep 0x000000\ncolor plain_floor 0x000000\ncolor plain_side 0x000000\n"
      "color red_fill 0x000000\ncolor red_deep 0x000000\ncolor red_floor 0x000000\ncolor red_side 0x000000\n"
      "color red_lip 0xFF0000\n",
      "p");
  const StageDescription stage = parseStageDescription(R"(stage vkx_lips 0x1
scale 1
start 50 50
chain layer=none fill=inside material=plain
  at 100 100
  to 200 100
  to 200 200
  to 100 200
  close
end
chain layer=none fill=inside material=red
  at 300 100
  to 400 100
  to 400 200
  to 300 200
  close
end
)",
                                                       "lips.stage");
  StagePictures pictures;
  paintStage(stage, palette, pictures);
  cairo_surface_flush(pictures.back);
  const unsigned char* data = cairo_image_surface_get_data(pictures.back);
  const int stride = cairo_image_surface_get_stride(pictures.back);
  const auto pixel = [&](int x, int y) { return data + y * stride + x * 4; };  // B, G, R, A
  for (int x : {150, 350}) {
    SCOPED_TRACE("x " + std::to_string(x));
    const bool red = x > 300;
    const unsigned char* edge = pixel(x, 100);
    EXPECT_EQ(edge[3], 255);
    EXPECT_NEAR(edge[2], 153, 3);
    EXPECT_NEAR(edge[1], red ? 0 : 153, 3);
    EXPECT_NEAR(edge[0], red ? 0 : 153, 3);
    // Below the line only the black trim and fill.
    EXPECT_EQ(pixel(x, 103)[2], 0);
  }
}

// Two chains that meet fill their solid as one chain would: the same colours on both sides of the
// meeting point, deep inside the solid, where a gradient of its own per chain showed a seam.
TEST(StagePainter, ChainsThatMeetShowNoSeam) {
  const Palette palette = Palette::load(std::string(VESKORUN_SOURCE_DIR) + "/content/palette.txt");
  const std::string head = "stage s 1\nscale 2\nstart 0 0\n";
  const StageDescription two = parseStageDescription(
      head + "chain\n at 0 500\n to 640 500\nend\nchain\n at 640 500\n to 1280 300\nend\n", "two");
  const StageDescription one = parseStageDescription(
      head + "chain\n at 0 500\n to 640 500\n to 1280 300\nend\n", "one");
  StagePictures twoPictures;
  StagePictures onePictures;
  paintStage(two, palette, twoPictures);
  paintStage(one, palette, onePictures);
  const auto pixel = [](cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* p =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
  };
  for (const int x : {100, 320, 630, 660, 960}) {
    for (const int y : {560, 700, 900}) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_EQ(pixel(twoPictures.back, x, y), pixel(onePictures.back, x, y));
    }
  }
}

TEST(StageArchive, LabTerrainHoldsTheSamePointsAndTheSwitchers) {
  const StageDescription stage = parseStageDescription(SMALL, "small.stage");
  const vk::lab::TerrainFile terrain = vk::lab::parseTerrain(labTerrainText(stage));
  EXPECT_EQ(terrain.origin.x.value(), 640.0f);
  EXPECT_EQ(terrain.origin.y.value(), 480.0f);
  ASSERT_EQ(terrain.layers.size(), 2u);
  for (int layer = 0; layer < 2; ++layer) {
    const auto points = layerPoints(stage, layer);
    ASSERT_EQ(terrain.layers[layer].size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(terrain.layers[layer][i].x, points[i].x);
      EXPECT_EQ(terrain.layers[layer][i].y, points[i].y);
      EXPECT_EQ(terrain.layers[layer][i].flags, points[i].flags);
    }
  }
  ASSERT_EQ(terrain.objects.size(), 1u);
  EXPECT_EQ(terrain.objects[0].kind, vk::lab::ObjectKind::Switch);
  EXPECT_EQ(terrain.objects[0].param, 0x88u);
  ASSERT_TRUE(terrain.start.has_value());
  EXPECT_EQ(terrain.start->x.value(), 100.0f);
}

}  // namespace
