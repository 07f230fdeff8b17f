// Vesko: the first playable character. Adds the idle pose it holds until a jump or a getting-up
// animation, its own edge balancing with four animations, and the super form's own animations.
#pragma once

#include "characters/character.h"

namespace vk {

class Vesko : public Character {
 public:
  static constexpr std::int32_t ARCHIVE_ID = character::VESKO_ARCHIVE_ID;
  static constexpr int TUMBLE_FIRST_FRAME = character::VESKO_TUMBLE_FIRST;

  // Throws when the character archive is not loaded or controller is null.
  Vesko(RealVec position, int param, Controller* controller, int playerIndex);

  void animate() override;
  bool tryJump() override;
  void jumpControl() override;
  void groundControl() override { groundControlSteps(); }
  void tumbleFrame() override { tumbleFrameFrom(TUMBLE_FIRST_FRAME); }

 protected:
  bool holdsIdlePose() override;
  bool balanceAtLedge() override;
};

void veskoUpdate(GameObject& object, PlayerTable* table);

}  // namespace vk
