// The seven stages: each is compiled from its description into a physics-lab terrain and run by
// the lab of its build's scale with a short input script, proving what the stage is for (the
// tube and the loop, the nested loops, the lap round the track, reachable bridge ends, starts on
// ground). The built archives are checked too: identifiers, flags that agree with the engine's
// own segment angles, bridge spans between their grounds and posts and springs on the ground.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "collision/terrain_response.h"
#include "tools/stages/stage_description.h"

namespace {

using vk::tools::StageDescription;

struct Row {
  int tick = 0;
  float x = 0, y = 0, vx = 0, vy = 0, gs = 0;
  char mode = 'A';
  unsigned status = 0;
  int layer = 0;
  int clayer = 0;
  bool rolling() const { return (status & 0x04) != 0; }
  bool grounded() const { return mode != 'A'; }
};

constexpr const char* LAB[5] = {nullptr, VESKORUN_LAB_1X, VESKORUN_LAB_2X, VESKORUN_LAB_3X,
                                VESKORUN_LAB_4X};

StageDescription stageNamed(const std::string& name) {
  return vk::tools::loadStageDescription(std::string(VESKORUN_SOURCE_DIR) + "/content/stages/" +
                                         name + ".stage");
}

// A charged dash: crouch, three charges, let go (the dash goes the way the runner faces).
const char* DASH = "6 DOWN\n1 DOWN+A\n3 DOWN\n1 DOWN+A\n3 DOWN\n1 DOWN+A\n3 DOWN\n";

// Runs the lab of the stage's scale over the stage's terrain (plus `objects`, lab terrain lines
// of stage objects the terrain does not carry); returns one row per tick.
std::vector<Row> runLab(const std::string& stageName, const std::string& script, int ticks,
                        const std::string& extra = "", const std::string& objects = "") {
  const StageDescription stage = stageNamed(stageName);
  // Tests run in parallel processes: each run's files carry the process and test names.
  const std::string dir = testing::TempDir();
  const std::string base = dir + "/" + std::to_string(getpid()) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           stageName;
  const std::string terrainPath = base + ".terrain";
  const std::string inputPath = base + ".input";
  std::ofstream(terrainPath) << vk::tools::labTerrainText(stage) << objects;
  std::ofstream(inputPath) << script;
  const std::string command = std::string(LAB[stage.scale]) + " " + terrainPath + " --script " +
                              inputPath + " --ticks " + std::to_string(ticks) + " " + extra;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::vector<Row> rows;
  char line[512];
  bool header = true;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    if (header) {
      header = false;
      continue;
    }
    Row r;
    unsigned angle = 0;
    int anim = 0, frame = 0;
    if (std::sscanf(line, "%d %f %f %f %f %f %x %c %x %d %d %d %d", &r.tick, &r.x, &r.y, &r.vx,
                    &r.vy, &r.gs, &angle, &r.mode, &r.status, &anim, &frame, &r.layer,
                    &r.clayer) != 13) {
      break;  // the events section
    }
    rows.push_back(r);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(ticks)) << command;
  return rows;
}

// The first row from `from` on that satisfies `test`, or rows.size().
std::size_t find(const std::vector<Row>& rows, std::size_t from, const std::function<bool(const Row&)>& test) {
  for (std::size_t i = from; i < rows.size(); ++i) {
    if (test(rows[i])) return i;
  }
  return rows.size();
}

std::string describe(const Row& r) {
  std::ostringstream s;
  s << "tick " << r.tick << " at (" << r.x << ", " << r.y << ") mode " << r.mode << " status "
    << std::hex << r.status << std::dec << " layer " << r.layer << " clayer " << r.clayer;
  return s.str();
}

