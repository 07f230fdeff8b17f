// The collision view (--show-collision): over the stage, in layer 0, the collision lines of both
// layers — bright for the layer player 1's character runs on, dim for the other — and the sensor
// probe points of the last tick. Off by default; when off, nothing is created, logged or queued.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/terrain_sensors.h"
#include "platform/graphics_port.h"
#include "render/device_resource.h"

namespace vk {

struct StageWorld;

void enableCollisionView(bool on);
bool collisionViewEnabled();

// Identifier of the view among the coloured drawing resources.
inline constexpr std::int32_t COLLISION_VIEW_ID = -6;

// Colours (0xAARRGGBB) of the lines and probe points.
inline constexpr std::uint32_t COLLISION_BRIGHT = 0xFF00FF40u;
inline constexpr std::uint32_t COLLISION_DIM = 0x8000A0FFu;
inline constexpr std::uint32_t PROBE_COLOR = 0xFFFF2020u;

// The lines and points of one tick as coloured triangles (two per line, two per point), drawn in
// one call. Rebuilt by queueCollisionView every tick.
class CollisionViewResource final : public DeviceResource {
 public:
  CollisionViewResource();
  ~CollisionViewResource() override;

  bool restoreDeviceObjects() override;
  void invalidateDeviceObjects() override;
  void draw(const DrawCommand& command) override;

  void clear() { vertices_.clear(); }
  // A line two pixels wide from a to b, and a four-pixel square centred on a point (screen pixels).
  void addLine(float ax, float ay, float bx, float by, std::uint32_t argb);
  void addPoint(float x, float y, std::uint32_t argb);
  const std::vector<platform::ColoredVertex>& vertices() const { return vertices_; }

 private:
  std::vector<platform::ColoredVertex> vertices_;
  platform::VertexBufferId buffer_ = 0;
  int capacity_ = 0;  // vertices the buffer holds
};

// Builds this tick's view from the world's terrain and the probe log of the tick just run, queues
// it into layer 0 and starts logging the next tick's probes.
void queueCollisionView(const StageWorld& world);

}  // namespace vk
