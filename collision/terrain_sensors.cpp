// Terrain sensors: the scans over a layer's segments and the sensors built on them.
//
// A scan walks the whole list (no spatial index): the lists are a few hundred segments and a pair
// walks it once for both probes. Among equally near segments the later one in the list wins.
#include "collision/terrain_sensors.h"

#include "collision/stage_collision.h"

namespace vk {

namespace {

using namespace CollisionFlags;

// One probe's running state inside a scan.
struct Probe {
  // For a vertical scan the segment must span this x, and the distance is the surface's y at that
  // x minus this y.
  Real along;   // coordinate tested against the segment's span (x for a vertical scan)
  Real across;  // coordinate the distance is measured on (y for a vertical scan)
  // Copied once from the caller's best before the scan, so the bound stays fixed while best
  // shrinks; only its magnitude is used, so a negative starting best searches the same distance.
  Real range;   // the best value passed in; |range| bounds the search
  // Point at the caller's variables and are written on each accepted hit, so a probe that finds
  // nothing leaves them as they were.
  Real* best;
  Angle* angle;
  // Stays NO_HIT unless a segment is accepted; scanOne hands it back to the caller's flags either
  // way.
  std::uint8_t flags = NO_HIT;
  bool found = false;
};

// Both accepts any sign; BelowOnly keeps d >= 0 (surface at or past the probe in the positive
// direction), AboveOnly keeps d < 0.
enum class Side { Both, BelowOnly, AboveOnly };

// Vertical scans measure along y at the probe's x; horizontal ones along x at the probe's y.
template <bool Vertical>
inline void testSegment(const CollisionSegment& s, RealVec origin, Probe& p, Side side) {
  const Real originAlong = Vertical ? origin.x : origin.y;
  const Real originAcross = Vertical ? origin.y : origin.x;
  const Real startAlong = Vertical ? s.start.x : s.start.y;
  const Real startAcross = Vertical ? s.start.y : s.start.x;
  const Real deltaAlong = Vertical ? s.delta.x : s.delta.y;
  const Real ratio = Vertical ? s.slope : s.inverseSlope;

  // low is the segment's start end and high its other end, both shifted by the stage origin; low
  // exceeds high when the segment runs backwards.
  const Real low = originAlong + startAlong;
  const Real high = originAlong + (startAlong + deltaAlong);
  // The lower end is excluded and the higher one included, whichever way the segment runs.
  if (high >= low) {
    if (!(low < p.along && p.along <= high)) return;
  } else {
    if (!(high < p.along && p.along <= low)) return;
  }
  // The crossing coordinate at the probe's along value minus the probe's own. Example, vertical
  // scan, origin (0,0): start (10,20), delta (10,5), slope 0.5, probe (14,18): 10 < 14 <= 20, so d
  // = 20 + 4 * 0.5 - 18 = 4, a surface 4 below the probe.
  const Real d = ((originAcross + startAcross) + (p.along - low) * ratio) - p.across;
  if (d.abs() > p.range.abs()) return;
  if (side == Side::BelowOnly && d < Real(0.0f)) return;
  if (side == Side::AboveOnly && d >= Real(0.0f)) return;
  // Using <= lets a later segment at the same distance replace an earlier one; comparing against
  // the best so far narrows the search as hits are found.
  if (d.abs() <= p.best->abs()) {
    *p.best = d;
    *p.angle = s.angle;
    p.flags = s.flags;
    p.found = true;
  }
}

Probe makeProbe(bool vertical, RealVec point, Real& best, Angle& angle) {
  Probe p;
  p.along = vertical ? point.x : point.y;
  p.across = vertical ? point.y : point.x;
  p.range = best;
  p.best = &best;
  p.angle = &angle;
  return p;
}

template <bool Vertical>
bool scanOne(const StageCollision& stage, RealVec point, Real& best, Angle& angle,
             std::uint8_t& flags, int key) {
  const SegmentSpan list = stage.listFor(key);
  // An empty list returns before anything is written, so best, angle and flags keep their input
  // values.
  if (list.empty()) return false;
  Probe p = makeProbe(Vertical, point, best, angle);
  const std::uint8_t mask = flags;
  for (const CollisionSegment& s : list) {
    // Segments sharing no bit with the requested mask, and chain-end segments, are never tested.
    if ((s.flags & mask) == 0 || (s.flags & CHAIN_END) != 0) continue;
    testSegment<Vertical>(s, stage.origin, p, Side::Both);
  }
  // Overwritten even on a miss, which reports NO_HIT.
  flags = p.flags;
  return p.found;
}

template <bool Vertical>
bool scanTwo(const StageCollision& stage, RealVec p1, Real& best1, Angle& angle1, RealVec p2,
             Real& best2, Angle& angle2, std::uint8_t& flags, int key, Side side) {
  const SegmentSpan list = stage.listFor(key);
  if (list.empty()) return false;
  Probe a = makeProbe(Vertical, p1, best1, angle1);
  Probe b = makeProbe(Vertical, p2, best2, angle2);
  const std::uint8_t mask = flags;
  // Both probes test every segment in the same pass, each keeping its own best.
  for (const CollisionSegment& s : list) {
    if ((s.flags & mask) == 0 || (s.flags & CHAIN_END) != 0) continue;
    testSegment<Vertical>(s, stage.origin, a, side);
    testSegment<Vertical>(s, stage.origin, b, side);
  }
  flags = static_cast<std::uint8_t>(a.flags | b.flags);
  return a.found || b.found;
}

RealVec floored(RealVec p) { return RealVec(p.x.floor(), p.y.floor()); }

// The four two-sided pairs differ in their probes, their scan direction and their sign.
Real pairSensor(SensorBody body, SensorResult& r, RealVec p1, RealVec p2, bool vertical,
                bool negated) {
  p1 = floored(p1);
  p2 = floored(p2);
  const Real range = r.distance;
  // Only the magnitude bounds the search; the sign is chosen so that after the flip below a probe
  // that found nothing reads +range. Example, range 24 on a ceiling pair: d1 starts at -24, a miss
  // leaves it, and the flip turns it into 24, the full range as free space.
  Real d1 = negated ? -range : range;
  Real d2 = d1;
  const bool found =
      vertical
          ? scanTwo<true>(body.terrain, p1, d1, body.angleLeft, p2, d2, body.angleRight, r.flags,
                          body.collisionLayer, Side::Both)
          : scanTwo<false>(body.terrain, p1, d1, body.angleLeft, p2, d2, body.angleRight, r.flags,
                           body.collisionLayer, Side::Both);
  r.found = found;
  // On a miss both distances report the whole range as free space, and r.angle is left as it was.
  if (!found) {
    r.distance = range.floor().abs();
    r.other = r.distance;
    return r.distance;
  }
  // Ceiling and left-wall scans measure toward negative coordinates; flipping the sign makes
  // positive mean free space in the direction the sensor looks, as for floor and right wall.
  if (negated) {
    d1 = -d1;
    d2 = -d2;
  }
  // The smaller signed value wins, so a probe already inside the solid beats one with free space;
  // on equal distances the second probe is chosen.
  if (d1 < d2) {
    r.distance = d1.floor();
    r.angle = body.angleLeft;
    r.other = d2.floor();
  } else {
    r.distance = d2.floor();
    r.angle = body.angleRight;
    r.other = d1.floor();
  }
  return r.distance;
}

Real singleSensor(const StageCollision& terrain, RealVec probe, int layer, SensorResult& r, bool vertical, bool negated) {
  probe = floored(probe);
  const Real range = r.distance;
  Real best = range;
  const bool found = vertical ? scanOne<true>(terrain, probe, best, r.angle, r.flags, layer)
                              : scanOne<false>(terrain, probe, best, r.angle, r.flags, layer);
  r.found = found;
  // A miss reports the range's magnitude as free space; a hit is sign-flipped for the ceiling and
  // left sensors as in pairSensor.
  Real distance = !found ? range.abs() : (negated ? -best : best);
  r.distance = distance.floor();
  return r.distance;
}

RealVec offset(RealVec p, Real dx, Real dy) { return RealVec(p.x + dx, p.y + dy); }

}  // namespace

// The public scans take the probe as given, without flooring, and accept hits on both sides.
bool scanVertical(const StageCollision& terrain, RealVec probe, Real& best, Angle& angle, std::uint8_t& flags, int key) {
  return scanOne<true>(terrain, probe, best, angle, flags, key);
}

bool scanHorizontal(const StageCollision& terrain, RealVec probe, Real& best, Angle& angle, std::uint8_t& flags, int key) {
  return scanOne<false>(terrain, probe, best, angle, flags, key);
}

bool scanVerticalPair(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                      Angle& angle2, std::uint8_t& flags, int key) {
  return scanTwo<true>(terrain, p1, best1, angle1, p2, best2, angle2, flags, key, Side::Both);
}

bool scanHorizontalPair(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                        Angle& angle2, std::uint8_t& flags, int key) {
  return scanTwo<false>(terrain, p1, best1, angle1, p2, best2, angle2, flags, key, Side::Both);
}

bool scanVerticalPairOneSided(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                              Angle& angle2, std::uint8_t& flags, int key, bool acceptBelow) {
  // Each best starts at the far end of the accepted side, so any accepted candidate beats it.
  best1 = acceptBelow ? -best1.abs() : best1.abs();
  best2 = acceptBelow ? -best2.abs() : best2.abs();
  return scanTwo<true>(terrain, p1, best1, angle1, p2, best2, angle2, flags, key,
                       acceptBelow ? Side::BelowOnly : Side::AboveOnly);
}

// Probes at (x - ox, y + oy) and (x + ox, y + oy), scanned vertically; angleLeft receives the left
// probe's angle.
Real floorSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  return pairSensor(body, r, offset(pos, -o.x, o.y), offset(pos, o.x, o.y), true, false);
}