// A tube between two roll triggers (vertical lines at upperX and lowerX, each 64 x SCALE long
// around its y): the runner crosses both lines within their length, rolling, and rolls on the
// ground all the way between them. Returns the row at the lower line.
std::size_t expectRollsThroughTube(const std::vector<Row>& rows, float upperX, float upperY,
                                   float lowerX, float lowerY, int scale) {
  const float half = 32.0f * scale;
  const std::size_t upper = find(rows, 0, [&](const Row& r) { return r.x >= upperX; });
  const std::size_t lower = find(rows, upper, [&](const Row& r) { return r.x >= lowerX; });
  if (lower >= rows.size()) {
    ADD_FAILURE() << "did not reach the tube's lower end";
    return rows.size();
  }
  const Row& u = rows[upper];
  const Row& l = rows[lower];
  EXPECT_TRUE(u.rolling() && u.y >= upperY - half && u.y < upperY + half) << describe(u);
  EXPECT_TRUE(l.rolling() && l.y >= lowerY - half && l.y < lowerY + half) << describe(l);
  for (std::size_t i = upper; i < lower; ++i) {
    EXPECT_TRUE(rows[i].rolling() && rows[i].grounded()) << describe(rows[i]);
  }
  return lower;
}

TEST(StageRuns, TunnelRollsTheRunnerToTheLoopWhichCarriesItOutToTheLauncher) {
  const auto rows = runLab("vkx_sloop", std::string(DASH) + "300 -\n", 220, "--rokko");
  ASSERT_FALSE(rows.empty());
  // Through the tube between the roll triggers at (96, 224) and (512, 736).
  const std::size_t lower = expectRollsThroughTube(rows, 96, 224, 512, 736, 2);
  ASSERT_LT(lower, rows.size());
  // Round the loop: up its right side, along its ceiling, handed to layer 1, down the left side,
  // and out to the right where the switcher at x 1040 hands the runner back to layer 0.
  const std::size_t up = find(rows, lower, [](const Row& r) { return r.mode == 'R'; });
  const std::size_t top = find(rows, up, [](const Row& r) { return r.mode == 'C' && r.y < 520; });
  const std::size_t handed = find(rows, top, [](const Row& r) { return r.clayer == 1; });
  const std::size_t down = find(rows, handed, [](const Row& r) { return r.mode == 'L'; });
  const std::size_t out = find(rows, down, [](const Row& r) { return r.x > 1060 && r.clayer == 0; });
  ASSERT_LT(out, rows.size()) << "did not come round the loop and out";
  // Over the launcher (x 1180: the runner within 16 px of it, 14 px above to 32 px below it,
  // times the scale) on the ground at 8 px per tick or faster.
  const std::size_t launch = find(rows, out, [](const Row& r) { return r.x >= 1180 - 32; });
  ASSERT_LT(launch, rows.size());
  const Row& r = rows[launch];
  EXPECT_TRUE(r.grounded() && r.vx >= 8.0f && r.y - 744 >= -28 && r.y - 744 <= 64) << describe(r);
}

// The hill's right face is a straight wall from the tube's exit up to a ledge (x 540 .. 581,
// y 338): Rokko glides into it from the floor, climbs it and comes over the top onto the ledge,
// from where the bobbing block is one jump away.
TEST(StageRuns, SloopHillFaceIsClimbedOverOntoTheLedge) {
  const auto rows = runLab("vkx_sloop", "4 LEFT\n6 LEFT+A\n3 LEFT\n30 LEFT+A\n220 UP\n40 -\n", 300,
                           "--rokko --start 680 728");
  ASSERT_FALSE(rows.empty());
  const std::size_t clinging = find(rows, 0, [](const Row& r) { return !r.grounded() && r.vx == 0 && r.vy == 0; });
  ASSERT_LT(clinging, rows.size()) << describe(rows.back());
  // Holding on to the face (Rokko is 36 px wide), below the ledge.
  EXPECT_TRUE(rows[clinging].x >= 581 + 18 && rows[clinging].x < 581 + 30 && rows[clinging].y > 338)
      << describe(rows[clinging]);
  const Row& last = rows.back();
  EXPECT_TRUE(last.grounded() && std::floor(last.y) == 338 - 40 && last.x >= 540 && last.x <= 581 + 18)
      << describe(last);
}

