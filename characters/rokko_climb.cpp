// Rokko's wall climb and ledge climb: grabbing a wall, climbing up and down it with UP and DOWN
// (frames 67..72, one every fourth tick, forwards going up and backwards going down), standing on
// a floor reached below, jumping off the wall, and the four fixed steps over a wall's top.
//
// While climbing, textureOffset holds the anchor: where the climb started, its y following the
// climb. Being moved sideways off the anchor (a moving object) makes Rokko let go.
#include "characters/character_events.h"
#include "characters/rokko.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

namespace {

// Climbing speed (base units per tick), normal and in super form.
constexpr float CLIMB_SPEED = 1.0f;
constexpr float SUPER_CLIMB_SPEED = 2.0f;
// The wall ends above Rokko when the wall probe finds it this far away or further.
constexpr float WALL_END = 4.0f;
// Stepping down from the first ledge frame back onto the wall.
constexpr float LEDGE_BACK_STEP = 3.0f;
// The ledge probe looks this far beyond the body's side; the floor on the ledge must lie within
// LEDGE_FLOOR_REACH of the centre's height.
constexpr float LEDGE_PROBE_OUT = 3.0f;
constexpr float LEDGE_FLOOR_REACH = 4.0f;
// Jumping off a wall: away from it and up (base units per tick).
constexpr float WALL_JUMP_X = 4.0f;
constexpr float WALL_JUMP_Y = -3.5f;
// Ticks per climbing frame, less one.
constexpr std::uint8_t CLIMB_FRAME_TICKS = 3;

// The four steps over a ledge: frame, move toward the facing side, move towards the head, ticks.
struct LedgeStep {
  int frame;
  float dx;
  float dy;
  std::int16_t ticks;
};
constexpr LedgeStep LEDGE_STEPS[4] = {
    {character::ROKKO_LEDGE_FRAMES[0], 3.0f, -3.0f, 6},
    {character::ROKKO_LEDGE_FRAMES[1], 8.0f, -10.0f, 6},
    {character::ROKKO_LEDGE_FRAMES[2], -7.0f, -12.0f, 6},
    {character::ROKKO_LEDGE_FRAMES[3], 8.0f, -5.0f, 6},
};
constexpr std::uint8_t LEDGE_STEP_COUNT = 4;

}  // namespace

void Rokko::startClimb() {
  groundSpeed = 0.0f;
  velocity = RealVec(0.0f, 0.0f);
  moveState = RokkoMove::CLIMBING;
  frame = character::ROKKO_CLIMB_FIRST;
  frameTimer = character::HOLD_FRAME_TIMER;
  scriptPos = 0;
  climbTimer = CLIMB_FRAME_TICKS;
  textureOffset = position;
  characterEvent(*this, "climb");
}

Real Rokko::wallProbe() {
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = sensorAngleRight;
  if (facingLeft()) {
    r.flags = CollisionFlags::LEFT_WALL;
    return leftWallSensorAt(world->collision, position, collisionLayer, r, radius.x);
  }
  r.flags = CollisionFlags::RIGHT_WALL;
  return rightWallSensorAt(world->collision, position, collisionLayer, r, radius.x);
}

Real Rokko::climbFloorProbe() {
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = sensorAngleRight;
  Real d;
  if (gravityReversed != 0) {
    r.flags = CollisionFlags::CEILING;
    d = ceilingSensorAt(world->collision, position, collisionLayer, r, radius.x);
  } else {
    r.flags = CollisionFlags::FLOOR;
    d = floorSensorAt(world->collision, position, collisionLayer, r, radius.x);
  }
  sensorAngleRight = r.angle;
  return d;
}

void Rokko::standFromClimb(Real d) {
  if (gravityReversed != 0) {
    position.y.setWholePart(position.y.floor() - d);
    groundAngle = mirrorAngle(sensorAngleRight);
  } else {
    position.y.setWholePart(position.y.floor() + d);
    groundAngle = sensorAngleRight;
  }
  groundSpeed = 0.0f;
  velocity = RealVec(0.0f, 0.0f);
  land(false, false);
  animation = character::ANIM_STAND;
}

