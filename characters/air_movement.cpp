// Jumping, airborne movement, landing and the super form: the jump perpendicular to the ground,
// cutting a jump short, air control and drag, levelling the ground angle and tumbling in the air,
// and the super form's ring drain.
#include "characters/character.h"
#include "characters/character_events.h"
#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

bool Character::jumpWithStrength(Real strength) {
  if (!pressed(JUMP_BUTTONS)) return false;
  // Room above the head, away from the ground.
  // clearance takes a direction on screen: the ground angle as seen there while reversed.
  const Angle ground = gravityReversed != 0 ? mirrorAngle(groundAngle) : groundAngle;
  if (clearance(ground - Angle(0x80000000u)) < scaled(6.0f)) return false;
  const Angle away = groundAngle - Angle(0x40000000u);
  velocity += RealVec(strength * cosOf(away), strength * sinOf(away));
  status = (status & ~PUSHING) | AIRBORNE;
  jumping = 1;
  playCharacterEffect(*this, CharacterEffect::JUMP);
  characterEvent(*this, "jump");
  if (!has(ROLLING)) {
    curl();
    animation = character::ANIM_BALL;
    status |= ROLLING;
  } else {
    radius = scaledRadius(character::STANDING_RADIUS);
    status |= ROLL_JUMP;
  }
  return true;
}

void Character::capLaunchSpeed() {
  const Real cap = -scaled(15.75f);
  if (forcedRoll == 0 && velocity.y < cap) velocity.y = cap;
}

void Character::transformToSuperForm(int transformAnimation, const character::MotionSet& motion) {
  StageCounters& stage = world->counters;
  *stage.superTicks = 60;
  animation = transformAnimation;
  superForm = 1;
  setMotion(*this, motion);
  playCharacterEffect(*this, CharacterEffect::TRANSFORM);
  characterEvent(*this, "transform");
  if ((*stage.stageMusic & 0xC0) == 0) playCharacterMusic(*this, SUPER_FORM_TRACK);
  *stage.stageMusic |= playerIndex == 0 ? 0x80 : 0x40;
}

void Character::superCountdown() {
  if (superForm == 0) return;
  StageCounters& stage = world->counters;
  *stage.superTicks -= 1;
  if (*stage.superTicks >= 0) return;
  *stage.superTicks = 60;
  if (*stage.ringCount != 0) {
    *stage.ringCount -= 1;
    if (*stage.ringCount != 0) return;
  }
  // The rings ran out: back to the normal form, and to the stage's music once nobody is super.
  superForm = 0;
  playingAnimation = 0;
  setMotion(*this, character::NORMAL_MOTION);
  *stage.stageMusic &= playerIndex == 0 ? 0x7F : 0xBF;
  characterEvent(*this, "normal");
  if ((*stage.stageMusic & 0xC0) == 0) playCharacterMusic(*this, *stage.stageMusic & 0x0F);
}

void Character::airControl() {
  if (!has(ROLL_JUMP)) {
    const Real step = Real(2.0f) * acceleration;
    if (held(button::LEFT)) {
      status = (status | FACING_LEFT) & ~PUSHING;
      Real v = velocity.x - step;
      if (v <= -topSpeed) {
        v += step;
        if (v > -topSpeed) v = -topSpeed;
      }
      velocity.x = v;
    } else if (held(button::RIGHT)) {
      status &= ~(FACING_LEFT | PUSHING);
      Real v = velocity.x + step;
      if (v >= topSpeed) {
        v -= step;
        if (v < topSpeed) v = topSpeed;
      }
      velocity.x = v;
    }
  }
  // Air drag near the top of a jump (the ratio is not scaled).
  if (velocity.y >= -scaled(character::JUMP_RELEASE_SPEED) && velocity.y < Real(0.0f)) {
    const Real drag = velocity.x * Real(0.03125f);
    if (drag != Real(0.0f)) {
      velocity.x -= drag;
      if ((drag > Real(0.0f) && velocity.x < Real(0.0f)) ||
          (drag < Real(0.0f) && velocity.x >= Real(0.0f))) {
        velocity.x = 0.0f;
      }
    }
  }
}

void Character::airRotate() {
  const Angle step(0x2000000);
  if (groundAngle < Angle(0)) {
    groundAngle += step;
    if (groundAngle > Angle(0)) groundAngle = Angle(0);
  } else if (groundAngle > Angle(0)) {
    groundAngle -= step;
    if (groundAngle < Angle(0)) groundAngle = Angle(0);
  }

  if (flipAngle == Angle(0)) return;
  const bool backwards = groundSpeed < Real(0.0f) && flipType >= 0;
  const Angle old = flipAngle;
  bool turned;
  if (backwards) {
    flipAngle -= flipSpeed;
    turned = old >= Angle(0) && flipAngle < Angle(0);
  } else {
    flipAngle += flipSpeed;
    turned = old < Angle(0) && flipAngle >= Angle(0);
  }
  if (turned) {
    flipCount = static_cast<std::int8_t>(flipCount - 1);
    if (flipCount <= 0) {
      flipCount = 0;
      flipAngle = Angle(0);
    }
  }
}

}  // namespace vk