TEST(StageRuns, StunnelTubeRollsTheRunnerBetweenItsTriggers) {
  // Through the tube between the roll triggers at (256, 240) and (512, 496), on to the middle
  // level; from the floating mass right of the spring's shaft (the start ledge is left of it).
  const auto rows = runLab("vkx_stunnel", std::string(DASH) + "200 -\n", 100, "--start 160 240");
  const std::size_t lower = expectRollsThroughTube(rows, 256, 240, 512, 496, 1);
  ASSERT_LT(lower, rows.size());
  const std::size_t level = find(rows, lower, [](const Row& r) { return r.x >= 600; });
  ASSERT_LT(level, rows.size());
  EXPECT_TRUE(rows[level].grounded() && rows[level].y < 511) << describe(rows[level]);
}

// The 1X spring on the bottom level throws a runner that drops onto it straight up the shaft
// between the start ledge (x 0 .. 64) and the floating mass (from x 128), both with their tops at
// y 260 and their undersides at y 330: steering at the top of the throw lands it on either.
TEST(StageRuns, StunnelSpringThrowsTheRunnerUpTheShaftOntoTheLedgeOrTheMass) {
  const struct {
    const char* steer;
    float minX, maxX;  // where the runner must come to stand
  } cases[] = {{"LEFT", 16, 64}, {"RIGHT", 128, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steer);
    const auto rows = runLab("vkx_stunnel", std::string("60 -\n30 ") + c.steer + "\n110 -\n", 200,
                             "--start 96 780", "object spring 96 824 0x1\n");
    ASSERT_FALSE(rows.empty());
    const std::size_t thrown = find(rows, 0, [](const Row& r) { return r.vy < -15.0f; });
    ASSERT_LT(thrown, rows.size()) << "not thrown: " << describe(rows.back());
    // Rising all the way to the tops, and through the slab's depth inside the shaft (the runner
    // is 18 px wide).
    const std::size_t stopped = find(rows, thrown, [](const Row& r) {
      return r.y <= 260 - 20 || r.vy >= 0.0f || (r.y < 330 + 20 && (r.x < 64 + 9 || r.x > 128 - 9));
    });
    ASSERT_LT(stopped, rows.size());
    EXPECT_LE(rows[stopped].y, 260 - 20) << describe(rows[stopped]);
    const Row& last = rows.back();
    EXPECT_TRUE(last.grounded() && last.vx == 0.0f && std::floor(last.y) == 260 - 20 &&
                last.x >= c.minX && last.x <= c.maxX)
        << describe(last);
  }
}

TEST(StageRuns, NestedLoopsCarryTheRunnerRoundBothThroughTheirSwitchers) {
  const auto rows = runLab("vkx_nestled_loop", std::string(DASH) + "400 -\n", 330);
  ASSERT_FALSE(rows.empty());
  // The floor switcher at x 516 hands the runner to layer 1 and draws it in front.
  const std::size_t a = find(rows, 0, [](const Row& r) { return r.x >= 516; });
  ASSERT_LT(a, rows.size());
  EXPECT_EQ(rows[a].clayer, 1);
  EXPECT_EQ(rows[a].layer, 1);
  // Over the inner loop's top, then down its left side through y 530 onto layer 0.
  const std::size_t innerTop = find(rows, a, [](const Row& r) { return r.mode == 'C'; });
  ASSERT_LT(innerTop, rows.size());
  EXPECT_GT(rows[innerTop].y, 400) << describe(rows[innerTop]);
  const std::size_t innerDown = find(rows, innerTop, [](const Row& r) { return r.y >= 530; });
  ASSERT_LT(innerDown, rows.size());
  EXPECT_TRUE(rows[innerDown].x >= 512 && rows[innerDown].x < 640) << describe(rows[innerDown]);
  EXPECT_EQ(rows[innerDown].clayer, 0);
  // Round the outer loop: its ceiling near the top of the screen, where crossing x 660 leftwards
  // hands the runner to layer 1 and draws it behind the front picture.
  const std::size_t outerTop = find(rows, innerDown, [](const Row& r) { return r.mode == 'C' && r.y < 244; });
  const std::size_t over = find(rows, outerTop, [](const Row& r) { return r.x < 660; });
  ASSERT_LT(over, rows.size());
  EXPECT_EQ(rows[over].clayer, 1) << describe(rows[over]);
  EXPECT_EQ(rows[over].layer, 3) << describe(rows[over]);
  // Down the outer loop's left side, the switcher at x 516 draws it in front again, and the
  // runner enters the inner loop a second time.
  const std::size_t front = find(rows, over, [](const Row& r) { return r.layer == 1; });
  ASSERT_LT(front, rows.size());
  EXPECT_LT(rows[front].y, 808);
  const std::size_t again = find(rows, front, [](const Row& r) { return r.mode == 'C' && r.y > 400; });
  EXPECT_LT(again, rows.size()) << "did not enter the inner loop again";
}

