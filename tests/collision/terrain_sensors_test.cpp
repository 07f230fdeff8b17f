#include <gtest/gtest.h>

#include <cstdint>

#include "collision/terrain_sensors.h"
#include "support/terrain_fixture.h"

namespace vk {
namespace {

using namespace CollisionFlags;
using testing_support::TerrainFixture;

std::uint32_t bits(Angle a) { return static_cast<std::uint32_t>(a.raw()); }

struct Body {
  RealVec position;
  Angle left{1};
  Angle right{1};
  SensorBody view(const TerrainFixture& t, int layer = 0) {
    return SensorBody{t.terrain(), position, layer, left, right};
  }
};

SensorResult query(float range, std::uint8_t mask) {
  SensorResult r;
  r.distance = range;
  r.flags = mask;
  return r;
}

TEST(TerrainScan, SpanExcludesTheLowerEndAndIncludesTheHigher) {
  // Floor drawn left to right (0..10) and a ceiling drawn right to left (30..20).
  TerrainFixture t({{{0, 50, FLOOR}, {10, 50, FLOOR | CHAIN_END}, {30, 40, FLOOR}, {20, 40, FLOOR}}});
  struct Case {
    float x;
    bool found;
  };
  for (const Case c : {Case{0, false}, Case{0.5f, true}, Case{10, true}, Case{10.5f, false},
                       Case{20, false}, Case{20.5f, true}, Case{30, true}}) {
    Real best = 24.0f;
    Angle angle{1};
    std::uint8_t flags = FLOOR;
    EXPECT_EQ(scanVertical(t.terrain(), RealVec(c.x, 45.0f), best, angle, flags, 0), c.found) << c.x;
    EXPECT_EQ(flags, c.found ? FLOOR : NO_HIT) << c.x;
  }
}

TEST(TerrainScan, TiesGoToTheLaterSegmentAndTheRangeIsInclusive) {
  TerrainFixture t({{{0, 10, FLOOR | 0x10}, {20, 10, FLOOR | CHAIN_END},
                     {0, 10, FLOOR | 0x20}, {20, 10, FLOOR | CHAIN_END},
                     {0, 40, FLOOR}, {20, 40, FLOOR}}});
  Real best = 24.0f;
  Angle angle;
  std::uint8_t flags = FLOOR;
  ASSERT_TRUE(scanVertical(t.terrain(), RealVec(5, 0), best, angle, flags, 0));
  EXPECT_EQ(best.value(), 10.0f);
  EXPECT_EQ(flags, FLOOR | 0x20);
  // Exactly at the range is found; one beyond is not; the mask filters.
  best = 40.0f;
  flags = FLOOR;
  EXPECT_TRUE(scanVertical(t.terrain(), RealVec(5, 0), best, angle, flags, 0));
  best = -30.0f;
  flags = FLOOR;
  EXPECT_TRUE(scanVertical(t.terrain(), RealVec(5, 11), best, angle, flags, 0));
  EXPECT_EQ(best.value(), -1.0f);
  best = 9.0f;
  flags = FLOOR;
  EXPECT_FALSE(scanVertical(t.terrain(), RealVec(5, 0), best, angle, flags, 0));
  best = 24.0f;
  flags = CEILING;
  EXPECT_FALSE(scanVertical(t.terrain(), RealVec(5, 0), best, angle, flags, 0));
}

TEST(TerrainScan, VerticalSegmentsOnlyForHorizontalScansAndViceVersa) {
  TerrainFixture t({{{10, 0, LEFT_WALL | FLOOR}, {10, 40, LEFT_WALL | FLOOR}, {30, 40, FLOOR | LEFT_WALL}},
                    {{10, 40, FLOOR | LEFT_WALL}, {30, 40, FLOOR | LEFT_WALL}}});
  Real best = 24.0f;
  Angle angle;
  std::uint8_t flags = FLOOR | LEFT_WALL;
  // At x 10 only the wall is under the probe (the floor's span starts after 10).
  EXPECT_FALSE(scanVertical(t.terrain(), RealVec(10, 20), best, angle, flags, 0));
  best = 24.0f;
  flags = LEFT_WALL;
  ASSERT_TRUE(scanHorizontal(t.terrain(), RealVec(5, 20), best, angle, flags, 0));
  EXPECT_EQ(best.value(), 5.0f);
  EXPECT_EQ(bits(angle), 0x40000000u);
  // A horizontal floor that also carries the wall bit is never crossed by a horizontal line.
  best = 24.0f;
  EXPECT_FALSE(scanHorizontal(t.terrain(), RealVec(20, 40), best, angle, flags, 1));
}

TEST(TerrainSensors, PairsPickTheNearerProbeAndReportMisses) {
  // A floor under the left probe only, 3 below the feet; origin shifts everything by (100, 200).
  TerrainFixture t({{{0, 23, FLOOR}, {10, 23, FLOOR}}}, RealVec(100, 200));
  Body b{RealVec(110.0f, 200.0f)};
  SensorResult r = query(24.0f, FLOOR);
  Angle before(0x1234u);
  r.angle = before;
  // Probe 1 at x 105, probe 2 at x 115 (beyond the segment).
  EXPECT_EQ(floorSensorPair(b.view(t), r, RealVec(5, 20)).value(), 3.0f);
  EXPECT_EQ(r.other.value(), 24.0f);
  EXPECT_EQ(r.angle.raw(), 0);
  EXPECT_EQ(bits(b.right), 1u);  // the probe that missed keeps its field
  EXPECT_EQ(r.flags, FLOOR | NO_HIT);

  // Both probes miss: |floor(range)| twice, angle untouched.
  b.position = RealVec(300.0f, 200.0f);
  r = query(-24.5f, FLOOR);
  r.angle = before;
  EXPECT_EQ(floorSensorPair(b.view(t), r, RealVec(5, 20)).value(), 25.0f);
  EXPECT_EQ(r.other.value(), 25.0f);
  EXPECT_EQ(r.angle, before);
  EXPECT_FALSE(r.found);

  // A layer key beyond the stage's layers reads layer 0.
  r = query(24.0f, FLOOR);
  Body again{RealVec(110, 200)};
  EXPECT_EQ(floorSensorPair(again.view(t, 5), r, RealVec(5, 20)).value(), 3.0f);
}

TEST(TerrainSensors, CeilingAndLeftWallReadPositiveWhenFreeNegativeWhenInside) {
  // Ceiling at y 100 (drawn right to left), a wall at x 100 (left-hand, drawn top to bottom).
  TerrainFixture t({{{200, 100, CEILING}, {0, 100, CEILING | CHAIN_END},
                     {100, 0, LEFT_WALL}, {100, 400, LEFT_WALL}}});
  struct Case {
    float centreY;
    float expected;
  };
  // Head probe = centre.y - 20 - 1; a ceiling 5 above it reads +5, 2 into the body reads -2.
  for (const Case c : {Case{126, 5}, Case{119, -2}}) {
    Body b{RealVec(150, c.centreY)};
    SensorResult r = query(24.0f, CEILING);
    EXPECT_EQ(ceilingSensorPair(b.view(t), r, RealVec(9, 20)).value(), c.expected);
    EXPECT_EQ(bits(r.angle), 0x80000000u);
  }
  // Left probes are at x - 11 - 1: centre 117 is 5 clear of the wall, centre 110 two inside.
  for (const Case c : {Case{117, 5}, Case{110, -2}}) {
    Body b{RealVec(c.centreY, 200)};
    SensorResult r = query(24.0f, LEFT_WALL);
    EXPECT_EQ(leftWallSensorPair(b.view(t), r, RealVec(11, 9)).value(), c.expected);
    SensorResult s = query(24.0f, LEFT_WALL);
    EXPECT_EQ(leftWallSensor(t.terrain(), b.position, 0, s, 11.0f).value(), c.expected);
  }
}

TEST(TerrainSensors, LandingAndHeadPairsAreOneSided) {
  TerrainFixture t({{{0, 100, FLOOR | CEILING}, {200, 100, FLOOR | CEILING}}});
  // Feet at centre.y + 20: a floor 4 below is ignored, 4 above (sunk in) is reported as -4.
  Body below{RealVec(50, 76)};
  SensorResult r = query(10.0f, FLOOR);
  r.angle = Angle(0x55u);
  EXPECT_FALSE(landingSensorPair(below.view(t), r, RealVec(7, 20)));
  EXPECT_EQ(r.angle, Angle(0x55u));
  EXPECT_EQ(r.distance.value(), 10.0f);
  Body sunk{RealVec(50, 84)};
  r = query(10.0f, FLOOR);
  ASSERT_TRUE(landingSensorPair(sunk.view(t), r, RealVec(7, 20)));
  EXPECT_EQ(r.distance.value(), -4.0f);
  EXPECT_EQ(r.other.value(), -4.0f);
  // Head probes at centre.y - 15 - 1: a ceiling 3 below them (the head entered it) reads -3.
  Body head{RealVec(50, 113)};
  r = query(10.0f, CEILING);
  ASSERT_TRUE(headSensorPair(head.view(t), r, RealVec(7, 15)));
  EXPECT_EQ(r.distance.value(), -3.0f);
  Body clear{RealVec(50, 120)};  // ceiling above the probe: not accepted
  r = query(10.0f, CEILING);
  EXPECT_FALSE(headSensorPair(clear.view(t), r, RealVec(7, 15)));
}

TEST(TerrainSensors, ProbesAreFlooredAndDistancesWhole) {
  TerrainFixture t({{{0, 50.75f, FLOOR}, {100, 50.75f, FLOOR}}});
  SensorResult r = query(24.0f, FLOOR);
  // Probe (40.9, 30.9) floors to (40, 30): 20.75 below, floored to 20.
  EXPECT_EQ(floorSensorAt(t.terrain(), RealVec(40.9f, 10.9f), 0, r, 20.0f).value(), 20.0f);
  r = query(-24.0f, FLOOR);
  EXPECT_EQ(floorSensorAt(t.terrain(), RealVec(40.9f, 200.0f), 0, r, 0.0f).value(), 24.0f);  // miss: |range|
}

}  // namespace
}  // namespace vk
