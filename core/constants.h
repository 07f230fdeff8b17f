// Shared numeric constants and the build's artwork scale.
//
// SCALE is defined by each program's build folder (1.0 in showcase1x .. 4.0 in showcase4x). Every
// distance, speed and acceleration of the game logic is its base value times SCALE, multiplied at
// run time in single precision. Drawing and shell code never read SCALE.
#pragma once

#include "core/real.h"

namespace vk {

extern const float SCALE;

// PI: single-precision rounding of 4 * atan(1); HALF_PI: atan(1) + atan(1). Computed on first use.
float PI();
float HALF_PI();
float DEG_TO_RAD();
float RAD_TO_DEG();

Real GRAVITY();       // 0.21875 * SCALE
Real SENSOR_RANGE();  // 24 * SCALE

// The back buffer in both window modes, the windowed client size, and the screen game code
// places things against: the same in every build.
inline constexpr int SCREEN_WIDTH = 1280;
inline constexpr int SCREEN_HEIGHT = 960;

}  // namespace vk
