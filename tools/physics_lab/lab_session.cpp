// One headless lab run over the object heap.
#include "lab_session.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "characters/rokko.h"
#include "characters/vesko.h"
#include "collision/terrain_response.h"
#include "core/object_heap.h"
#include "lab_sprites.h"
#include "stages/path_switcher.h"

namespace vk::lab {

namespace {

LabSession* g_active = nullptr;

std::uint32_t floatBits(Real r) {
  const float f = r.value();
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

}  // namespace

LabController::LabController()
    : Controller(ControllerKind::Generic, nullptr, "lab", platform::DeviceGuid{}) {}

LabSession::LabSession(const TerrainFile& terrain, CharacterChoice choice, RealVec start, int count) {
  if (g_active != nullptr) throw std::logic_error("one lab session at a time");
  if (count < 1 || count > PLAYER_TABLE_SIZE) throw std::invalid_argument("1..16 characters");
  platform::install(&os_);
  if (!ObjectHeap::reserve()) throw std::runtime_error("object heap unavailable");
  ObjectHeap::clearAll();
  registerCharacterSpriteSets();
  for (const auto& points : terrain.layers) layers_.addLayer(buildCollisionSegments(points));
  world_.collision = StageCollision{&layers_, terrain.origin};
  g_active = this;
  savedSink_ = setCharacterEventSink(&LabSession::recordEvent);

  // Players first, as the stage set-up does, then the stage objects.
  for (int i = 0; i < count; ++i) {
    controllers_.push_back(std::make_unique<LabController>());
    Character* c = choice == CharacterChoice::Vesko
                       ? static_cast<Character*>(createObject<Vesko>(start, 0, controllers_.back().get(), i))
                       : static_cast<Character*>(createObject<Rokko>(start, 0, controllers_.back().get(), i));
    c->world = &world_;
    characters_.push_back(c);
    world_.players.insert(i, c);
  }
  for (const auto& s : terrain.switchers) createObject<PathSwitcher>(s.position, s.param);
}

LabSession::~LabSession() {
  ObjectHeap::clearAll();
  ObjectHeap::release();
  releaseCharacterSpriteSets();
  setCharacterEventSink(savedSink_);
  g_active = nullptr;
  platform::install(nullptr);
}

void LabSession::tick(Buttons mask) {
  for (auto& c : controllers_) {
    c->next = mask;
    c->poll();
  }
  ++tick_;
  updatePass(&world_.players);
}

void LabSession::recordEvent(const Character& who, const char* event, int value) {
  if (g_active == nullptr) return;
  char line[96];
  if (std::strcmp(event, "effect") == 0 || std::strcmp(event, "music") == 0) {
    std::snprintf(line, sizeof(line), "%d p%d %s %d", g_active->tick_, who.playerIndex, event, value);
  } else {
    std::snprintf(line, sizeof(line), "%d p%d %s", g_active->tick_, who.playerIndex, event);
  }
  g_active->events_.emplace_back(line);
}

std::string LabSession::traceHeader() {
  return "tick x y vx vy gs angle mode status anim frame layer clayer";
}

std::string LabSession::traceLine() const {
  const Character& c = *characters_.front();
  char mode = 'A';
  if (!c.has(CharacterStatus::AIRBORNE)) {
    static const char modes[4] = {'F', 'L', 'C', 'R'};
    mode = modes[groundModeOf(c.groundAngle) >> 30];
  }
  // %.9g round-trips a float; the bit patterns follow so that -0 and rounding show too.
  char line[320];
  std::snprintf(line, sizeof(line),
                "%d %.9g %.9g %.9g %.9g %.9g %08" PRIX32 " %c %04" PRIX32 " %d %d %d %d"
                " | %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32,
                tick_, c.position.x.value(), c.position.y.value(), c.velocity.x.value(),
                c.velocity.y.value(), c.groundSpeed.value(),
                static_cast<std::uint32_t>(c.groundAngle.raw()), mode, c.status, c.animation,
                c.frame, c.layer, c.collisionLayer, floatBits(c.position.x),
                floatBits(c.position.y), floatBits(c.velocity.x), floatBits(c.velocity.y),
                floatBits(c.groundSpeed));
  return line;
}

}  // namespace vk::lab