void Rokko::climbStep() {
  if (position.x != textureOffset.x || has(ON_OBJECT)) {
    dropFromWall();
    return;
  }
  groundSpeed = 0.0f;
  velocity = RealVec(0.0f, 0.0f);
  const bool reversed = gravityReversed != 0;
  const Real speed = scaled(superForm != 0 ? SUPER_CLIMB_SPEED : CLIMB_SPEED);
  int direction = 0;
  if (held(button::UP)) {
    const Real d = wallProbe();
    if (d >= scaled(WALL_END)) {
      startLedgeClimb();
      return;
    }
    if (d != Real(0.0f)) {
      climbAnimate(0);
      return;
    }
    direction = 1;
    // Up the wall, towards the head: out of a ceiling (a floor while reversed) met on the way.
    SensorResult r;
    r.distance = SENSOR_RANGE();
    r.angle = sensorAngleRight;
    if (reversed) {
      position.y += speed;
      r.flags = CollisionFlags::FLOOR;
      const Real c = floorSensorAt(world->collision, position, collisionLayer, r, radius.x);
      sensorAngleRight = r.angle;
      if (c < Real(0.0f)) {
        position.y.setWholePart(position.y.floor() + c);
        climbAnimate(1);
        return;
      }
    } else {
      position.y -= speed;
      r.flags = CollisionFlags::CEILING;
      const Real c = ceilingSensorAt(world->collision, position, collisionLayer, r, radius.x);
      sensorAngleRight = r.angle;
      if (c < Real(0.0f)) {
        position.y.setWholePart(position.y.floor() - c);
        climbAnimate(1);
        return;
      }
      if (position.y < scaled(character::STAGE_TOP)) position.y = scaled(character::STAGE_TOP);
    }
  } else if (held(button::DOWN)) {
    if (frame == character::ROKKO_LEDGE_FRAMES[0]) {
      // Back from the first ledge frame onto the wall.
      frame = character::ROKKO_CLIMB_FIRST;
      position.y += reversed ? -scaled(LEDGE_BACK_STEP) : scaled(LEDGE_BACK_STEP);
      position.x += facingLeft() ? -scaled(LEDGE_BACK_STEP) : scaled(LEDGE_BACK_STEP);
    }
    if (wallProbe() != Real(0.0f)) {
      dropFromWall();
      return;
    }
    const Real d = climbFloorProbe();
    if (d < Real(0.0f)) {
      standFromClimb(d);
      return;
    }
    position.y += reversed ? -speed : speed;
    direction = -1;
  } else if (position.y != textureOffset.y && wallProbe() != Real(0.0f)) {
    dropFromWall();
    return;
  }
  textureOffset.y = position.y;
  climbAnimate(direction);
}

void Rokko::climbAnimate(int direction) {
  // With no sideways input, a floor reached under the feet ends the climb standing on it; with a
  // direction held no probe is made and d keeps the full range.
  Real d = SENSOR_RANGE();
  if (!held(button::LEFT | button::RIGHT)) {
    d = climbFloorProbe();
    if (d < Real(0.0f)) {
      standFromClimb(d);
      return;
    }
  }
  // The frame timer runs unless Rokko hangs still exactly on a floor; the frame moves only while
  // climbing, forwards up and backwards down, wrapping within the cycle.
  if (direction != 0 || d != Real(0.0f)) {
    const int t = climbTimer - 1;
    if (t < 0) {
      climbTimer = CLIMB_FRAME_TICKS;
      int f = frame + direction;
      if (f < character::ROKKO_CLIMB_FIRST) f = character::ROKKO_CLIMB_LAST;
      if (f > character::ROKKO_CLIMB_LAST) f = character::ROKKO_CLIMB_FIRST;
      frame = static_cast<std::int16_t>(f);
    } else {
      climbTimer = static_cast<std::uint8_t>(t);
    }
  }
  frameTimer = character::HOLD_FRAME_TIMER;
  scriptPos = 0;

  if (!pressed(JUMP_BUTTONS)) return;
  // Jump off the wall, away from it, curled into a ball.
  velocity += RealVec(scaled(WALL_JUMP_X), scaled(WALL_JUMP_Y));
  status ^= FACING_LEFT;
  if (facingLeft()) velocity.x = -velocity.x;
  status = (status & ~PUSHING) | AIRBORNE | ROLLING;
  jumping = 1;
  radius = scaledRadius(character::BALL_RADIUS);
  animation = character::ANIM_BALL;
  moveState = RokkoMove::NONE;
  characterEvent(*this, "walljump");
}

void Rokko::startLedgeClimb() {
  const Real out = radius.x + scaled(LEDGE_PROBE_OUT);
  const RealVec base(facingLeft() ? position.x - out : position.x + out, position.y);
  const bool reversed = gravityReversed != 0;
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = sensorAngleRight;
  Real d;
  if (reversed) {
    r.flags = CollisionFlags::CEILING;
    d = ceilingSensorAt(world->collision, base, collisionLayer, r, Real(0.0f));
  } else {
    r.flags = CollisionFlags::FLOOR;
    d = floorSensorAt(world->collision, base, collisionLayer, r, Real(0.0f));
  }
  if (d >= scaled(LEDGE_FLOOR_REACH) || d < -scaled(LEDGE_FLOOR_REACH)) {
    dropFromWall();
    return;
  }
  position.y.setWholePart(reversed ? position.y.floor() - d : position.y.floor() + d);
  moveState = RokkoMove::LEDGE_CLIMB;
  characterEvent(*this, "ledge");
  if (frame != character::ROKKO_LEDGE_FRAMES[0]) {
    climbTimer = 0;
    ledgeStep();
  }
}

void Rokko::ledgeStep() {
  const std::uint8_t s = climbTimer;
  // climbTimer counts the steps; past the last one there is nothing left to apply.
  if (s >= LEDGE_STEP_COUNT) return;
  const LedgeStep& step = LEDGE_STEPS[s];
  frame = static_cast<std::int16_t>(step.frame);
  position.x += facingLeft() ? -scaled(step.dx) : scaled(step.dx);
  position.y += gravityReversed != 0 ? -scaled(step.dy) : scaled(step.dy);
  frameTimer = step.ticks;
  scriptPos = 0;
  climbTimer = static_cast<std::uint8_t>(s + 1);
}

void Rokko::ledgeClimbStep() {
  // The animation step counts the frame timer down; each step waits for it to reach 0.
  if (frameTimer != 0) return;
  ledgeStep();
  if (climbTimer != LEDGE_STEP_COUNT) return;
  groundSpeed = 0.0f;
  velocity = RealVec(0.0f, 0.0f);
  land(false, false);
  animation = character::ANIM_STAND;
}

}  // namespace vk
