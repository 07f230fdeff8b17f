// Queues text and archive frames for the front-end scenes.
#include "scenes/scene_text.h"

#include "render/device_resource.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/scene_manager.h"

namespace vk {

// Looked up on every call, so a font registered or released later is seen at once; null when
// absent.
DeviceResource* programFont() { return DrawSystem::findResource(RESOURCE_BITMAP_FONT, FONT_ID); }

bool queueText(DeviceResource* font, Vec2 pen, const char16_t* text, int face,
               std::uint32_t argb, int tintMode, int layer) {
  // A null font queues nothing, so callers can pass programFont() straight in without checking it.
  if (font == nullptr) return false;
  DrawCommand command;
  command.resource = font;
  command.position = pen;
  // The font reads the command's text pointer as 16-bit characters.
  command.textPointer = reinterpret_cast<const char*>(text);
  // The face travels in the command's frame field, cut to 16 bits.
  command.frame = static_cast<std::uint16_t>(face);
  command.tintMode = tintMode;
  command.color = Color::fromArgb(argb);
  return DrawSystem::queue(command, layer);
}

bool queueFrame(DeviceResource* archive, int frame, Vec2 position, int layer, int tintMode,
                std::uint32_t argb) {
  // Same shape as queueText but with no text pointer, so the command draws the archive's frame
  // instead of a string.
  if (archive == nullptr) return false;
  DrawCommand command;
  command.resource = archive;
  command.position = position;
  command.frame = static_cast<std::uint16_t>(frame);
  command.tintMode = tintMode;
  command.color = Color::fromArgb(argb);
  return DrawSystem::queue(command, layer);
}

}  // namespace vk
