/*
 * Each constant is computed once, on its first call, through a function-local static: the scaled
 * ones multiply a base value by SCALE in Real arithmetic, and DEG_TO_RAD and RAD_TO_DEG build on
 * PI.
 */
#include "core/constants.h"

#include "core/exact_math.h"

namespace vk {

float PI() {
  static const float value = 4.0f * exactAtan(1.0f);
  return value;
}

float HALF_PI() {
  static const float value = exactAtan(1.0f) + exactAtan(1.0f);
  return value;
}

float DEG_TO_RAD() {
  static const float value = PI() / 180.0f;
  return value;
}

float RAD_TO_DEG() {
  static const float value = 180.0f / PI();
  return value;
}

Real GRAVITY() {
  static const Real value = Real(0.21875f) * Real(SCALE);
  return value;
}

Real SENSOR_RANGE() {
  static const Real value = Real(24.0f) * Real(SCALE);
  return value;
}

}  // namespace vk
