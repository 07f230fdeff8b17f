// Character: a player. A GameObject that reads one Controller every tick and moves over the
// stage's curved terrain with a speed along the ground, the angle of the ground under it, and a
// free velocity while airborne.
//
// Every length, speed and acceleration below is a base value multiplied by SCALE at run time.
// The tick reads in one fixed order (characterTick); the steps live in ground_movement.cpp,
// rolling.cpp and air_movement.cpp, one file per movement mode.
#pragma once

#include <cstdint>

#include "characters/character_constants.h"
#include "collision/terrain_sensors.h"
#include "core/angle.h"
#include "core/real.h"
#include "input/controller.h"
#include "objects/game_object.h"
#include "objects/stage_world.h"

namespace vk {

// Character status bits.
namespace CharacterStatus {
inline constexpr std::uint32_t FACING_LEFT = 0x1;
inline constexpr std::uint32_t AIRBORNE = 0x2;
inline constexpr std::uint32_t ROLLING = 0x4;
inline constexpr std::uint32_t ON_OBJECT = 0x8;    // standing on standingOn; terrain not probed
inline constexpr std::uint32_t ROLL_JUMP = 0x10;   // jumped out of a roll: no air control
inline constexpr std::uint32_t PUSHING = 0x20;
inline constexpr std::uint32_t BLOCKED_ABOVE = 0x100;  // the four BLOCKED bits last one tick
inline constexpr std::uint32_t BLOCKED_BELOW = 0x200;
inline constexpr std::uint32_t BLOCKED_LEFT = 0x400;
inline constexpr std::uint32_t BLOCKED_RIGHT = 0x800;
inline constexpr std::uint32_t BLOCKED_ANY = 0xF00;
}  // namespace CharacterStatus

inline constexpr Buttons JUMP_BUTTONS = button::A | button::B | button::C;

// The angle of a surface seen from above turned into the angle of the same surface seen from
// below (0 <-> 0x80000000): how a character with reversed gravity reads the screen's angles.
constexpr Angle mirrorAngle(Angle a) { return Angle(0x80000000u) - a; }

// Strictly within 45 degrees of level.
constexpr bool nearlyLevel(Angle a) { return a > Angle(0xE0000000u) && a < Angle(0x20000000u); }

// Kinds that stage objects read.
inline constexpr std::uint8_t KIND_VESKO = 1;
inline constexpr std::uint8_t KIND_ROKKO = 3;

class Character : public GameObject {
 public:
  Character(RealVec position, int param, Controller* controller, int playerIndex);

  // ---- GameObject slots 0..11 ----
  std::uint8_t specialState() override { return 0; }
  bool isGravityReversed() override { return gravityReversed != 0; }
  void setGravityReversed(bool flag) override { gravityReversed = flag ? 1 : 0; }
  void move(bool applyGravity) override;
  void beginTick() override;
  void touchDown() override { land(false, false); }
  void pushTo(RealVec target, std::uint32_t pushFlags) override {
    pushWithTerrain(target, pushFlags);
  }

  // ---- Character slots 12..27 ----
  virtual void pushWithTerrain(RealVec target, std::uint32_t pushFlags);  // 12
  virtual void afterAnimate() {}                                          // 13
  virtual void senseGround();                                             // 14
  virtual void senseGroundByMode();                                       // 15
  virtual Real clearance(Angle direction);                                // 16
  virtual void blockByWalls();                                            // 17
  virtual void land(bool fromAir, bool keepState);                        // 18
  virtual void slopeWalk();                                               // 19
  virtual void slopeRoll();                                               // 20
  virtual void keepInsideStage();                                         // 21
  virtual bool chargedDash();                                             // 22
  virtual void slipCheck();                                               // 23
  virtual void airRotate();                                               // 24
  virtual void airCollide();                                              // 25
  virtual void startRollOrCrouch();                                       // 26
  virtual void superCountdown();                                          // 27

  // ---- Slots both playable classes add from 28 on ----
  virtual void afterMove() {}                                             // 28
  virtual bool tryJump() = 0;                                             // 29
  virtual void jumpControl() = 0;                                         // 30
  virtual void groundControl() = 0;                                       // 31
  virtual void rollControl();                                             // 32
  virtual void airControl();                                              // 33
  virtual void tumbleFrame() = 0;