TEST(StageRuns, ClimbroundLapCrossesTheCentreLineAtTheBottomAndTheTop) {
  // Face left, dash: along the floor, up the left wall, along the ceiling, down the right wall.
  const auto rows = runLab("vkx_climbround", std::string("2 LEFT\n") + DASH + "400 -\n", 320);
  ASSERT_FALSE(rows.empty());
  std::size_t i = 0;
  for (int lap = 0; lap < 2; ++lap) {
    SCOPED_TRACE("lap " + std::to_string(lap));
    const std::size_t bottom = find(rows, i, [](const Row& r) { return r.x < 640; });
    ASSERT_LT(bottom, rows.size());
    EXPECT_TRUE(rows[bottom].mode == 'F' && rows[bottom].y >= 480) << describe(rows[bottom]);
    const std::size_t top = find(rows, bottom, [](const Row& r) { return r.x >= 640; });
    ASSERT_LT(top, rows.size());
    EXPECT_TRUE(rows[top].mode == 'C' && rows[top].y < 480) << describe(rows[top]);
    i = top;
  }
  // Along the ceiling the runner stays whole on the screen and below the head-up display (three
  // 64 px lines from y 36, down to y 228): its body reaches at most 20 x 3 above its centre.
  const auto highest = std::min_element(rows.begin(), rows.end(),
                                        [](const Row& a, const Row& b) { return a.y < b.y; });
  EXPECT_GE(highest->y - 60.0f, 228.0f) << describe(*highest);
}

// Each start either stands on the ground or, for the drop-in starts above the screen, falls onto
// it; after a second without input the runner stands still on the ground.
TEST(StageRuns, EveryStartStandsOnGroundOrFallsOntoIt) {
  for (const char* name : {"vkx_tovra_u", "vkx_sloop", "vkx_nestled_loop", "vkx_stunnel",
                           "vkx_climbround", "vkx_bigslope", "vkx_mbrgd"}) {
    const StageDescription stage = stageNamed(name);
    ASSERT_EQ(stage.starts.size(), 2u) << name;
    for (const auto& start : stage.starts) {
      SCOPED_TRACE(std::string(name) + " start " + std::to_string(start.x) + "," + std::to_string(start.y));
      const auto rows = runLab(name, "120 -\n", 120,
                               "--start " + std::to_string(start.x) + " " + std::to_string(start.y));
      ASSERT_FALSE(rows.empty());
      const Row& last = rows.back();
      EXPECT_TRUE(last.grounded()) << describe(last);
      EXPECT_EQ(last.vx, 0.0f);
      EXPECT_EQ(last.vy, 0.0f);
      if (start.y >= 0) {
        EXPECT_LE(std::fabs(last.y - start.y), 3.0f) << describe(last);
        EXPECT_TRUE(rows.front().grounded()) << describe(rows.front());
      } else {
        EXPECT_GT(last.y, 0.0f);
      }
    }
  }
}

