// Text for the front-end scenes: one queued command per string, drawn by the program font (the
// bitmap font with identifier FONT_ID), and the archive paths the scenes load.
#pragma once

#include <cstdint>

#include "core/vec2.h"

namespace vk {

class DeviceResource;

// The registered program font, or null.
DeviceResource* programFont();

// Queues a zero-terminated 16-bit string with the font at the pen start (x, y). The string must
// stay valid until the frame is drawn (the scenes' texts are static or live in the scratch of an
// object). False when there is no font or the layer is full.
bool queueText(DeviceResource* font, Vec2 pen, const char16_t* text, int face,
               std::uint32_t argb, int tintMode, int layer);

// Queues one archive frame at a screen point: scale 1, no rotation, no mirroring, no effect pass.
bool queueFrame(DeviceResource* archive, int frame, Vec2 position, int layer, int tintMode,
                std::uint32_t argb = 0xFFFFFFFFu);

}  // namespace vk
