#include "core/angle.h"

#include <cmath>

#include "core/constants.h"
#include "core/exact_math.h"

namespace vk {

Angle Angle::fromRadians(float x) {
  const float radiansToSteps = 32768.0f / PI();
  const float steps = radiansToSteps * x;
  // Truncation to a 32-bit integer. A product outside the int32 range (or NaN) gives the
  // processor's "integer indefinite" 0x80000000, whose low 16 bits are zero, so the angle is 0.
  if (!(std::fabs(steps) < 2147483648.0f)) return Angle();
  const auto truncated = static_cast<std::int32_t>(steps);
  return Angle(static_cast<std::uint32_t>(truncated) << 16);
}

float Angle::toRadians() const {
  const float stepsToRadians = PI() / 2147483648.0f;  // exact: a power-of-two divisor
  return static_cast<float>(raw_) * stepsToRadians;
}

Real sinOf(Angle a) { return Real(exactSin(a.toRadians())); }
Real cosOf(Angle a) { return Real(exactCos(a.toRadians())); }
Angle angleOf(RealVec v) { return Angle::fromRadians(exactAtan2(v.x.value(), v.y.value())); }

}  // namespace vk
