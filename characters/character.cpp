// Character: construction, the per-tick order, moving, curling, keeping inside the stage, being
// pushed by solid objects, and the clearance query.
#include "characters/character.h"

#include <stdexcept>

#include "characters/character_events.h"
#include "collision/terrain_response.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

// Base values become run-time values here: scaled(16.0f) is 48 in the 3x build and 64 in the 4x
// build.
Real scaled(float base) { return Real(base) * Real(SCALE); }

// Each half-extent is scaled and then floored on its own, so STANDING_RADIUS {9, 20} becomes {27,
// 60} at SCALE 3 and {36, 80} at SCALE 4.
RealVec scaledRadius(character::BaseSize base) {
  return RealVec(scaled(base.x).floor(), scaled(base.y).floor());
}

// Only the three motion values change, so switching between normal and super form leaves every
// other field alone; NORMAL_MOTION's top speed of 6 becomes 24 at SCALE 4.
void setMotion(Character& c, const character::MotionSet& m) {
  c.topSpeed = scaled(m.topSpeed);
  c.acceleration = scaled(m.acceleration);
  c.deceleration = scaled(m.deceleration);
}

Character::Character(RealVec startPosition, int creationParam, Controller* inputController,
                     int index)
    : controller(inputController),
      playerIndex(index) {
  // tick reads the controller on every call, so a character cannot exist without one.
  if (controller == nullptr) throw std::invalid_argument("character without a controller");
  param = creationParam;
  position = startPosition;
  // The draw scale is SCALE over 4: 0.75 in the 3x build and 1 in the 4x build.
  scale = RealVec(Real(SCALE) / Real(4.0f), Real(SCALE) / Real(4.0f));
  setMotion(*this, character::NORMAL_MOTION);
}

// The first call only sets the character up, because setUp moves phase to 1; ticking starts with
// the second call.
void Character::runRoutine(PlayerTable* table, std::uint8_t ownKind) {
  if (phase == 0) {
    setUp(ownKind);
  } else if (phase == 1) {
    tick(table);
  }
}

void Character::setUp(std::uint8_t characterKind) {
  phase = 1;
  radius = scaledRadius(character::STANDING_RADIUS);
  layer = 3;
  drawFlags = 0;
  kind = characterKind;
  setMotion(*this, character::NORMAL_MOTION);
  collisionLayer = 0;
  flipCount = 0;
  flipSpeed = Angle(0x4000000);
  superForm = 0;
  gravityReversed = 0;
  animation = character::ANIM_STAND;
}

void Character::tick(PlayerTable* table) {
  buttonsHeld = controller->held();
  buttonsPressed = controller->pressed();

  // On level ground, a charged dash or a jump that fires replaces all of the walking steps for
  // that tick.
  if (!has(AIRBORNE) && !has(ROLLING)) {
    if (!holdsIdlePose()) {
      if (chargedDash()) {
      } else if (tryJump()) {
      } else {
        slopeWalk();
        groundControl();
        startRollOrCrouch();
        keepInsideStage();
        move(false);
        senseGround();
        slipCheck();
      }
    }
  } else if (has(AIRBORNE)) {
    // Rokko's glide, drop, slide and climb replace the normal airborne steps while active.
    if (has(ROLLING) || !specialAirborneTick()) {
      jumpControl();
      airControl();
      keepInsideStage();
      move(true);
      airRotate();
      airCollide();
    }
  } else if (forcedRoll != 0 || !tryJump()) {
    slopeRoll();
    rollControl();
    keepInsideStage();
    move(false);
    senseGround();
    slipCheck();
  }

  superCountdown();
  afterMove();
  // These are saved after afterMove, so next tick's sensing sees the angles that this tick ended
  // with.
  prevSensorAngleLeft = sensorAngleLeft;
  prevSensorAngleRight = sensorAngleRight;

  animate();
  // animate clears both mirror bits, so MIRROR_Y is toggled after it for an upside-down character
  // to be drawn flipped.
  if (gravityReversed != 0) drawFlags ^= DrawFlags::MIRROR_Y;
  afterAnimate();
  markVisible(table);

  // The clamp runs last, after every step that changes groundSpeed; at SCALE 3 the speed stays
  // within -72..72.
  const Real limit = scaled(character::GROUND_SPEED_LIMIT);
  if (groundSpeed >= limit) {
    groundSpeed = limit;
  } else if (groundSpeed < -limit) {
    groundSpeed = -limit;
  }
}

