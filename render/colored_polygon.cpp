// ColoredPolygon: its vertex buffer follows restore/invalidate; drawing rewrites it every time.
#include "render/colored_polygon.h"

#include "platform/platform.h"
#include "render/draw_command.h"
#include "render/sprite_quad.h"

namespace vk {

ColoredPolygon::ColoredPolygon(std::int32_t identifier, float width, float height, int fillMode)
    : DeviceResource(RESOURCE_COLORED_POLYGON, identifier),
      fillMode_(fillMode),
      halfWidth_(width / 2.0f),
      halfHeight_(height / 2.0f) {
  points_ = {{-halfWidth_, -halfHeight_},
             {halfWidth_, -halfHeight_},
             {halfWidth_, halfHeight_},
             {-halfWidth_, halfHeight_}};
  scratch_.reserve(points_.size());
}

ColoredPolygon::~ColoredPolygon() { invalidateDeviceObjects(); }

bool ColoredPolygon::restoreDeviceObjects() {
  // A second restore without an invalidation in between keeps the existing buffer.
  if (buffer_ != 0) return true;
  // The buffer holds one vertex per corner, so four for the rectangle.
  buffer_ = platform::current().graphics().createVertexBuffer(
      platform::VertexFormat::Colored, static_cast<int>(points_.size()));
  return buffer_ != 0;
}

void ColoredPolygon::invalidateDeviceObjects() {
  if (buffer_ == 0) return;
  // When no platform is installed, the handle is only forgotten, since there is no port to release
  // it.
  if (platform::installed()) platform::current().graphics().releaseVertexBuffer(buffer_);
  buffer_ = 0;
}

void ColoredPolygon::draw(const DrawCommand& command) {
  // An invalidated polygon has no buffer, and fewer than three points form no triangle, so either
  // case draws nothing.
  if (buffer_ == 0 || points_.size() < 3) return;
  platform::DrawState state;
  state.cull = cullModeFor(command);
  state.antialias = true;
  state.texture = 0;
  switch (fillMode_) {
    case FILL_SOLID: state.fill = platform::FillMode::Solid; break;
    case FILL_WIREFRAME: state.fill = platform::FillMode::Wireframe; break;
    case FILL_ADDITIVE:
      state.fill = platform::FillMode::Solid;
      state.blend = platform::BlendMode::Additive;
      break;
    // Values outside 0 to 2, including FILL_POINTS, draw points.
    default: state.fill = platform::FillMode::Points; break;
  }
  // The tint is worked out once, so every corner gets the same colour.
  const std::uint32_t argb = command.effectiveColor().toArgb();
  std::vector<platform::ColoredVertex>& vertices = scratch_;
  vertices.clear();
  // Each corner is placed by the command's transform into the reused scratch vector, which avoids
  // allocating while drawing.
  for (const Vec2& point : points_) {
    const Vec2 p = placeCorner(point, command);
    vertices.push_back({p.x, p.y, 0.0f, 1.0f, argb});
  }
  platform::GraphicsPort& port = platform::current().graphics();
  // If the write fails, this draw is skipped and the previous contents are never drawn.
  if (!port.writeVertices(buffer_, vertices.data(), static_cast<int>(vertices.size()))) return;
  // A fan over n corners makes n - 2 triangles: the four rectangle corners give two.
  port.drawFan(buffer_, static_cast<int>(points_.size()) - 2, state);
}

RealVec ColoredPolygon::frameOrigin(std::int16_t) const {
  return RealVec(Real(halfWidth_), Real(halfHeight_));
}

}  // namespace vk