// Both ends of every bridge are reachable on foot: a runner walking towards the bridge from
// either side stays on the ground at the logs' height up to the bridge's end.
TEST(StageRuns, EveryBridgeEndIsReachableOnTheGroundAtTheLogsHeight) {
  const struct {
    const char* stage;
    int startX, startY;
    const char* script;
    int endX;       // the bridge's end on the side the runner comes from
    int surfaceY;   // the logs' top, which the ground must meet
  } cases[] = {
      {"vkx_tovra_u", 300, 750, "400 RIGHT\n", 448, 790},
      {"vkx_tovra_u", 1000, 750, "400 LEFT\n", 928, 790},
      {"vkx_stunnel", 230, 850, "300 RIGHT\n", 256, 870},
      {"vkx_stunnel", 600, 850, "300 LEFT\n", 384, 870},
      {"vkx_stunnel", 450, 82, "200 RIGHT\n", 512, 102},
      {"vkx_stunnel", 690, 82, "200 LEFT\n", 640, 102},
      {"vkx_mbrgd", 96, -80, "60 -\n200 RIGHT\n", 192, 608},
      {"vkx_mbrgd", 1184, -80, "60 -\n200 LEFT\n", 1088, 608},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " from " + std::to_string(c.startX));
    const StageDescription stage = stageNamed(c.stage);
    const float halfHeight = 20.0f * stage.scale;
    const float halfWidth = 9.0f * stage.scale;
    const auto rows = runLab(c.stage, c.script, c.stage == std::string("vkx_mbrgd") ? 260 : 300,
                             "--start " + std::to_string(c.startX) + " " + std::to_string(c.startY));
    bool reached = false;
    for (const Row& r : rows) {
      // A runner that has fallen onto the ground keeps its sub-pixel fraction.
      if (!r.grounded() || std::floor(r.y) != c.surfaceY - halfHeight) continue;
      if (c.startX < c.endX ? r.x + halfWidth >= c.endX : r.x - halfWidth <= c.endX) reached = true;
    }
    EXPECT_TRUE(reached) << "last: " << describe(rows.back());
  }
}

// The still platform of the test stage is one jump from player 1's start: a jump to the right
// comes down over the platform's top (x 272 .. 400 at y 432) from above.
TEST(StageRuns, TestStagePlatformIsOneJumpFromTheStart) {
  const auto rows = runLab("vkx_tovra_u", "10 RIGHT\n40 RIGHT+A\n", 50);
  bool over = false;
  for (const Row& r : rows) {
    const float feet = r.y + 15.0f * 2;  // curled into a ball in the air
    over = over || (!r.grounded() && r.vy > 0 && r.x >= 272 && r.x < 400 && feet < 432);
  }
  EXPECT_TRUE(over);
}

// The open slope of the 4X build can be run up from player 1's start to the right edge.
TEST(StageRuns, BigSlopeIsRunUpToTheRightEdge) {
  const auto rows = runLab("vkx_bigslope", "300 RIGHT\n", 200);
  ASSERT_FALSE(rows.empty());
  const std::size_t top = find(rows, 0, [](const Row& r) { return r.x >= 1200 && r.y < 600; });
  ASSERT_LT(top, rows.size()) << describe(rows.back());
  for (std::size_t i = 0; i <= top; ++i) EXPECT_TRUE(rows[i].grounded()) << describe(rows[i]);
}

// ---- The built archives ----

vk::ArchiveContents builtArchive(const std::string& name) {
  return vk::parseArchive(vk::readArchiveFile(std::string(VESKORUN_DATA_DIR) + "/kpa/" + name + ".kpa"));
}

// The alpha of a stage picture at screen point (x, y): the picture's drawing point is the stage
// origin, (640, 480) in every stage; 0 outside the frame's image.
int pictureAlpha(const vk::ArchiveFrame& frame, float x, float y) {
  const int col = static_cast<int>(std::floor(x - 640.0f - frame.imageOffset.x));
  const int row = static_cast<int>(std::floor(y - 480.0f - frame.imageOffset.y));
  if (!frame.hasImage || col < 0 || row < 0 || col >= static_cast<int>(frame.width) ||
      row >= static_cast<int>(frame.height)) {
    return 0;
  }
  return frame.pixels[(static_cast<std::size_t>(row) * frame.width + col) * 4 + 3];
}

