// Rolling and the charged dash: curling into a ball while moving, the roll's own slope force,
// braking and friction, standing up when slow, and charging and releasing the dash from a crouch.
#include "characters/character.h"
#include "characters/character_events.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

// Returns at once while left or right is held, so neither a roll nor a crouch starts while
// steering. With down held, a speed of at least 1 scaled curls into a roll; below that, and not
// standing on an object, it shows the crouch pose that chargedDash needs before it will start
// charging.
void Character::startRollOrCrouch() {
  if (held(button::LEFT | button::RIGHT)) return;
  if (held(button::DOWN)) {
    if (groundSpeed.abs() >= scaled(1.0f) && !has(ROLLING)) {
      status = (status & ~PUSHING) | ROLLING;
      curl();
      animation = character::ANIM_BALL;
      playCharacterEffect(*this, CharacterEffect::ROLL);
      characterEvent(*this, "roll");
    }
    if (groundSpeed.abs() < scaled(1.0f) && !has(ON_OBJECT)) animation = character::ANIM_CROUCH;
  } else if (animation == character::ANIM_CROUCH) {
    animation = character::ANIM_WALK;
  }
}

void Character::slopeRoll() {
  // Read as signed angles, only slopes strictly within 0x60000000 of level either way push a roll;
  // steeper ground, nearer a ceiling, adds nothing.
  if (!(groundAngle > Angle(0xA0000000u) && groundAngle < Angle(0x60000000u))) return;
  // For example, at 0x20000000 (45 degrees) the sine is about 0.707, so the force is about 0.221
  // scaled per tick.
  Real force = sinOf(groundAngle) * scaled(0.3125f);
  // Rolling uphill the slope pulls at a quarter of its strength.
  if ((groundSpeed >= Real(0.0f) && force < Real(0.0f)) ||
      (groundSpeed < Real(0.0f) && force >= Real(0.0f))) {
    // The 0.221 force from the example above drops to about 0.055 going uphill.
    force = force / Real(4.0f);
  }
  groundSpeed += force;
}

void Character::rollControl() {
  // Friction is half the acceleration, or half the super friction in the super form. It is applied
  // every tick after the input.
  const Real friction =
      (superForm != 0 ? scaled(character::SUPER_FRICTION) : acceleration) / Real(2.0f);
  // Input only turns or brakes a roll; it never adds speed.
  if (forcedRoll >= 0 && controlLock == 0) {
    if (held(button::LEFT)) {
      if (groundSpeed <= Real(0.0f)) {
        status = (status | FACING_LEFT) & ~PUSHING;
        playingAnimation = 2;
      } else {
        // Crossing zero sets -0.5 scaled. Friction then shrinks that below 0.5 in size, so the
        // check further down ends the roll on the same tick unless it is a forced roll.
        groundSpeed -= scaled(0.125f);
        if (groundSpeed < Real(0.0f)) groundSpeed = -scaled(0.5f);
      }
    } else if (held(button::RIGHT)) {
      if (groundSpeed >= Real(0.0f)) {
        status &= ~(FACING_LEFT | PUSHING);
        playingAnimation = 2;
      } else {
        groundSpeed += deceleration;
        if (groundSpeed > Real(0.0f)) groundSpeed = scaled(0.5f);
      }
    }
  }

  // Friction is clamped at zero, so it can stop a roll but never reverse it.
  if (groundSpeed > Real(0.0f)) {
    groundSpeed -= friction;
    if (groundSpeed < Real(0.0f)) groundSpeed = 0.0f;
  } else if (groundSpeed < Real(0.0f)) {
    groundSpeed += friction;
    if (groundSpeed > Real(0.0f)) groundSpeed = 0.0f;
  }

  if (groundSpeed.abs() < scaled(0.5f)) {
    // A forced roll is kicked back to 4 scaled in the facing direction instead of standing up.
    if (forcedRoll != 0) {
      groundSpeed = facingLeft() ? -scaled(4.0f) : scaled(4.0f);
    } else {
      uncurl();
      status &= ~(ROLLING | PUSHING);
      animation = character::ANIM_STAND;
      characterEvent(*this, "uncurl");
    }
  }

  // Only the horizontal part is clamped to the ground speed limit; the vertical part follows the
  // slope unclamped.
  velocity = RealVec(groundSpeed * cosOf(groundAngle), groundSpeed * sinOf(groundAngle));
  const Real limit = scaled(character::GROUND_SPEED_LIMIT);
  if (velocity.x > limit) {
    velocity.x = limit;
  } else if (velocity.x < -limit) {
    velocity.x = -limit;
  }
  blockByWalls();
}

// Has three states: starting a charge from a crouch with a jump press, charging while down is
// held, and releasing when down is let go. Returns false only when no charge is running and none
// starts; true means the dash took this tick.
bool Character::chargedDash() {
  if (forcedRoll == 0) {
    if (animation != character::ANIM_CROUCH || !pressed(JUMP_BUTTONS)) return false;
    forcedRoll = 1;
    animation = character::ANIM_CHARGE;
    playCharacterEffect(*this, CharacterEffect::DASH_CHARGE);
    characterEvent(*this, "charge");
    dashCharge = 0.0f;
  } else if (held(button::DOWN)) {
    // The charge decays by a 32nd each tick; each press adds 2, up to 8 (unscaled).
    dashCharge -= dashCharge / Real(32.0f);
    if (dashCharge < Real(0.0f)) dashCharge = 0.0f;
    if (pressed(JUMP_BUTTONS)) {
      animation = character::ANIM_CHARGE;
      playingAnimation = 0;
      playCharacterEffect(*this, CharacterEffect::DASH_CHARGE);
      dashCharge += 2.0f;
      if (dashCharge >= Real(8.0f)) dashCharge = 8.0f;
    }
  } else {
    forcedRoll = 0;
    curl();
    animation = character::ANIM_BALL;
    // The whole part of the charge adds half a unit each. For example, a charge of 5.9 gives 8 + 5
    // × 0.5 = 10.5 scaled, and the full 8 gives 12, or 15 in the super form.
    groundSpeed = scaled(superForm != 0 ? 11.0f : 8.0f) + dashCharge.floor() * scaled(0.5f);
    if (facingLeft()) groundSpeed = -groundSpeed;
    status |= ROLLING;
    playCharacterEffect(*this, CharacterEffect::DASH_RELEASE);
    characterEvent(*this, "dash");
  }
  // Runs on every tick the dash handles, including the tick it is released.
  keepInsideStage();
  senseGround();
  return true;
}

}  // namespace vk
