// Placing and drawing one textured frame or polygon from a DrawCommand: the corner transform
// (rotate about the anchor, scale, mirror, move to the position, then -0.5 so that pixel centres
// fall on whole coordinates), culling that follows the mirror bits, and the tinted colour.
// Graphics archives and fonts draw their frames through drawTexturedFrame.
#pragma once

#include "core/vec2.h"
#include "platform/graphics_port.h"
#include "render/draw_command.h"

namespace vk {

// Counter-clockwise culling when both or neither axis is mirrored, clockwise when one is (one
// mirror reverses the winding, so a mirrored sprite is never culled away).
platform::CullMode cullModeFor(const DrawCommand& command);

// The screen position written for a corner given relative to the anchor: rotated (when rotation is
// not 0), scaled (when scale is not (1, 1)), mirrored, moved by position, minus 0.5 on both axes.
Vec2 placeCorner(Vec2 corner, const DrawCommand& command);

struct TexturedFrame {
  platform::TextureId texture = 0;
  platform::VertexBufferId buffer = 0;  // four textured vertices, rewritten on every draw
  Vec2 imageOffset;                     // top-left of the image relative to the anchor
  Vec2 size;                            // image size in pixels
  Vec2 textureScale{1.0f, 1.0f};        // the part of the texture the image covers
  bool additive = false;
};

// Draws the frame as a two-triangle fan: plainly, or through the wave effect when the command's
// effectPass is not negative and the effect exists. Nothing without a texture or buffer.
void drawTexturedFrame(const DrawCommand& command, const TexturedFrame& frame);

}  // namespace vk
