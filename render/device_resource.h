// DeviceResource: the base of everything the drawing system owns and draws (graphics archives,
// bitmap fonts, coloured polygons), found by (type, identifier).
//
// Device objects follow the device hooks: created and restored after registration and device
// creation, invalidated and restored around every reset, destroyed before the device goes.
#pragma once

#include <cstdint>

#include "core/real.h"
#include "platform/graphics_port.h"

namespace vk {

struct DrawCommand;
struct CollisionSegment;

// Resource type codes.
inline constexpr int RESOURCE_NONE = 0;
inline constexpr int RESOURCE_GRAPHICS_ARCHIVE = 1;
inline constexpr int RESOURCE_BITMAP_FONT = 2;
inline constexpr int RESOURCE_COLORED_POLYGON = 3;

// One animation sequence of an archive: count 16-bit values (none when count is 0).
struct AnimationSequence {
  std::uint32_t count = 0;
  const std::int16_t* values = nullptr;
};

// The collision segments of one archive frame.
struct CollisionList {
  const CollisionSegment* segments = nullptr;
  std::uint32_t count = 0;
};

class DeviceResource {
 public:
  DeviceResource() = default;
  DeviceResource(int type, std::int32_t identifier) : type(type), identifier(identifier) {}
  DeviceResource(const DeviceResource&) = delete;
  DeviceResource& operator=(const DeviceResource&) = delete;
  virtual ~DeviceResource() = default;

  virtual bool createDeviceObjects() { return true; }
  virtual void destroyDeviceObjects() {}
  virtual bool restoreDeviceObjects() { return true; }
  virtual void invalidateDeviceObjects() {}
  virtual void draw(const DrawCommand& command);
  // Marks the back-buffer cells that drawing this command paints with opaque pixels whatever lies
  // beneath (see platform::CoverMask). Nothing by default.
  virtual void addCover(const DrawCommand& command, platform::CoverMask& mask) const {
    (void)command;
    (void)mask;
  }
  virtual RealVec frameOrigin(std::int16_t key) const;
  virtual const AnimationSequence* sequence(std::uint32_t index) const;
  virtual CollisionList collisionList(std::int16_t key) const;

  // CRC-32 state for loaders that checksum their input (table form, this polynomial).
  std::uint32_t checksum = 0;
  std::uint32_t polynomial = 0x04C11DB7u;
  int type = RESOURCE_NONE;
  std::int32_t identifier = -1;
};

}  // namespace vk
