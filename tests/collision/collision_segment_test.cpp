#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "collision/collision_segment.h"
#include "collision/stage_collision.h"

namespace vk {
namespace {

std::uint32_t bits(Angle a) { return static_cast<std::uint32_t>(a.raw()); }

using namespace CollisionFlags;

TEST(CollisionSegment, DirectionSlopeAndInverseSlopeByCase) {
  struct Case {
    float dx, dy;
    std::uint32_t angle;
    float slope, inverseSlope;
  };
  const Case cases[] = {
      {10, -10, 0xE0000000u, -1.0f, -1.0f},      // rising to the right
      {10, 0, 0x00000000u, 0.0f, 0.0f},          // floor, left to right
      {-10, 0, 0x80000000u, -0.0f, 0.0f},        // ceiling, right to left
      {0, 20, 0x40000000u, 0.0f, 0.0f},          // left-hand wall, top to bottom
      {0, -20, 0xC0000000u, 0.0f, 0.0f},         // right-hand wall, bottom to top
      {-1, 0.001f, 0x7FF50000u, -0.001f, -1000.0f},  // just below the left direction
      {10, 10, 0x20000000u, 1.0f, 1.0f},         // falling to the right
      {-10, -10, 0xA0000000u, 1.0f, 1.0f},       // rising to the left
  };
  for (const Case& c : cases) {
    CollisionSegment s;
    s.start = RealVec(0.0f, 0.0f);
    completeCollisionSegment(s, RealVec(c.dx, c.dy));
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(bits(s.angle), c.angle);
    EXPECT_EQ(bits(s.angle) & 0xFFFFu, 0u);
    EXPECT_FLOAT_EQ(s.slope.value(), c.slope);
    EXPECT_FLOAT_EQ(s.inverseSlope.value(), c.inverseSlope);
    EXPECT_EQ(s.delta.x.value(), c.dx);
    EXPECT_EQ(s.delta.y.value(), c.dy);
  }
}

TEST(CollisionSegment, ChainEndsAndTheLastPointStayZeroLength) {
  // A -> B (B ends the chain), then C -> D; D is last.
  const std::vector<CollisionPoint> points = {
      {0, 0, FLOOR}, {10, 0, FLOOR | CHAIN_END}, {20, 5, CEILING}, {20, 25, LEFT_WALL}};
  const auto segments = buildCollisionSegments(points);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0].delta.x.value(), 10.0f);
  EXPECT_EQ(segments[0].flags, FLOOR);
  for (int i : {1, 3}) {
    EXPECT_EQ(segments[i].delta.x.value(), 0.0f);
    EXPECT_EQ(segments[i].delta.y.value(), 0.0f);
    EXPECT_EQ(segments[i].angle.raw(), 0);
    EXPECT_EQ(segments[i].slope.value(), 0.0f);
  }
  EXPECT_EQ(segments[1].flags, FLOOR | CHAIN_END);
  EXPECT_EQ(bits(segments[2].angle), 0x40000000u);
  EXPECT_EQ(segments[2].start.x.value(), 20.0f);
  EXPECT_EQ(segments[2].start.y.value(), 5.0f);
}

TEST(CollisionSegment, OnePointOrNoneGivesNoUsableSegment) {
  EXPECT_TRUE(buildCollisionSegments({}).empty());
  const std::vector<CollisionPoint> one = {{3, 4, FLOOR}};
  const auto segments = buildCollisionSegments(one);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].delta.x.value(), 0.0f);
  EXPECT_EQ(segments[0].delta.y.value(), 0.0f);
}

TEST(StageCollision, LayerKeyFallsBackToLayerZero) {
  const std::vector<CollisionPoint> a = {{0, 0, FLOOR}, {10, 0, FLOOR}};
  const std::vector<CollisionPoint> b = {{0, 0, CEILING}, {-10, 0, CEILING}, {-20, 0, CEILING}};
  SegmentLayers layers({buildCollisionSegments(a), buildCollisionSegments(b)});
  EXPECT_EQ(layers.layerSegments(0).size(), 2u);
  EXPECT_EQ(layers.layerSegments(1).size(), 3u);
  EXPECT_EQ(layers.layerSegments(2).size(), 2u);   // beyond the layers: layer 0
  EXPECT_EQ(layers.layerSegments(-1).size(), 2u);  // negative reads as a large unsigned key
  StageCollision context{&layers, RealVec(640.0f, 480.0f)};
  EXPECT_EQ(context.listFor(0x10001).size(), 3u);  // only the low 16 bits of the layer count
  EXPECT_TRUE(StageCollision{}.listFor(0).empty());
  EXPECT_TRUE(SegmentLayers().layerSegments(0).empty());
}

}  // namespace
}  // namespace vk
