// Ground movement of an upright character: slope force, the player's control of the ground speed
// (acceleration, braking and skidding, friction), standing still (edge balancing, looking up,
// crouching), walls ahead, ground following and slipping off steep ground.
#include "characters/character.h"
#include "characters/character_events.h"
#include "collision/terrain_response.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

void Character::face(bool left) {
  if (left) {
    status |= FACING_LEFT;
  } else {
    status &= ~FACING_LEFT;
  }
}

void Character::slopeWalk() {
  if (!(groundAngle > Angle(0xA0000000u) && groundAngle < Angle(0x60000000u))) return;
  const Real force = sinOf(groundAngle) * scaled(0.125f);
  // A standing character does not start to slide on gentle slopes.
  if (groundSpeed != Real(0.0f) || force.abs() >= scaled(0.05078125f)) groundSpeed += force;
}

void Character::groundControlSteps() {
  if (controlLock == 0) {
    // Input never pushes the speed past topSpeed, but leaves a speed already beyond it alone.
    if (held(button::LEFT)) {
      if (groundSpeed <= Real(0.0f)) {
        if (!facingLeft()) {
          status = (status | FACING_LEFT) & ~PUSHING;
          playingAnimation = 1;
        }
        Real g = groundSpeed - acceleration;
        if (g <= -topSpeed) {
          g += acceleration;
          if (g > -topSpeed) g = -topSpeed;
        }
        groundSpeed = g;
        animation = character::ANIM_WALK;
      } else {
        groundSpeed -= deceleration;
        if (groundSpeed < Real(0.0f)) groundSpeed = -scaled(0.5f);
        if (nearlyLevel(groundAngle) && groundSpeed >= scaled(4.0f) && flipType >= 0) {
          playCharacterEffect(*this, CharacterEffect::SKID);
          characterEvent(*this, "skid");
          animation = character::ANIM_SKID;
          status &= ~FACING_LEFT;
        }
      }
    } else if (held(button::RIGHT)) {
      if (groundSpeed >= Real(0.0f)) {
        if (facingLeft()) {
          status &= ~(FACING_LEFT | PUSHING);
          playingAnimation = 1;
        }
        Real g = groundSpeed + acceleration;
        if (g >= topSpeed) {
          g -= acceleration;
          if (g < topSpeed) g = topSpeed;
        }
        groundSpeed = g;
        animation = character::ANIM_WALK;
      } else {
        groundSpeed += deceleration;
        if (groundSpeed > Real(0.0f)) groundSpeed = scaled(0.5f);
        if (nearlyLevel(groundAngle) && groundSpeed <= -scaled(4.0f) && flipType >= 0) {
          playCharacterEffect(*this, CharacterEffect::SKID);
          characterEvent(*this, "skid");
          animation = character::ANIM_SKID;
          status |= FACING_LEFT;
        }
      }
    }

    if (nearlyLevel(groundAngle) && groundSpeed == Real(0.0f)) {
      status &= ~PUSHING;
      animation = character::ANIM_STAND;
      if (!balanceAtLedge()) {
        if (held(button::UP)) {
          animation = character::ANIM_LOOK_UP;
        } else if (held(button::DOWN)) {
          animation = character::ANIM_CROUCH;
        }
      }
    }
  }

  // Friction, also under the control lock.
  if (!held(button::LEFT | button::RIGHT) && groundSpeed != Real(0.0f)) {
    const Real friction = superForm != 0 ? scaled(character::SUPER_FRICTION) : acceleration;
    if (groundSpeed > Real(0.0f)) {
      groundSpeed -= friction;
      if (groundSpeed < Real(0.0f)) groundSpeed = 0.0f;
    } else {
      groundSpeed += friction;
      if (groundSpeed >= Real(0.0f)) groundSpeed = 0.0f;
    }
  }

  velocity = RealVec(groundSpeed * cosOf(groundAngle), groundSpeed * sinOf(groundAngle));
  blockByWalls();
}

Real Character::feetProbe(Real offsetX, bool underFeet) {
  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = sensorAngleRight;
  const RealVec offsets(offsetX, radius.y);
  Real d;
  if (underFeet && gravityReversed != 0) {
    r.flags = CollisionFlags::CEILING;
    d = ceilingSensor(world->collision, position, collisionLayer, r, offsets);
  } else {
    r.flags = CollisionFlags::FLOOR;
    d = floorSensor(world->collision, position, collisionLayer, r, offsets);
  }
  sensorAngleRight = r.angle;
  return d;
}

