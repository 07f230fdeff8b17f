// Rokko's glide, drop and slide: starting a glide, its pose and steering, flying level while a jump
// button is held, grabbing a wall or letting go, falling after letting go, and sliding on the belly
// after a glide ends on level ground. Collision comes from collideInAirGliding, which never lands.
#include "characters/character_events.h"
#include "characters/rokko.h"
#include "collision/terrain_response.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

namespace {

// Headings of a glide and the turning step: a full turn around takes 64 ticks.
constexpr Angle GLIDE_RIGHT(0u);
constexpr Angle GLIDE_LEFT(0x80000000u);
constexpr Angle GLIDE_TURN(0x2000000u);
// Glide speed, and how it builds up below and above it (base units per tick).
constexpr float GLIDE_SPEED = 4.0f;
constexpr float GLIDE_SPEED_UP = 0.03125f;
constexpr float GLIDE_CRUISE_GAIN = 0.015625f;
constexpr float SUPER_GLIDE_CRUISE_GAIN = 0.046875f;
// Sinking: the vertical speed is pulled towards this by the step each tick.
constexpr float GLIDE_SINK_SPEED = 0.5f;
constexpr float GLIDE_SINK_STEP = 0.125f;
// A glide starts with this added to the vertical speed (and never rising).
constexpr float GLIDE_START_PUSH = 2.0f;
// A wall's top is in reach when the floor on it is less than this below the probe.
constexpr float WALL_TOP_REACH = 12.0f;
// Heights of the wall-top probe above the centre (below it while reversed).
constexpr float WALL_TOP_PROBE_HEIGHT = 11.0f;
constexpr float WALL_TOP_PROBE_HEIGHT_REVERSED = 10.0f;
// Slide: speed lost per tick while the button is held; the floor it loses at this distance.
constexpr float SLIDE_BRAKE = 0.125f;
constexpr float SLIDE_FLOOR_LOST = 14.0f;
// Ticks of ignored left and right after a slide or a drop ends on level ground.
constexpr std::int16_t LANDING_LOCK = 15;

}  // namespace

void Rokko::startGlide() {
  status &= ~(ROLLING | PUSHING | ROLL_JUMP);
  radius = scaledRadius(character::GLIDE_RADIUS);
  moveState = RokkoMove::GLIDING;
  velocity.y += scaled(GLIDE_START_PUSH);
  if (velocity.y < Real(0.0f)) velocity.y = 0.0f;
  groundSpeed = scaled(GLIDE_SPEED);
  if (facingLeft()) {
    glideAngle = GLIDE_LEFT;
    velocity.x = -scaled(GLIDE_SPEED);
  } else {
    glideAngle = GLIDE_RIGHT;
    velocity.x = scaled(GLIDE_SPEED);
  }
  groundAngle = Angle(0);
  glideContacts = GlideContact::AIRBORNE;
  characterEvent(*this, "glide");
  glidePose();
}

void Rokko::glidePose() {
  scriptPos = 0;
  frameTimer = 32;
  animation = character::ANIM_GLIDE;
  playingAnimation = character::ANIM_GLIDE;
  status &= ~(FACING_LEFT | PUSHING);
  // The glide's heading in eighths of a turn picks the frame; straight left is the right frame
  // mirrored.
  const std::uint32_t q = (static_cast<std::uint32_t>(glideAngle.raw()) + 0x10000000u) >> 29;
  frame = static_cast<std::int16_t>(character::ROKKO_GLIDE_FRAMES[q]);
  if (q == 4) status |= FACING_LEFT;
}

void Rokko::glideControl() {
  if (moveState != RokkoMove::GLIDING) return;
  const bool straight = glideAngle == GLIDE_RIGHT || glideAngle == GLIDE_LEFT;
  if (groundSpeed < scaled(GLIDE_SPEED)) {
    groundSpeed += scaled(GLIDE_SPEED_UP);
  } else if (groundSpeed < scaled(character::GROUND_SPEED_LIMIT) && straight) {
    groundSpeed += scaled(superForm != 0 ? SUPER_GLIDE_CRUISE_GAIN : GLIDE_CRUISE_GAIN);
  }

  // Turning: reversing part-way flips the sign of the heading, which keeps its cosine (and so the
  // horizontal speed) continuous.
  if (held(button::LEFT) && glideAngle != GLIDE_LEFT) {
    if (glideAngle < Angle(0)) glideAngle = -glideAngle;
    glideAngle += GLIDE_TURN;
  } else if (held(button::RIGHT) && glideAngle != GLIDE_RIGHT) {
    if (glideAngle > Angle(0)) glideAngle = -glideAngle;
    glideAngle += GLIDE_TURN;
  } else if ((static_cast<std::uint32_t>(glideAngle.raw()) & 0x7FFFFFFFu) != 0) {
    glideAngle += GLIDE_TURN;
  }

  velocity.x = groundSpeed * cosOf(glideAngle);
  if (velocity.y >= scaled(GLIDE_SINK_SPEED)) {
    velocity.y -= scaled(GLIDE_SINK_STEP);
  } else {
    velocity.y += scaled(GLIDE_SINK_STEP);
  }
  // Screen coordinates: the same top limit whichever way gravity pulls.
  if (position.y + velocity.y < scaled(character::STAGE_TOP)) {
    velocity.x = velocity.x / Real(2.0f);
    groundSpeed = groundSpeed / Real(2.0f);
  }
}

void Rokko::glideCollide() { collideInAirGliding(*this, glideContacts); }

