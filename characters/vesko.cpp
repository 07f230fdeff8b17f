// Vesko's own steps: the idle rule, balancing at ledges, its jump and transformation, and its
// animation with the super form's table.
#include "characters/vesko.h"

#include <stdexcept>

#include "core/constants.h"

namespace vk {

using namespace CharacterStatus;

Vesko::Vesko(RealVec startPosition, int creationParam, Controller* inputController, int index)
    : Character(startPosition, creationParam, inputController, index) {
  spriteSet = findGraphicsArchive(ARCHIVE_ID);
  if (spriteSet == nullptr) throw std::runtime_error("Vesko's graphics archive is not loaded");
  updateRoutine = &veskoUpdate;
}

void veskoUpdate(GameObject& object, PlayerTable* table) {
  static_cast<Vesko&>(object).runRoutine(table, KIND_VESKO);
}

bool Vesko::holdsIdlePose() {
  if (pressed(JUMP_BUTTONS)) return false;
  if (animation == character::ANIM_GET_UP || animation == character::ANIM_GET_UP_LATE) return true;
  if (animation == character::ANIM_STAND && scriptPos >= character::IDLE_POSE_POSITION) {
    // Having stood idle for a while, a direction first plays the getting-up animation.
    if (held(button::LEFT | button::RIGHT)) animation = scriptPos < character::IDLE_LATE_POSITION ? character::ANIM_GET_UP
                                                                       : character::ANIM_GET_UP_LATE;
    return true;
  }
  return false;
}

bool Vesko::balanceAtLedge() {
  bool onObject = false;
  Real d;
  Real w;
  const Ledge ledge = findLedge(onObject, d, w);
  if (ledge == Ledge::None) return false;
  const bool left = ledge == Ledge::Left;
  if (superForm != 0) {
    face(left);
    animation = character::ANIM_BALANCE;
    return true;
  }
  // Close to the edge (6 or 29), or further out (12 or 30, the latter turning to the ledge).
  bool close;
  if (onObject) {
    close = left ? d >= -scaled(4.0f) : d < Real(2.0f) * w + scaled(4.0f);
  } else {
    close = feetProbe(left ? scaled(6.0f) : -scaled(6.0f)) < scaled(12.0f);
  }
  if (facingLeft() == left) {
    animation = close ? character::ANIM_BALANCE : character::ANIM_BALANCE_FAR;
  } else if (close) {
    animation = character::ANIM_BALANCE_BACK;
  } else {
    animation = character::ANIM_BALANCE_BACK_FAR;
    face(left);
  }
  return true;
}

bool Vesko::tryJump() { return jumpWithStrength(
      scaled(superForm != 0 ? character::VESKO_SUPER_JUMP : character::VESKO_JUMP)); }

void Vesko::jumpControl() {
  if (jumping != 1) {
    capLaunchSpeed();
    return;
  }
  if (velocity.y < -scaled(character::JUMP_RELEASE_SPEED)) {
    // Releasing the button cuts the jump short.
    if (!held(JUMP_BUTTONS)) velocity.y = -scaled(character::JUMP_RELEASE_SPEED);
  } else if (pressed(JUMP_BUTTONS) && superForm == 0 && *world->counters.ringCount >= 50) {
    transformToSuperForm(character::ANIM_VESKO_TRANSFORM, character::VESKO_SUPER_MOTION);
  }
}

void Vesko::animate() {
  const bool super = superForm != 0;
  animateCharacter(
      AnimationStyle{super, super ? character::ANIM_SUPER_RUN : character::ANIM_RUN, super});
}

}  // namespace vk
