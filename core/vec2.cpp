/*
 * Rotates the offset from the pivot with the standard rotation matrix, using the exactCos and
 * exactSin values.
 */
#include "core/vec2.h"

#include "core/exact_math.h"

namespace vk {

Vec2 Vec2::rotateAbout(Vec2 pivot, float radians) const {
  const float c = exactCos(radians);
  const float s = exactSin(radians);
  const Vec2 d = *this - pivot;
  return {pivot.x + (d.x * c - d.y * s), pivot.y + (d.x * s + d.y * c)};
}

}  // namespace vk