Real ceilingSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  // Mirrors the floor pair above the centre, one pixel higher: (x - ox, y - oy - 1) and (x + ox, y
  // - oy - 1).
  const RealVec p1 = offset(offset(pos, -o.x, -o.y), 0.0f, -1.0f);
  const RealVec p2 = offset(offset(pos, o.x, -o.y), 0.0f, -1.0f);
  return pairSensor(body, r, p1, p2, true, true);
}

Real leftWallSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  // Probes one pixel past the left reach, x - ox - 1, at y - oy and y + oy, scanned horizontally.
  const RealVec p1 = offset(offset(pos, -o.x, -o.y), -1.0f, 0.0f);
  const RealVec p2 = offset(offset(pos, -o.x, o.y), -1.0f, 0.0f);
  return pairSensor(body, r, p1, p2, false, true);
}

Real rightWallSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  // Probes at x + ox, at y - oy and y + oy, scanned horizontally.
  return pairSensor(body, r, offset(pos, o.x, -o.y), offset(pos, o.x, o.y), false, false);
}

namespace {

// Landing (acceptBelow false: floors the feet have sunk into) and head (acceptBelow true: a
// ceiling the head has entered, seen from a probe above the head) pairs.
bool oneSidedPair(SensorBody body, SensorResult& r, RealVec p1, RealVec p2, bool head) {
  p1 = floored(p1);
  p2 = floored(p2);
  // Only the magnitude matters, since scanVerticalPairOneSided resets each sign to the far end of
  // the accepted side.
  Real d1 = r.distance;
  Real d2 = r.distance;
  std::uint8_t flags = r.flags;
  if (!scanVerticalPairOneSided(body.terrain, p1, d1, body.angleLeft, p2, d2, body.angleRight, flags,
                                body.collisionLayer, head)) {
    // A miss leaves r untouched, as flags is a local copy; the angles are written only on hits, so
    // they keep their values too.
    return false;
  }
  r.found = true;
  r.flags = flags;
  // Landing keeps the more negative d, the deeper sink into the floor; head keeps the larger d. A
  // probe that found nothing holds +range for landing and -range for head, so with a nonzero range
  // it is never chosen while the other probe hit; equal values go to the second probe.
  const bool first = head ? d1 > d2 : d1 < d2;
  const Real chosen = first ? d1 : d2;
  const Real unchosen = first ? d2 : d1;
  r.angle = first ? body.angleLeft : body.angleRight;
  // The head case is negated so its distance reads as a depth into the ceiling, zero or negative,
  // and an unfound head probe's other reads +range.
  r.distance = head ? (-chosen).floor() : chosen.floor();
  r.other = head ? (-unchosen).floor() : unchosen.floor();
  return true;
}

}  // namespace

