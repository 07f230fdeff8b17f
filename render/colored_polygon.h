// ColoredPolygon (resource type 3): an untextured polygon of corner points around its anchor,
// drawn as a triangle fan in one of four fill modes. The screen overlay is one (identifier -5).
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec2.h"
#include "platform/graphics_port.h"
#include "render/device_resource.h"

namespace vk {

// Fill modes: solid, wireframe, solid with additive blending; any other value draws points.
inline constexpr int FILL_SOLID = 0;
inline constexpr int FILL_WIREFRAME = 1;
inline constexpr int FILL_ADDITIVE = 2;
inline constexpr int FILL_POINTS = 3;

class ColoredPolygon final : public DeviceResource {
 public:
  // A width x height rectangle centred on its anchor: corners (-w/2, -h/2), (w/2, -h/2),
  // (w/2, h/2), (-w/2, h/2).
  ColoredPolygon(std::int32_t identifier, float width, float height, int fillMode);
  ~ColoredPolygon() override;

  bool restoreDeviceObjects() override;
  void invalidateDeviceObjects() override;
  void draw(const DrawCommand& command) override;
  // (w/2, h/2) for every key.
  RealVec frameOrigin(std::int16_t key) const override;

  const std::vector<Vec2>& points() const { return points_; }
  int fillMode() const { return fillMode_; }
  platform::VertexBufferId buffer() const { return buffer_; }

 private:
  std::vector<Vec2> points_;
  int fillMode_;
  float halfWidth_;
  float halfHeight_;
  platform::VertexBufferId buffer_ = 0;
  std::vector<platform::ColoredVertex> scratch_;  // reused by every draw: drawing allocates nothing
};

}  // namespace vk
