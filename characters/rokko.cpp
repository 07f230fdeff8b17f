// Rokko's own steps: balancing, its jump and transformation, landing, and its animation.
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
    scriptPos = 4;
    frameTimer = 0;
    playingAnimation = 6;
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
  } else if (moveState == 0 && pressed(JUMP_BUTTONS)) {
    // Without the rings for a transformation this press is where a glide starts; gliding
    // (moveState 1 and the states after it) is not part of this engine yet.
    if (superForm == 0 && *world->counters.ringCount >= 50) {
      transformToSuperForm(character::ANIM_ROKKO_TRANSFORM, character::ROKKO_SUPER_MOTION);
    }
  }
}

void Rokko::land(bool fromAir, bool keepState) {
  Character::land(fromAir, keepState);
  moveState = 0;
  if (static_cast<unsigned>(animation) >= 31u || animation == 20) animation = character::ANIM_WALK;
}

void Rokko::animate() { animateCharacter(AnimationStyle{false, character::ANIM_RUN, false}); }

}  // namespace vk
