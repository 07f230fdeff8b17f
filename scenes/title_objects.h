// The title's game objects: the emblem (mode 0 rises and settles into place, then rests; mode 1
// is the small piece that follows it up from below) and the player selectors, whose two pictures
// turn around each other when the player changes the character.
//
// Both draw themselves from their update routines, in layer 0; neither calls markVisible, so the
// draw pass never adds a sprite of its own for them.
#pragma once

#include <cstdint>

#include "core/angle.h"
#include "core/real.h"
#include "objects/game_object.h"

namespace vk {

class Controller;

inline constexpr std::int32_t TITLE_ARCHIVE_ID = 0x12FF8E4;
inline constexpr std::int32_t PSELECT_ARCHIVE_ID = 0x2E2F1C7;

class TitleEmblem : public GameObject {
 public:
  static constexpr int RISE_TICKS = 33;
  static constexpr int SETTLE_TICKS = 15;
  static constexpr float FOLLOWER_START_OFFSET = 2688.0f;

  // Mode 0 or 1. Throws ArchiveMissing when the title archive is not loaded.
  TitleEmblem(RealVec at, int mode);

  int mode;
  int step = 0;   // ticks run in the current routine
  Real offset;    // mode 1: distance below its place, falling by 32 a tick
};

class PlayerSelector : public GameObject {
 public:
  static constexpr std::uint32_t HALF_TURN = 0x80000000u;
  static constexpr std::int32_t TURN_STEP = 0x08000000;
  static constexpr std::uint32_t PICTURE_PHASE = 0x68000000u;

  // Throws ArchiveMissing when the player-select archive is not loaded.
  PlayerSelector(RealVec at, Controller* controller, std::uint8_t* flags, int bit);

  Controller* controller;
  std::uint8_t* flags;  // sceneFlags
  int bit;              // 0 for player 1, 1 for player 2
  Angle angle;          // 0 or a half turn at rest
  std::int32_t speed = TURN_STEP;
  RealVec pictureOffset;
};

// Thrown by a title object's constructor when its archive is missing.
struct ArchiveMissing {
  std::int32_t identifier;
};

// Selector picture offset for a turn angle: radius 20 around the position, a quarter turn ahead
// of the angle less 0x68000000.
RealVec selectorOffset(Angle angle);

}  // namespace vk
