// Rokko: the second playable character. Differs from Vesko in its jump, its transformation and its
// edge balancing, and adds a small state machine in moveState that runs while it is airborne and
// not rolling: gliding, dropping, sliding on its belly, climbing a wall and climbing over a ledge.
//
// The steps live in rokko.cpp (the class's own variants), rokko_glide.cpp (glide, drop, slide) and
// rokko_climb.cpp (wall climb and ledge climb). Every length and speed is a base value times SCALE.
#pragma once

#include "characters/character.h"

namespace vk {

// Rokko's moveState values.
namespace RokkoMove {
inline constexpr std::uint8_t NONE = 0;
inline constexpr std::uint8_t GLIDING = 1;
inline constexpr std::uint8_t DROPPING = 2;
inline constexpr std::uint8_t SLIDING = 3;
inline constexpr std::uint8_t CLIMBING = 4;
inline constexpr std::uint8_t LEDGE_CLIMB = 5;
}  // namespace RokkoMove

// glideContacts bits, cleared and set by collideInAirGliding.
namespace GlideContact {
inline constexpr std::uint32_t AIRBORNE = 0x2;  // no floor reached yet
inline constexpr std::uint32_t WALL = 0x20;     // a wall was touched
}  // namespace GlideContact

class Rokko : public Character {
 public:
  static constexpr std::int32_t ARCHIVE_ID = character::ROKKO_ARCHIVE_ID;
  static constexpr int TUMBLE_FIRST_FRAME = character::ROKKO_TUMBLE_FIRST;

  // Throws when the character archive is not loaded or controller is null.
  Rokko(RealVec position, int param, Controller* controller, int playerIndex);

  std::uint8_t specialState() override { return moveState; }
  void animate() override;
  void land(bool fromAir, bool keepState) override;
  bool tryJump() override;                                    // 29
  void jumpControl() override;                                // 30
  void groundControl() override { groundControlSteps(); }    // 31
  // ---- Rokko's own slots, 34 on ----
  virtual void glideControl();                                // 34
  virtual void specialMove();                                 // 35
  virtual void glidePose();                                   // 36
  virtual void ledgeStep();                                   // 37
  virtual void glideCollide();                                // 38
  virtual void glideStep();                                   // 39
  virtual void dropStep();                                    // 40
  virtual void slideStep();                                   // 41
  virtual void climbStep();                                   // 42
  virtual void climbAnimate(int direction);                   // 43
  virtual void ledgeClimbStep();                              // 44
  void tumbleFrame() override { tumbleFrameFrom(TUMBLE_FIRST_FRAME); }  // 45

  // The second press of a jump button during a jump, when Rokko does not transform.
  void startGlide();

  std::uint8_t moveState = RokkoMove::NONE;
  std::uint32_t glideContacts = 0;  // GlideContact bits
  Angle glideAngle;                 // 0 right, 0x80000000 left; in between while turning
  std::uint8_t climbTimer = 0;      // ticks to the next climbing frame; the next ledge step

 protected:
  bool balanceAtLedge() override;
  bool specialAirborneTick() override;

 private:
  // Letting go of a glide, a wall or a slide; none of them moves the character.
  void dropOnRelease();
  void dropFromWall();
  void dropWithoutCause();
  // Ends the glide or climb on the ground in the slide or standing pose.
  void startSlide();
  void startClimb();
  // At a wall's top while gliding into it: true when Rokko let go (the top is out of reach).
  bool letGoAtWallTop(bool left);
  // Distance to the wall on the facing side at the centre's height (0: touching it).
  Real wallProbe();
  // Probe under the feet while climbing (above them while reversed), its angle written to
  // sensorAngleRight; returns the distance.
  Real climbFloorProbe();
  // Stands on the floor found by climbFloorProbe at distance d.
  void standFromClimb(Real d);
  void startLedgeClimb();
  // The whole part of position.y moved by radius.y - standing half height, towards the feet.
  void keepFeetOnLanding();
};

void rokkoUpdate(GameObject& object, PlayerTable* table);

}  // namespace vk