void Character::move(bool applyGravity) {
  // Velocity stays in the character's own frame, and only the displacement on screen is flipped
  // while gravity is reversed.
  const RealVec d = gravityReversed != 0 ? RealVec(velocity.x, -velocity.y) : velocity;
  lastMove = d;
  position += d;
  // Gravity is added after the move, so it first affects the next tick's displacement.
  if (applyGravity) velocity.y += GRAVITY();
}

void Character::beginTick() {
  drawFlags &= ~DrawFlags::VISIBLE;
  // Clearing the BLOCKED bits here is what makes them last a single tick.
  status &= ~BLOCKED_ANY;
}

void Character::keepInsideStage() {
  // The test uses where the character would be after this tick's velocity, but the clamp sets the
  // edge position itself; speeds are zeroed only when a clamp happens.
  const Real x = position.x + velocity.x;
  const Real margin = scaled(16.0f);
  const Real right = Real(static_cast<float>(SCREEN_WIDTH)) - margin;
  if (x < margin) {
    position.x = margin;
  } else if (x > right) {
    position.x = right;
  } else {
    return;
  }
  velocity.x = 0.0f;
  groundSpeed = 0.0f;
}

void Character::curl() {
  radius = scaledRadius(character::BALL_RADIUS);
  // The centre moves toward the feet by the difference in half heights, for example 80 - 60 = 20
  // pixels at SCALE 4, so the feet stay where they were.
  const Real shift = scaledRadius(character::STANDING_RADIUS).y - radius.y;
  const Real y = position.y.floor();
  position.y.setWholePart(gravityReversed != 0 ? y - shift : y + shift);
}

namespace {

// Moves the centre so that the feet stay put when the half height changes from oldHalfHeight to
// the standing one: towards the feet for a smaller old radius, upside down when the ground is at
// or beyond a quarter turn.
void keepFeetWhenStanding(Character& c, Real oldHalfHeight) {
  // Coming from a ball at SCALE 4, d is 60 - 80 = -20, which raises the centre by 20 on level
  // ground; each flip below reverses that direction.
  Real d = oldHalfHeight - scaledRadius(character::STANDING_RADIUS).y;
  if (c.gravityReversed != 0) d = -d;
  if (c.groundAngle <= Angle(0xC0000000u) || c.groundAngle >= Angle(0x40000000u)) d = -d;
  c.position.y.setWholePart(c.position.y.floor() + d);
}

}  // namespace

void Character::uncurl() {
  // The old half height has to be read before the radius is overwritten.
  const Real old = radius.y;
  radius = scaledRadius(character::STANDING_RADIUS);
  keepFeetWhenStanding(*this, old);
}

void Character::land(bool fromAir, bool /*keepState*/) {
  prevSensorAngleLeft = Angle(0);
  prevSensorAngleRight = Angle(0);
  bool keepBall = false;
  if (fromAir) {
    // A forced roll that lands from the air keeps the ball radius and the ROLLING bit.
    if (forcedRoll != 0) {
      keepBall = true;
    } else {
      animation = character::ANIM_WALK;
    }
  }
  if (!keepBall) {
    const Real old = radius.y;
    radius = scaledRadius(character::STANDING_RADIUS);
    // Only a character that was rolling gets its feet re-anchored and the walking animation.
    if (has(ROLLING)) {
      status &= ~ROLLING;
      animation = character::ANIM_WALK;
      keepFeetWhenStanding(*this, old);
    }
  }
  status &= ~(AIRBORNE | ROLL_JUMP | PUSHING);
  jumping = 0;
  flipAngle = Angle(0);
  flipType = 0;
  flipCount = 0;
  characterEvent(*this, "land");
}