// The 2X tube is a tunnel: while a runner rolls through it, from the step at its mouth (x 100)
// to the opening under the hill's face (x 550), the hill in the front picture covers its whole
// ball (15 x 2 px round its centre).
TEST(StageArchives, SloopFrontPictureHidesARunnerRollingThroughTheTube) {
  const vk::ArchiveContents archive = builtArchive("vkx_sloop");
  const vk::ArchiveFrame& front = archive.frames.at(1);
  const auto rows = runLab("vkx_sloop", std::string(DASH) + "300 -\n", 120, "--rokko");
  ASSERT_FALSE(rows.empty());
  int inside = 0;
  for (const Row& r : rows) {
    if (r.x < 100 + 30 || r.x > 550 - 30) continue;
    ++inside;
    for (int k = 0; k < 9; ++k) {
      const float a = 0.7853982f * static_cast<float>(k);  // the centre, then every eighth turn
      const float d = k == 0 ? 0.0f : 30.0f;
      const float x = r.x + d * std::cos(a), y = r.y + d * std::sin(a);
      EXPECT_EQ(pictureAlpha(front, x, y), 255) << "at (" << x << ", " << y << "), " << describe(r);
    }
  }
  EXPECT_GT(inside, 10);
}

std::uint8_t sideOfMode(std::uint32_t mode) {
  switch (mode) {
    case vk::GroundMode::FLOOR: return vk::CollisionFlags::FLOOR;
    case vk::GroundMode::LEFT_WALL: return vk::CollisionFlags::LEFT_WALL;
    case vk::GroundMode::CEILING: return vk::CollisionFlags::CEILING;
    default: return vk::CollisionFlags::RIGHT_WALL;
  }
}

TEST(StageArchives, IdentifiersAndFlagsAgreeWithTheEngine) {
  const struct {
    const char* name;
    std::uint32_t id;
  } stages[] = {{"vkx_tovra_u", 0x00BEFFB5},    {"vkx_sloop", 0x0126EED9},
                {"vkx_nestled_loop", 0x00C9651C}, {"vkx_stunnel", 0x00C00FFA},
                {"vkx_climbround", 0x00D5837A}, {"vkx_bigslope", 0x00BD0AA8},
                {"vkx_mbrgd", 0x00CB203C}};
  for (const auto& s : stages) {
    SCOPED_TRACE(s.name);
    const vk::ArchiveContents archive = builtArchive(s.name);
    EXPECT_EQ(archive.identifier, s.id);
    ASSERT_EQ(archive.frames.size(), 2u);
    EXPECT_TRUE(archive.frames[0].hasImage);
    int segments = 0;
    for (const auto& frame : archive.frames) {
      for (const auto& seg : frame.segments) {
        const bool empty = seg.delta.x.value() == 0.0f && seg.delta.y.value() == 0.0f;
        if ((seg.flags & vk::CollisionFlags::CHAIN_END) != 0 || empty) continue;
        ++segments;
        // The side a runner on this segment is in, by the engine's own angle, is always flagged.
        EXPECT_NE(seg.flags & sideOfMode(vk::groundModeOf(seg.angle)), 0)
            << "segment at (" << seg.start.x.value() << ", " << seg.start.y.value() << ")";
      }
    }
    EXPECT_GT(segments, 3);
  }
  const struct {
    const char* name;
    std::uint32_t id;
    std::size_t frames, sequences;
  } objects[] = {{"vkx_platforms", 40126994, 1, 0}, {"vkx_solids", 743743748, 1, 0},
                 {"vkx_bridges", 489325655, 2, 0},  {"vkx_springs", 0x03B80D4E, 4, 4},
                 {"vkx_chains", 0x01A767EF, 3, 0},  {"vkx_pindrake", 0x054551B9, 9, 4}};
  for (const auto& o : objects) {
    SCOPED_TRACE(o.name);
    const vk::ArchiveContents archive = builtArchive(o.name);
    EXPECT_EQ(archive.identifier, o.id);
    EXPECT_EQ(archive.frames.size(), o.frames);
    EXPECT_EQ(archive.sequences.size(), o.sequences);
    // Every frame the animations name exists.
    for (const auto& seq : archive.sequences) {
      for (std::size_t i = 1; i < seq.values.size(); ++i) {
        const int v = seq.values[i];
        if (v >= 0 && seq.values[i - 1] != -5 && seq.values[i - 1] != -2) {
          EXPECT_LT(static_cast<std::size_t>(v), archive.frames.size());
        }
      }
    }
  }
}

