// Building collision segments from stored points. Every step is one single-precision operation;
// the angle is derived through an arctangent of the normalised delta so that stored stages give
// the same bits everywhere.
#include "collision/collision_segment.h"

#include "core/constants.h"
#include "core/exact_math.h"

namespace vk {

namespace {

Real sqrtOf(Real x) { return Real(exactSqrt(x.value())); }
Real atanOf(Real x) { return Real(exactAtan(x.value())); }

}  // namespace

Angle collisionSegmentAngle(RealVec delta) {
  const Real pi = Real(PI());
  const Real halfPi = pi / Real(2.0f);
  const Real threeHalvesPi = halfPi + pi;
  const Real zero;

  // B: counter-clockwise angle of (delta.x, -delta.y) in [0, 2 pi).
  Real b;
  if (delta.y == zero) {
    b = delta.x < zero ? pi : zero;
  } else if (delta.x == zero) {
    b = delta.y < zero ? halfPi : threeHalvesPi;
  } else {
    const Real length = sqrtOf(delta.x * delta.x + delta.y * delta.y);
    const Real a = delta.y / length;
    const Real r = atanOf(sqrtOf(Real(1.0f) - a * a) / a);
    if (delta.x > zero) {
      b = delta.y > zero ? r + threeHalvesPi : r + halfPi;
    } else {
      b = delta.y < zero ? halfPi - r : threeHalvesPi - r;
    }
  }
  // Clockwise on screen.
  const Real twoPi = Real(8.0f * exactAtan(1.0f));
  const Real theta = b <= pi ? -b : twoPi - b;
  return Angle::fromRadians(theta.value());
}

void completeCollisionSegment(CollisionSegment& s, RealVec p) {
  s.delta = p - s.start;
  s.angle = collisionSegmentAngle(s.delta);
  const Real zero;
  s.slope = s.delta.x != zero ? s.delta.y / s.delta.x : zero;
  s.inverseSlope = s.delta.y != zero ? s.delta.x / s.delta.y : zero;
}

std::vector<CollisionSegment> buildCollisionSegments(std::span<const CollisionPoint> points) {
  std::vector<CollisionSegment> segments(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const RealVec p(points[i].x, points[i].y);
    segments[i].start = p;
    segments[i].flags = points[i].flags;
    if (i >= 1 && (segments[i - 1].flags & CollisionFlags::CHAIN_END) == 0) {
      completeCollisionSegment(segments[i - 1], p);
    }
  }
  return segments;
}

}  // namespace vk