Character::Ledge Character::findLedge(bool& onObject, Real& objectOffset, Real& objectHalfWidth) {
  onObject = false;
  if (has(ON_OBJECT)) {
    if (standingOn == nullptr || (standingOn->drawFlags & DrawFlags::NO_EDGE_BALANCE) != 0) {
      return Ledge::None;
    }
    onObject = true;
    const Real w = standingOn->radius.x;
    const Real d = (w + position.x.floor()) - standingOn->position.x.floor();
    objectOffset = d;
    objectHalfWidth = w;
    if (d < scaled(2.0f)) return Ledge::Left;
    if (d >= Real(2.0f) * w - scaled(2.0f)) return Ledge::Right;
    return Ledge::None;
  }
  if (feetProbe(0.0f, true) < scaled(12.0f)) return Ledge::None;
  if (prevSensorAngleLeft.isOne()) return Ledge::Left;
  if (prevSensorAngleRight.isOne()) return Ledge::Right;
  return Ledge::None;
}

void Character::blockByWalls() {
  // No wall check on ceilings and steep overhangs.
  if ((groundAngle.raw() & 0x3FFFFF00) != 0 &&
      (groundAngle <= Angle(0xC0000000u) || groundAngle >= Angle(0x40000000u))) {
    return;
  }
  if (groundSpeed == Real(0.0f)) return;
  const Angle direction = groundSpeed < Real(0.0f) ? groundAngle + Angle(0x40000000u)
                                                   : groundAngle - Angle(0x40000000u);
  // The point ahead on screen; the probes look the other way up while gravity is reversed.
  const bool reversed = gravityReversed != 0;
  RealVec ahead = position + (reversed ? RealVec(velocity.x, -velocity.y) : velocity);
  sensorAngleRight = direction;
  sensorAngleLeft = direction;

  SensorResult r;
  r.distance = SENSOR_RANGE();
  r.angle = sensorAngleRight;
  const Real reach = scaled(character::SIDE_REACH).floor();
  const std::uint32_t mode = groundModeOf(direction);
  if (mode == GroundMode::FLOOR || mode == GroundMode::CEILING) {
    // Floor and ceiling trade places on screen while reversed; the correction stays in the
    // character's frame.
    Real d;
    if ((mode == GroundMode::FLOOR) != reversed) {
      r.flags = CollisionFlags::FLOOR;
      d = floorSensorAt(world->collision, ahead, collisionLayer, r, reach);
    } else {
      r.flags = CollisionFlags::CEILING;
      d = ceilingSensorAt(world->collision, ahead, collisionLayer, r, reach);
    }
    sensorAngleRight = r.angle;
    if (d < Real(0.0f)) {
      if (mode == GroundMode::FLOOR) {
        velocity.y += d;
      } else {
        velocity.y -= d;
      }
    }
    return;
  }
  // Walls are probed a little towards the feet, at knee height, when travel is about level.
  if ((static_cast<std::uint32_t>(direction.raw()) & 0x38FFFFFFu) == 0) {
    ahead.y += reversed ? -scaled(8.0f) : scaled(8.0f);
  }
  if (mode == GroundMode::LEFT_WALL) {
    r.flags = CollisionFlags::LEFT_WALL;
    const Real d = leftWallSensorAt(world->collision, ahead, collisionLayer, r, reach);
    sensorAngleRight = r.angle;
    if (d < Real(0.0f)) {
      velocity.x -= d;
      groundSpeed = 0.0f;
      if (facingLeft()) status |= PUSHING;
      characterEvent(*this, "wall");
    }
  } else {
    r.flags = CollisionFlags::RIGHT_WALL;
    const Real d = rightWallSensorAt(world->collision, ahead, collisionLayer, r, reach);
    sensorAngleRight = r.angle;
    if (d < Real(0.0f)) {
      velocity.x += d;
      groundSpeed = 0.0f;
      if (!facingLeft()) status |= PUSHING;
      characterEvent(*this, "wall");
    }
  }
}

void Character::senseGround() {
  if (gravityReversed == 0) {
    senseGroundByMode();
    return;
  }
  // The ground routines work on the angle as seen on screen: a reversed character standing on
  // level ground is followed along a ceiling.
  groundAngle = mirrorAngle(groundAngle);
  senseGroundByMode();
  groundAngle = mirrorAngle(groundAngle);
}

void Character::senseGroundByMode() {
  if (has(ON_OBJECT)) {
    // The object keeps the character on itself.
    sensorAngleRight = Angle(0);
    sensorAngleLeft = Angle(0);
    return;
  }
  sensorAngleRight = Angle(1);
  sensorAngleLeft = Angle(1);
  collideOnGround(*this);
}

void Character::slipCheck() {
  if (controlLock != 0) {
    controlLock = static_cast<std::int16_t>(controlLock - 1);
    return;
  }
  const bool steep = groundAngle <= Angle(0xE8000000u) || groundAngle >= Angle(0x18000000u);
  if (!steep || !(groundSpeed.abs() < scaled(2.5f))) return;
  controlLock = 30;
  if (groundAngle <= Angle(0xD0000000u) || groundAngle >= Angle(0x30000000u)) {
    status = (status & ~PUSHING) | AIRBORNE;
    characterEvent(*this, "fall");
  } else {
    groundSpeed += groundAngle >= Angle(0) ? scaled(0.5f) : -scaled(0.5f);
    characterEvent(*this, "slip");
  }
}

}  // namespace vk
