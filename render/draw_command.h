// DrawCommand: one queued request to draw a resource, copied by value into the draw queue.
//
// position is the screen point (pixels, y down) at which the frame's anchor lands; rotation is in
// radians (fonts keep their text pointer in textPointer instead); frame is the archive frame or
// the font face; effectPass < 0 draws plainly, otherwise through that pass of the wave effect.
#pragma once

#include <cstdint>

#include "core/color.h"
#include "core/vec2.h"

namespace vk {

class DeviceResource;

// tintMode values that multiply the colour by globalTint; any other value leaves it unchanged.
inline constexpr int TINT_GLOBAL = 0;
inline constexpr int TINT_GLOBAL_ALT = 1;
inline constexpr int TINT_NONE = 2;

struct DrawCommand {
  DeviceResource* resource = nullptr;
  Vec2 position{0.0f, 0.0f};
  Vec2 textureOffset{0.0f, 0.0f};  // read by no drawing operation; kept reduced into [0, 1)
  Vec2 scale{1.0f, 1.0f};
  union {
    float rotation = 0.0f;          // radians
    const char* textPointer;        // fonts: the text to draw
  };
  std::uint16_t frame = 0;
  std::uint8_t mirrorX = 0;
  std::uint8_t mirrorY = 0;
  int tintMode = TINT_GLOBAL;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  int effectPass = -1;

  // Stores the offset with each component reduced into [0, 1): fmod by 1, plus 1 if negative.
  void setTextureOffset(Vec2 offset);
  // The colour to draw with: multiplied by globalTint for tint modes 0 and 1.
  Color effectiveColor() const;
};

}  // namespace vk
