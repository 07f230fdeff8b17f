// The collision view: segments of layers 0 and 1 plus the probe log, as one triangle list.
#include "stages/collision_view.h"

#include "characters/character.h"
#include "core/exact_math.h"
#include "objects/stage_world.h"
#include "platform/platform.h"
#include "render/draw_command.h"
#include "render/draw_system.h"

namespace vk {

namespace {

constexpr int kViewLayer = 0;
constexpr float kHalfLineWidth = 1.0f;
constexpr float kHalfPointSize = 2.0f;

// While the view is enabled, g_probes is the probe log handed to setProbeLog. It is emptied on
// each enable or disable and after each queued view.
bool g_enabled = false;
ProbeLog g_probes;

void push(std::vector<platform::ColoredVertex>& v, float x, float y, std::uint32_t argb) {
  v.push_back({x, y, 0.0f, 1.0f, argb});
}

// Two triangles over the quad a-b-c-d.
void pushQuad(std::vector<platform::ColoredVertex>& v, const float (&xy)[8], std::uint32_t argb) {
  // The two triangles a-b-c and a-c-d share the diagonal a-c. Each quad adds six vertices, so draw
  // can divide the vertex count by 3 to get whole triangles.
  for (int i : {0, 1, 2, 0, 2, 3}) push(v, xy[2 * i], xy[2 * i + 1], argb);
}

// The collision layer player 1's character uses, or 0 when there is none.
int currentLayer(const StageWorld& world) {
  const GameObject* p = world.players.entries[0].object;
  // The & 1 keeps the layer at 0 or 1, the only layers the view draws.
  return p != nullptr ? static_cast<const Character*>(p)->collisionLayer & 1 : 0;
}

}  // namespace

void enableCollisionView(bool on) {
  g_enabled = on;
  setProbeLog(on ? &g_probes : nullptr);
  g_probes.count = 0;
}

bool collisionViewEnabled() { return g_enabled; }

CollisionViewResource::CollisionViewResource()
    : DeviceResource(RESOURCE_COLORED_POLYGON, COLLISION_VIEW_ID) {}

CollisionViewResource::~CollisionViewResource() { invalidateDeviceObjects(); }

// Nothing is made here, because draw creates the buffer when it is first needed.
bool CollisionViewResource::restoreDeviceObjects() { return true; }

void CollisionViewResource::invalidateDeviceObjects() {
  if (buffer_ == 0) return;
  // The buffer is handed back only while a platform is installed.
  if (platform::installed()) platform::current().graphics().releaseVertexBuffer(buffer_);
  buffer_ = 0;
  capacity_ = 0;
}

void CollisionViewResource::addLine(float ax, float ay, float bx, float by, std::uint32_t argb) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float length = exactSqrt(dx * dx + dy * dy);
  // A zero-length segment is skipped, which also keeps the division below from dividing by zero.
  if (length <= 0.0f) return;
  // The normal, half a line width long.
  const float nx = -dy / length * kHalfLineWidth;
  const float ny = dx / length * kHalfLineWidth;
  pushQuad(vertices_, {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny},
           argb);
}

void CollisionViewResource::addPoint(float x, float y, std::uint32_t argb) {
  const float h = kHalfPointSize;
  pushQuad(vertices_, {x - h, y - h, x + h, y - h, x + h, y + h, x - h, y + h}, argb);
}

void CollisionViewResource::draw(const DrawCommand&) {
  if (vertices_.empty()) return;
  platform::GraphicsPort& port = platform::current().graphics();
  const int count = static_cast<int>(vertices_.size());
  // The buffer is remade only when the vertex count outgrows it; capacity never shrinks.
  if (count > capacity_) {
    invalidateDeviceObjects();
    buffer_ = port.createVertexBuffer(platform::VertexFormat::Colored, count);
    // If creation fails, capacity stays 0, so the next draw tries again.
    if (buffer_ == 0) return;
    capacity_ = count;
  }
  if (!port.writeVertices(buffer_, vertices_.data(), count)) return;
  platform::DrawState state;
  state.cull = platform::CullMode::None;
  state.texture = 0;
  port.drawTriangles(buffer_, count / 3, state);
}

void queueCollisionView(const StageWorld& world) {
  auto* view = static_cast<CollisionViewResource*>(
      DrawSystem::findResource(RESOURCE_COLORED_POLYGON, COLLISION_VIEW_ID));
  // The resource is created and registered on the first call; later calls find it.
  if (view == nullptr) {
    view = new CollisionViewResource();
    DrawSystem::registerResource(view);
  }
  view->clear();
  const StageCollision& terrain = world.collision;
  const int bright = currentLayer(world);
  // The dim layer first, so that the bright one lies on top where they share a line.
  for (int layer : {1 - bright, bright}) {
    const std::uint32_t argb = layer == bright ? COLLISION_BRIGHT : COLLISION_DIM;
    for (const CollisionSegment& s : terrain.listFor(layer)) {
      if ((s.flags & CollisionFlags::CHAIN_END) != 0) continue;
      // Segments are stored relative to the terrain's origin.
      const float ax = (s.start.x + terrain.origin.x).value();
      const float ay = (s.start.y + terrain.origin.y).value();
      view->addLine(ax, ay, ax + s.delta.x.value(), ay + s.delta.y.value(), argb);
    }
  }
  for (int i = 0; i < g_probes.count; ++i) {
    view->addPoint(g_probes.points[i].x.value(), g_probes.points[i].y.value(), PROBE_COLOR);
  }
  // Probe points are shown once, and the log then fills again for the next view.
  g_probes.count = 0;
  DrawCommand c;
  c.resource = view;
  c.tintMode = TINT_NONE;
  DrawSystem::queue(c, kViewLayer);
}

}  // namespace vk