// Whether layer 0 of a stage has a floor at height y (within a pixel) under screen x.
bool floorAt(const vk::ArchiveFrame& frame, float x, float y) {
  for (const auto& seg : frame.segments) {
    if ((seg.flags & vk::CollisionFlags::FLOOR) == 0) continue;
    const float x0 = seg.start.x.value() + 640, x1 = x0 + seg.delta.x.value();
    if (x < std::min(x0, x1) || x > std::max(x0, x1) || seg.delta.x.value() == 0.0f) continue;
    const float sy = seg.start.y.value() + 480 + (x - x0) * seg.slope.value();
    if (std::fabs(sy - y) <= 1.0f) return true;
  }
  return false;
}

// Ground meets each bridge's logs at both ends, each post stands on ground, the spring stands on
// the floor: sizes come from the object archives as the objects read them (origin x SCALE / 4).
TEST(StageArchives, BridgesPostsAndSpringsStandOnTheGround) {
  const vk::ArchiveContents bridges = builtArchive("vkx_bridges");
  const vk::ArchiveContents springs = builtArchive("vkx_springs");
  for (const char* name : {"vkx_tovra_u", "vkx_stunnel", "vkx_mbrgd"}) {
    SCOPED_TRACE(name);
    const StageDescription stage = stageNamed(name);
    const vk::ArchiveContents stageArchive = builtArchive(name);
    const vk::ArchiveFrame& ground = stageArchive.frames.at(0);
    const float quarter = stage.scale / 4.0f;
    const float rx = std::floor(quarter * bridges.frames[0].origin.x.value());
    const float ry = std::floor(quarter * bridges.frames[0].origin.y.value());
    int checked = 0;
    for (const auto& o : stage.objects) {
      SCOPED_TRACE(o.kind + " at " + std::to_string(o.x) + "," + std::to_string(o.y));
      if (o.kind == "Bridge" && (o.param & 0x80000000u) == 0) {
        const float n = static_cast<float>(o.param);
        const float top = static_cast<float>(o.y) - ry;
        EXPECT_TRUE(floorAt(ground, o.x - n * rx - 2, top)) << "no ground at the left end";
        EXPECT_TRUE(floorAt(ground, o.x + n * rx + 2, top)) << "no ground at the right end";
        EXPECT_FALSE(floorAt(ground, static_cast<float>(o.x), top)) << "the bridge spans nothing";
        ++checked;
      } else if (o.kind == "Bridge") {
        const vk::ArchiveFrame& post = bridges.frames[1];
        const float bottom = o.y + quarter * (post.imageOffset.y + static_cast<float>(post.height));
        bool standing = false;
        for (float y = static_cast<float>(o.y); y <= bottom; y += 1.0f) {
          standing = standing || floorAt(ground, o.x + rx, y);
        }
        EXPECT_TRUE(standing) << "post bottom at " << bottom;
        ++checked;
      } else if (o.kind == "Spring") {
        const float bottom = o.y + std::floor(quarter * springs.frames[0].origin.y.value());
        EXPECT_TRUE(floorAt(ground, static_cast<float>(o.x), bottom));
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
