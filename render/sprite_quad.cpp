// The shared corner transform and the textured-frame draw.
#include "render/sprite_quad.h"

#include "platform/platform.h"
#include "render/wave_effect.h"

namespace vk {

platform::CullMode cullModeFor(const DrawCommand& command) {
  // Any non-zero mirror value counts as mirrored; only whether the two axes agree decides the cull
  // mode.
  const bool sx = command.mirrorX != 0;
  const bool sy = command.mirrorY != 0;
  return sx == sy ? platform::CullMode::CounterClockwise : platform::CullMode::Clockwise;
}

Vec2 placeCorner(Vec2 corner, const DrawCommand& command) {
  Vec2 c = corner;
  // Rotation comes before scaling and mirroring, so scale and mirror act along the screen axes,
  // not along the rotated image's edges; swapping the steps changes any rotated, unevenly scaled
  // sprite.
  if (command.rotation != 0.0f) c = c.rotateAbout(Vec2(0.0f, 0.0f), command.rotation);
  if (command.scale != Vec2(1.0f, 1.0f)) c *= command.scale;
  if (command.mirrorX != 0) c.x = -c.x;
  if (command.mirrorY != 0) c.y = -c.y;
  c += command.position;
  // With no rotation, scale (1, 1), no mirror and position (100, 50), the corner (0, 0) lands on
  // (99.5, 49.5).
  return Vec2(c.x - 0.5f, c.y - 0.5f);
}

void drawTexturedFrame(const DrawCommand& command, const TexturedFrame& frame) {
  if (frame.texture == 0 || frame.buffer == 0) return;
  platform::GraphicsPort& port = platform::current().graphics();

  platform::DrawState state;
  state.cull = cullModeFor(command);
  state.fill = platform::FillMode::Solid;
  state.antialias = false;
  state.blend = frame.additive ? platform::BlendMode::Additive : platform::BlendMode::Normal;
  state.texture = frame.texture;

  const std::uint32_t argb = command.effectiveColor().toArgb();
  const Vec2 o = frame.imageOffset;
  const Vec2 corners[4] = {{o.x, o.y},
                           {o.x + frame.size.x, o.y},
                           {o.x + frame.size.x, o.y + frame.size.y},
                           {o.x, o.y + frame.size.y}};
  const float su = frame.textureScale.x;
  const float sv = frame.textureScale.y;
  // Texture coordinates follow the corners in the same order, so only the covered part (0..su,
  // 0..sv) of the texture is sampled.
  const float uv[4][2] = {{0.0f, 0.0f}, {su, 0.0f}, {su, sv}, {0.0f, sv}};
  platform::TexturedVertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = placeCorner(corners[i], command);
    vertices[i] = {p.x, p.y, 0.0f, 1.0f, argb, uv[i][0], uv[i][1]};
  }
  // A failed vertex write skips the draw, so nothing of this frame reaches the screen.
  if (!port.writeVertices(frame.buffer, vertices, 4)) return;

  // The texture scale is set before the draw so the program reads this frame's values; otherwise
  // the frame draws plainly.
  if (command.effectPass >= 0 && WaveEffect::usable(command.effectPass)) {
    WaveEffect::setParameter("texscale_x", su);
    WaveEffect::setParameter("texscale_y", sv);
    state.waveEffect = true;
  }
  port.drawFan(frame.buffer, 2, state);
}

}  // namespace vk