void Rokko::glideStep() {
  glideCollide();
  if ((glideContacts & GlideContact::AIRBORNE) == 0) {
    // Reached a floor: a belly slide on level ground, a plain landing on a slope.
    if (nearlyLevel(groundAngle)) {
      face(velocity.x < Real(0.0f));
      startSlide();
    } else {
      if (facingLeft()) groundSpeed = -groundSpeed;
      velocity = RealVec(groundSpeed, 0.0f);
      land(false, true);
    }
    return;
  }
  if ((glideContacts & GlideContact::WALL) == 0) {
    if (held(JUMP_BUTTONS)) {
      glidePose();
    } else {
      dropOnRelease();
    }
    return;
  }
  // A wall: only an upright one whose top is in reach can be grabbed.
  const bool left = (glideAngle + Angle(0x40000000u)) < Angle(0);
  face(left);
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = Angle(1);
  const RealVec offsets(radius.y, radius.x);
  if (left) {
    r.flags = CollisionFlags::LEFT_WALL;
    leftWallSensorPair(sensorBody(), r, offsets);
  } else {
    r.flags = CollisionFlags::RIGHT_WALL;
    rightWallSensorPair(sensorBody(), r, offsets);
  }
  if ((static_cast<std::uint32_t>(r.angle.raw()) & 0x4FFFFF00u) != 0x40000000u) {
    dropWithoutCause();
    return;
  }
  if ((r.distance != Real(0.0f) || r.other != Real(0.0f)) && letGoAtWallTop(left)) return;
  startClimb();
}

bool Rokko::letGoAtWallTop(bool left) {
  const Real reach = radius.y + scaled(1.0f);
  const bool reversed = gravityReversed != 0;
  // Probes down from above the centre (from below it while reversed) just beyond the wall.
  const Real height = reversed ? scaled(WALL_TOP_PROBE_HEIGHT_REVERSED) : -scaled(WALL_TOP_PROBE_HEIGHT);
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.flags = CollisionFlags::FLOOR;
  r.angle = sensorAngleRight;
  const Real d = floorSensor(world->collision, position, collisionLayer, r,
                             RealVec(left ? -reach : reach, height));
  if (d >= scaled(WALL_TOP_REACH) || d < Real(0.0f)) {
    dropWithoutCause();
    return true;
  }
  position.y.setWholePart(reversed ? position.y.floor() - d : position.y.floor() + d);
  return false;
}

void Rokko::dropOnRelease() {
  moveState = RokkoMove::DROPPING;
  animation = character::ANIM_DROP;
  face(velocity.x < Real(0.0f));
  velocity.x = velocity.x / Real(4.0f);
  radius = scaledRadius(character::STANDING_RADIUS);
  characterEvent(*this, "drop");
}

void Rokko::dropFromWall() {
  moveState = RokkoMove::DROPPING;
  animation = character::ANIM_DROP;
  playingAnimation = character::ANIM_DROP;
  frame = character::ROKKO_WALL_DROP_FRAME;
  frameTimer = 7;
  scriptPos = 1;
  radius = scaledRadius(character::STANDING_RADIUS);
  characterEvent(*this, "drop");
}

void Rokko::dropWithoutCause() {
  moveState = RokkoMove::DROPPING;
  animation = character::ANIM_DROP;
  glideContacts |= GlideContact::AIRBORNE;
  radius = scaledRadius(character::STANDING_RADIUS);
  characterEvent(*this, "drop");
}

void Rokko::dropStep() {
  airControl();
  velocity.y += GRAVITY();
  glideCollide();
  if ((glideContacts & GlideContact::AIRBORNE) != 0) return;
  groundSpeed = 0.0f;
  velocity = RealVec(0.0f, 0.0f);
  keepFeetOnLanding();
  land(false, false);
  if (nearlyLevel(groundAngle)) {
    controlLock = LANDING_LOCK;
    animation = character::ANIM_GLIDE_LANDING;
  }
}

void Rokko::startSlide() {
  moveState = RokkoMove::SLIDING;
  frame = character::ROKKO_SLIDE_FRAME;
  frameTimer = character::HOLD_FRAME_TIMER;
  scriptPos = 0;
  characterEvent(*this, "slide");
}

void Rokko::slideStep() {
  bool goOn = false;
  if (held(JUMP_BUTTONS)) {
    if (velocity.x >= Real(0.0f)) {
      velocity.x -= scaled(SLIDE_BRAKE);
      goOn = velocity.x >= Real(0.0f);
    } else {
      velocity.x += scaled(SLIDE_BRAKE);
      goOn = velocity.x < Real(0.0f);
    }
  }
  if (!goOn) {
    groundSpeed = 0.0f;
    velocity = RealVec(0.0f, 0.0f);
    keepFeetOnLanding();
    land(false, false);
    controlLock = LANDING_LOCK;
    animation = character::ANIM_GLIDE_LANDING;
    return;
  }
  glideCollide();
  if (has(ON_OBJECT)) return;
  // Follow the floor under the belly (the ceiling while reversed).
  const bool reversed = gravityReversed != 0;
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = groundAngle;
  const RealVec offsets(radius.x, radius.y);
  Real d;
  if (reversed) {
    r.flags = CollisionFlags::CEILING;
    d = ceilingSensorPair(sensorBody(), r, offsets);
  } else {
    r.flags = CollisionFlags::FLOOR;
    d = floorSensorPair(sensorBody(), r, offsets);
  }
  if (d >= scaled(SLIDE_FLOOR_LOST)) {
    dropWithoutCause();
    return;
  }
  position.y.setWholePart(reversed ? position.y.floor() - d : position.y.floor() + d);
  groundAngle = reversed ? mirrorAngle(r.angle) : r.angle;
}

}  // namespace vk
