// Rokko: the second playable character. Differs from Vesko in its jump, its transformation and its
// edge balancing; its glide, wall climb and ledge climb run from moveState while airborne.
#pragma once

#include "characters/character.h"

namespace vk {

class Rokko : public Character {
 public:
  static constexpr std::int32_t ARCHIVE_ID = character::ROKKO_ARCHIVE_ID;
  static constexpr int TUMBLE_FIRST_FRAME = character::ROKKO_TUMBLE_FIRST;

  // Throws when the character archive is not loaded or controller is null.
  Rokko(RealVec position, int param, Controller* controller, int playerIndex);

  std::uint8_t specialState() override { return moveState; }
  void animate() override;
  void land(bool fromAir, bool keepState) override;
  bool tryJump() override;
  void jumpControl() override;
  void groundControl() override { groundControlSteps(); }
  void tumbleFrame() override { tumbleFrameFrom(TUMBLE_FIRST_FRAME); }

  // 0 none, 1 gliding, 2 dropping, 3 sliding, 4 climbing, 5 climbing over a ledge.
  std::uint8_t moveState = 0;
  std::uint32_t glideContacts = 0;  // 0x2 still airborne, 0x20 touched a wall
  Angle glideAngle;                 // 0 right, 0x80000000 left
  std::uint8_t climbTimer = 0;

 protected:
  bool balanceAtLedge() override;
};

void rokkoUpdate(GameObject& object, PlayerTable* table);

}  // namespace vk
