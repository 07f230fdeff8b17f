// DrawCommand helpers: texture-offset reduction and the tinted colour.
#include "render/draw_command.h"

#include <cmath>

#include "render/draw_system.h"

namespace vk {

namespace {
float reduceUnit(float value) {
  if (value == 0.0f) return value;
  float r = std::fmod(value, 1.0f);
  if (r < 0.0f) r += 1.0f;
  // -tiny + 1 rounds to 1.0 in single precision; keep the result inside [0, 1).
  return r >= 1.0f ? 0.0f : r;
}
}  // namespace

void DrawCommand::setTextureOffset(Vec2 offset) {
  textureOffset = Vec2(reduceUnit(offset.x), reduceUnit(offset.y));
}

Color DrawCommand::effectiveColor() const {
  if (tintMode == TINT_GLOBAL || tintMode == TINT_GLOBAL_ALT) {
    return Color::modulate(color, globalTint);
  }
  return color;
}

}  // namespace vk