// The vertical axis is resolved first, then the horizontal one. On each axis the character jumps
// to the target's whole part unless that side is already blocked this tick, and then probes
// terrain ahead; a negative distance means overlap, and the character is moved back out and marked
// blocked.
void Character::pushWithTerrain(RealVec target, std::uint32_t pushFlags) {
  const RealVec upright(radius.x, radius.y);
  const Real dy = target.y.floor() - position.y.floor();
  if (dy < Real(0.0f)) {
    if (!has(BLOCKED_ABOVE)) {
      position.y.setWholePart(target.y);
      // A pusher's own flag is set before the probe, so the terrain correction is skipped when
      // that pusher blocks from the opposite side.
      status |= pushFlags & BLOCKED_BELOW;
      SensorResult r;
      r.distance = SENSOR_RANGE();
      r.flags = CollisionFlags::CEILING;
      const Real d = ceilingSensorPair(sensorBody(), r, upright);
      if (d < Real(0.0f) && !has(BLOCKED_BELOW)) {
        position.y.setWholePart(position.y.floor() - d);
        // When the pusher also blocks from above, the character is squeezed and becomes airborne.
        if ((pushFlags & BLOCKED_ABOVE) != 0) status |= AIRBORNE;
        status |= BLOCKED_ABOVE;
      }
    }
  } else if (dy > Real(0.0f)) {
    if (!has(BLOCKED_BELOW)) {
      position.y.setWholePart(target.y);
      status |= pushFlags & BLOCKED_ABOVE;
      SensorResult r;
      r.distance = SENSOR_RANGE();
      r.flags = CollisionFlags::FLOOR;
      const Real d = floorSensorPair(sensorBody(), r, upright);
      if (d < Real(0.0f) && !has(BLOCKED_ABOVE)) {
        position.y.setWholePart(position.y.floor() + d);
        if ((pushFlags & BLOCKED_BELOW) != 0) status |= AIRBORNE;
        status |= BLOCKED_BELOW;
      }
    }
  }

  // The side probes use SIDE_REACH, not the current radius: 33 at SCALE 3 and 44 at SCALE 4.
  const RealVec sideways(scaled(character::SIDE_REACH).floor(), radius.y);
  const Real dx = target.x.floor() - position.x.floor();
  if (dx < Real(0.0f)) {
    if (!has(BLOCKED_LEFT)) {
      position.x.setWholePart(target.x);
      status |= pushFlags & BLOCKED_RIGHT;
      SensorResult r;
      r.distance = SENSOR_RANGE();
      r.flags = CollisionFlags::LEFT_WALL;
      const Real d = leftWallSensorPair(sensorBody(), r, sideways);
      if (d < Real(0.0f) && !has(BLOCKED_RIGHT)) {
        position.x.setWholePart(position.x.floor() - d);
        status |= BLOCKED_LEFT;
      }
    }
  } else if (dx > Real(0.0f)) {
    if (!has(BLOCKED_RIGHT)) {
      position.x.setWholePart(target.x);
      status |= pushFlags & BLOCKED_LEFT;
      SensorResult r;
      r.distance = SENSOR_RANGE();
      r.flags = CollisionFlags::RIGHT_WALL;
      const Real d = rightWallSensorPair(sensorBody(), r, sideways);
      if (d < Real(0.0f) && !has(BLOCKED_LEFT)) {
        position.x.setWholePart(position.x.floor() + d);
        status |= BLOCKED_RIGHT;
      }
    }
  }
  // Every bit of pushFlags ends up set, whichever axes moved.
  status |= pushFlags;
}

Real Character::clearance(Angle direction) {
  // Both sensor angles are overwritten as a side effect, so the terrain sensors read from this
  // direction.
  sensorAngleRight = direction;
  sensorAngleLeft = direction;
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = direction;
  const RealVec upright(radius.x, radius.y);
  const RealVec sideways(radius.y, radius.x);
  // Adding an eighth of a turn and keeping the top two bits rounds to the nearest quarter:
  // 0x70000000 becomes 0x90000000 and then 0x80000000, so the ceiling pair is used, while
  // 0x10000000 selects the floor pair. Wall probes swap the radius axes.
  switch (static_cast<std::uint32_t>((direction + Angle(0x20000000u)).raw()) & 0xC0000000u) {
    case 0x00000000u:
      r.flags = CollisionFlags::FLOOR;
      return floorSensorPair(sensorBody(), r, upright);
    case 0x40000000u:
      r.flags = CollisionFlags::LEFT_WALL;
      return leftWallSensorPair(sensorBody(), r, sideways);
    case 0x80000000u:
      r.flags = CollisionFlags::CEILING;
      return ceilingSensorPair(sensorBody(), r, upright);
    default:
      r.flags = CollisionFlags::RIGHT_WALL;
      return rightWallSensorPair(sensorBody(), r, sideways);
  }
}

void Character::airCollide() { collideInAir(*this); }

}  // namespace vk