bool landingSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  return oneSidedPair(body, r, offset(pos, -o.x, o.y), offset(pos, o.x, o.y), false);
}

bool headSensorPair(SensorBody body, SensorResult& r, RealVec o) {
  const RealVec pos = body.position;
  const RealVec p1 = offset(offset(pos, -o.x, -o.y), 0.0f, -1.0f);
  const RealVec p2 = offset(offset(pos, o.x, -o.y), 0.0f, -1.0f);
  return oneSidedPair(body, r, p1, p2, true);
}

Real floorSensor(const StageCollision& terrain, RealVec pos, int layer, SensorResult& r, RealVec o) {
  // One probe at pos + (ox, oy); unlike the pairs, the angle goes to r.angle and the flag mask is
  // read from r.flags.
  return singleSensor(terrain, offset(pos, o.x, o.y), layer, r, true, false);
}

Real ceilingSensor(const StageCollision& terrain, RealVec pos, int layer, SensorResult& r, RealVec o) {
  // Uses x + ox rather than a mirrored offset, one pixel above y - oy.
  return singleSensor(terrain, offset(offset(pos, o.x, -o.y), 0.0f, -1.0f), layer, r, true, true);
}

Real leftWallSensor(const StageCollision& terrain, RealVec pos, int layer, SensorResult& r, Real reach) {
  // One pixel past the reach on the left: x - reach - 1.
  return singleSensor(terrain, offset(offset(pos, -reach, 0.0f), -1.0f, 0.0f), layer, r, false, true);
}

Real rightWallSensor(const StageCollision& terrain, RealVec pos, int layer, SensorResult& r, Real reach) {
  return singleSensor(terrain, offset(pos, reach, 0.0f), layer, r, false, false);
}

Real floorSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach) {
  // The At variants shift the base point along the scan axis only, by reach.
  return singleSensor(terrain, offset(base, 0.0f, reach), layer, r, true, false);
}

Real ceilingSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach) {
  return singleSensor(terrain, offset(offset(base, 0.0f, -reach), 0.0f, -1.0f), layer, r, true, true);
}

Real leftWallSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach) {
  return singleSensor(terrain, offset(offset(base, -reach, 0.0f), -1.0f, 0.0f), layer, r, false, true);
}

Real rightWallSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach) {
  return singleSensor(terrain, offset(base, reach, 0.0f), layer, r, false, false);
}

}  // namespace vk
