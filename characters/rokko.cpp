// Rokko's own steps: balancing, its jump and the press that transforms it or starts a glide,
// landing (which turns a glide into a slide), the airborne hook that runs its move states, and its
// animation.
#include "characters/rokko.h"

#include <stdexcept>

#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

Rokko::Rokko(RealVec startPosition, int creationParam, Controller* inputController, int index)
    : Character(startPosition, creationParam, inputController, index) {
  spriteSet = findGraphicsArchive(ARCHIVE_ID);
  if (spriteSet == nullptr) throw std::runtime_error("Rokko's graphics archive is not loaded");
  updateRoutine = &rokkoUpdate;
}

void rokkoUpdate(GameObject& object, PlayerTable* table) {
  static_cast<Rokko&>(object).runRoutine(table, KIND_ROKKO);
}

bool Rokko::balanceAtLedge() {
  bool onObject = false;
  Real d;
  Real w;
  const Ledge ledge = findLedge(onObject, d, w);
  if (ledge == Ledge::None) return false;
  animation = character::ANIM_BALANCE;
  const bool left = ledge == Ledge::Left;
  if (facingLeft() != left) {
    // Turning to the ledge starts the balancing part-way in.
    face(left);
    scriptPos = character::ROKKO_BALANCE_START;
    frameTimer = 0;
    playingAnimation = character::ANIM_BALANCE;
  }
  return true;
}

bool Rokko::tryJump() { return jumpWithStrength(scaled(character::ROKKO_JUMP)); }

void Rokko::jumpControl() {
  if (jumping != 1) {
    capLaunchSpeed();
    return;
  }
  if (velocity.y < -scaled(character::JUMP_RELEASE_SPEED)) {
    if (!held(JUMP_BUTTONS)) velocity.y = -scaled(character::JUMP_RELEASE_SPEED);
  } else if (moveState == RokkoMove::NONE && pressed(JUMP_BUTTONS)) {
    // The second press transforms Rokko when the rings allow it, and spreads its arms otherwise.
    // The rest of this tick's airborne steps (air control, gravity, collideInAir) still run.
    if (superForm == 0 && *world->counters.ringCount >= 50) {
      transformToSuperForm(character::ANIM_ROKKO_TRANSFORM, character::ROKKO_SUPER_MOTION);
    } else {
      startGlide();
    }
  }
}

bool Rokko::specialAirborneTick() {
  if (moveState == RokkoMove::NONE) return false;
  glideControl();
  keepInsideStage();
  move(false);
  specialMove();
  return true;
}

void Rokko::specialMove() {
  switch (moveState) {
    case RokkoMove::GLIDING: glideStep(); break;
    case RokkoMove::DROPPING: dropStep(); break;
    case RokkoMove::SLIDING: slideStep(); break;
    case RokkoMove::CLIMBING: climbStep(); break;
    case RokkoMove::LEDGE_CLIMB: ledgeClimbStep(); break;
    default: break;
  }
}

void Rokko::land(bool fromAir, bool keepState) {
  // Put down while gliding (a platform's touchDown): the glide ends in a slide instead.
  if (!fromAir && !keepState && has(AIRBORNE) && moveState == RokkoMove::GLIDING) {
    startSlide();
    return;
  }
  Character::land(fromAir, keepState);
  moveState = RokkoMove::NONE;
  if (static_cast<unsigned>(animation) >= 31u || animation == 20) animation = character::ANIM_WALK;
}

void Rokko::keepFeetOnLanding() {
  Real d = radius.y - scaledRadius(character::STANDING_RADIUS).y;
  if (gravityReversed != 0) d = -d;
  position.y.setWholePart(position.y.floor() + d);
}

void Rokko::animate() { animateCharacter(AnimationStyle{false, character::ANIM_RUN, false}); }

}  // namespace vk
