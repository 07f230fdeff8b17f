// Collision segments: the terrain of a stage as straight pieces of polylines.
//
// A stage frame carries a list of collision points; each point starts a segment that runs to the
// next point unless it ends a chain. Segments are completed once, when their list is built, with
// the direction, slope and inverse slope that the sensors need to intersect a probe line with one
// multiplication.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/angle.h"
#include "core/real.h"

namespace vk {

// Which queries see a segment. A query passes a mask; a segment takes part if it shares a bit.
namespace CollisionFlags {
inline constexpr std::uint8_t CEILING = 0x01;     // solid above a character
inline constexpr std::uint8_t FLOOR = 0x02;       // solid below
inline constexpr std::uint8_t LEFT_WALL = 0x04;   // seen by queries looking to the left
inline constexpr std::uint8_t RIGHT_WALL = 0x08;  // seen by queries looking to the right
// 0x10, 0x20 and 0x40 are carried and reported back, never interpreted.
inline constexpr std::uint8_t CHAIN_END = 0x80;   // no segment starts here; the next point starts a chain
// Reported by a probe that found nothing (same bit as CHAIN_END: a found segment never has it).
inline constexpr std::uint8_t NO_HIT = 0x80;
}  // namespace CollisionFlags

// One stored point: artwork pixels relative to the stage origin, y downwards, and the flags of
// the segment that starts at it.
struct CollisionPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t flags = 0;
};

struct CollisionSegment {
  RealVec start;
  std::uint8_t flags = 0;
  // Direction to the next point, clockwise on screen: 0 right, 0x40000000 down, 0x80000000 left,
  // 0xC0000000 up. Always a multiple of 0x10000.
  Angle angle;
  Real slope;         // delta.y / delta.x, 0 for a vertical segment
  Real inverseSlope;  // delta.x / delta.y, 0 for a horizontal segment
  RealVec delta;      // next point minus start; (0, 0) on a chain end and on the last point
};

// A view of one layer's segments, in list order.
using SegmentSpan = std::span<const CollisionSegment>;

// Direction of a segment with the given delta, as the segment builder computes it (single
// precision throughout).
Angle collisionSegmentAngle(RealVec delta);

// Completes segment s so that it runs to point p.
void completeCollisionSegment(CollisionSegment& s, RealVec p);

// One segment per point in file order; a segment whose point has CHAIN_END, and the last one,
// stay zero-length. An empty point list gives an empty segment list.
std::vector<CollisionSegment> buildCollisionSegments(std::span<const CollisionPoint> points);

}  // namespace vk
