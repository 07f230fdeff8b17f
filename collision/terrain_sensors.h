// Terrain sensors: where a vertical or horizontal line through a probe point crosses the nearest
// collision segment of a character's layer, within a search range.
//
// Distances are signed: positive is free space between the probe and the surface in the direction
// the sensor looks, negative is how deep the probe already is inside the solid. Every probe point
// is floored before scanning, and every distance a sensor hands back is a whole number. Ceiling and
// left-side probes lie one pixel further out than floor and right-side probes.
#pragma once

#include <cstdint>

#include "collision/collision_segment.h"
#include "collision/stage_collision.h"
#include "core/angle.h"
#include "core/real.h"

namespace vk {

// In/out record of one sensor query.
struct SensorResult {
  Real distance;        // in: the search range; out: the chosen distance
  Real other;           // pairs: the distance of the probe that was not chosen
  Angle angle;          // out: angle of the chosen segment; unchanged when nothing was found
  std::uint8_t flags = 0;  // in: the CollisionFlags mask; out: flags found (NO_HIT for a miss)
  bool found = false;
};

// What a sensor reads of a character: the terrain it moves over, its centre and collision layer,
// and the two fields that receive the angles found by the first (left or upper) and second probe
// of a pair.
struct SensorBody {
  const StageCollision& terrain;
  RealVec position;
  int collisionLayer = 0;
  Angle& angleLeft;
  Angle& angleRight;
};

// ---- Scans over the terrain's collision list of a layer key (probes in stage coordinates) ----
// One probe: best is the in/out distance (in: the range, whose absolute value bounds the search).
bool scanVertical(const StageCollision& terrain, RealVec probe, Real& best, Angle& angle, std::uint8_t& flags, int key);
bool scanHorizontal(const StageCollision& terrain, RealVec probe, Real& best, Angle& angle, std::uint8_t& flags, int key);
// Two probes in one pass over the list; flags out is the OR of both probes' outputs.
bool scanVerticalPair(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                      Angle& angle2, std::uint8_t& flags, int key);
bool scanHorizontalPair(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                        Angle& angle2, std::uint8_t& flags, int key);
// Accepts only distances >= 0 (acceptBelow) or only distances < 0.
bool scanVerticalPairOneSided(const StageCollision& terrain, RealVec p1, Real& best1, Angle& angle1, RealVec p2, Real& best2,
                              Angle& angle2, std::uint8_t& flags, int key, bool acceptBelow);

// ---- Pair sensors: return the chosen (nearer) distance; offsets (ox, oy) ----
Real floorSensorPair(SensorBody body, SensorResult& r, RealVec offsets);
Real ceilingSensorPair(SensorBody body, SensorResult& r, RealVec offsets);
Real leftWallSensorPair(SensorBody body, SensorResult& r, RealVec offsets);
Real rightWallSensorPair(SensorBody body, SensorResult& r, RealVec offsets);
// One-sided pairs: return found; nothing of r is written when nothing was found.
bool landingSensorPair(SensorBody body, SensorResult& r, RealVec offsets);
bool headSensorPair(SensorBody body, SensorResult& r, RealVec offsets);

// ---- Single sensors: return the distance; the angle goes to r.angle ----
Real floorSensor(const StageCollision& terrain, RealVec position, int layer, SensorResult& r, RealVec offsets);
Real ceilingSensor(const StageCollision& terrain, RealVec position, int layer, SensorResult& r, RealVec offsets);
Real leftWallSensor(const StageCollision& terrain, RealVec position, int layer, SensorResult& r, Real reach);
Real rightWallSensor(const StageCollision& terrain, RealVec position, int layer, SensorResult& r, Real reach);
Real floorSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach);
Real ceilingSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach);
Real leftWallSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach);
Real rightWallSensorAt(const StageCollision& terrain, RealVec base, int layer, SensorResult& r, Real reach);

}  // namespace vk