  // Curling into a ball and back; the feet stay where they were.
  void curl();
  void uncurl();

  // The view the terrain sensors take of this character.
  SensorBody sensorBody() {
    return SensorBody{world->collision, position, collisionLayer, sensorAngleLeft, sensorAngleRight};
  }

  bool has(std::uint32_t bits) const { return (status & bits) != 0; }
  bool facingLeft() const { return has(CharacterStatus::FACING_LEFT); }
  bool held(Buttons b) const { return (buttonsHeld & b) != 0; }
  bool pressed(Buttons b) const { return (buttonsPressed & b) != 0; }

  Controller* controller;
  // The stage the character runs in: its terrain and shared counters. Never null; a character
  // sees a detached world (no terrain) until its creator sets it.
  StageWorld* world = &detachedWorld();
  Buttons buttonsHeld = 0;
  Buttons buttonsPressed = 0;
  Angle flipAngle;
  std::int8_t flipType = 0;
  std::int8_t flipCount = 0;
  Angle flipSpeed{0x4000000};
  std::int16_t controlLock = 0;
  std::uint8_t kind = 0;
  Real topSpeed;
  Real acceleration;
  Real deceleration;
  std::int8_t forcedRoll = 0;
  Real dashCharge;
  std::uint8_t jumping = 0;
  int collisionLayer = 0;
  std::uint8_t superForm = 0;
  std::uint8_t gravityReversed = 0;
  int playerIndex;
  std::uint8_t steepLatch = 0;
  Angle prevSensorAngleRight;
  Angle prevSensorAngleLeft;

 protected:
  // Phase 0: the first update sets the character up and does nothing else.
  void setUp(std::uint8_t characterKind);
  // Phase 1: one tick in the fixed order.
  void tick(PlayerTable* table);
  // Hooks of the tick: Vesko holds still while idling (true skips the grounded steps); Rokko's
  // own airborne states (glide, drop, slide, climb) replace the normal airborne steps while one is
  // active (true: it ran).
  virtual bool holdsIdlePose() { return false; }
  virtual bool specialAirborneTick() { return false; }
  // ---- Shared parts of the classes' own variants ----
  // groundControl of both classes; only the edge balancing differs.
  void groundControlSteps();
  enum class Ledge { None, Left, Right };
  // Decides whether the character stands at a ledge. On an object, objectOffset receives the
  // distance from the object's left edge and objectHalfWidth the object's half width.
  Ledge findLedge(bool& onObject, Real& objectOffset, Real& objectHalfWidth);
  // Floor probe straight down from the feet at a horizontal offset; writes sensorAngleRight.
  // underFeet: the probe looks the way the feet point, up from the head side of the screen while
  // gravity is reversed (the centre probe of edge balancing); otherwise it always looks down.
  Real feetProbe(Real offsetX, bool underFeet = false);
  // Sets the balancing animation when standing at a ledge; false when not balancing.
  virtual bool balanceAtLedge() = 0;
  // tryJump once the strength is known (false: no press, or no room above the head).
  bool jumpWithStrength(Real strength);
  void transformToSuperForm(int transformAnimation, const character::MotionSet& motion);
  // The jumping-0 rule of jumpControl: launches are limited in upward speed.
  void capLaunchSpeed();
  void face(bool left);

  // The characters' animation step. superTable maps requests 0..8 to the super form's versions;
  // runningAnimation replaces the walking script while fast; alternateColours makes animation
  // 33's frames alternate between the two colour sets.
  struct AnimationStyle {
    bool superTable = false;
    int runningAnimation = character::ANIM_RUN;
    bool alternateColours = false;
  };
  void animateCharacter(const AnimationStyle& style);
  // Tumble frames: b = top byte of flipAngle, mirrored by the facing and flipType.
  void tumbleFrameFrom(int firstFrame);


 public:
  // The body of both classes' update routines: phase 0 sets up, phase 1 ticks, any other phase
  // does nothing.
  void runRoutine(PlayerTable* table, std::uint8_t ownKind);
};

// Scaled constants: a base value times SCALE; a radius with each half-extent floored.
Real scaled(float base);
RealVec scaledRadius(character::BaseSize base);
void setMotion(Character& c, const character::MotionSet& m);

}  // namespace vk
