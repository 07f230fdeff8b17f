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
#include "stages/bridge.h"
#include "stages/chain_platform.h"
#include "stages/decoration.h"
#include "stages/flip_launcher.h"
#include "stages/moving_platform.h"
#include "stages/path_switcher.h"
#include "stages/roll_trigger.h"
#include "stages/solid_block.h"
#include "stages/spring.h"

namespace vk::lab {

namespace {

// The session that recordEvent writes to, since the event sink is a plain function with no session
// argument; the constructor sets it and refuses a second session while it is set.
LabSession* g_active = nullptr;

// Copies the float's storage into an integer so traces show the exact bit pattern; -0.0 gives
// 80000000 where +0.0 gives 00000000, though both print as 0 with %.9g.
std::uint32_t floatBits(Real r) {
  const float f = r.value();
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Maps a placement's kind to its stage class. The unsigned parameter is passed on as signed, so
// 0xFFFFFFFF arrives as -1. A kind outside the listed cases throws.
GameObject* createLabObject(StageWorld& world, const ObjectPlacement& o) {
  const auto param = static_cast<std::int32_t>(o.param);
  switch (o.kind) {
    case ObjectKind::Platform: return createObject<MovingPlatform>(world, o.position, param);
    case ObjectKind::Block: return createObject<SolidBlock>(world, o.position, param);
    case ObjectKind::Bridge: return createObject<Bridge>(world, o.position, param);
    case ObjectKind::Launcher: return createObject<FlipLauncher>(world, o.position, param);
    case ObjectKind::Trigger: return createObject<RollTrigger>(world, o.position, param);
    case ObjectKind::Switch: return createObject<PathSwitcher>(world, o.position, param);
    case ObjectKind::Spring: return createObject<Spring>(world, o.position, param);
    case ObjectKind::Chain: return createObject<ChainPlatform>(world, o.position, param);
    case ObjectKind::Decoration: return createObject<Decoration>(world, o.position, param);
  }
  throw std::logic_error("unknown object kind");
}

// The leading space lets callers chain fields; %.9g gives nine significant digits, enough to
// round-trip a float.
void appendFloat(std::string& out, Real r) {
  char text[24];
  std::snprintf(text, sizeof(text), " %.9g", r.value());
  out += text;
}

// snprintf rather than string concatenation: GCC 12 at -O3 warns falsely on " " + to_string().
void appendInt(std::string& out, long value) {
  char text[24];
  std::snprintf(text, sizeof(text), " %ld", value);
  out += text;
}

}  // namespace

LabController::LabController()
    : Controller(ControllerKind::Generic, nullptr, "lab", platform::DeviceGuid{}) {}

// The order matters: the single-session and count checks come first. The platform is installed and
// the heap reserved and emptied before any object exists. The collision layers are built before
// the world points at them, and g_active is set before the sink is installed so recordEvent always
// finds a session.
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
    // Each character gets its own controller; the unique_ptr keeps it alive as long as the
    // session, after the character holds its pointer.
    controllers_.push_back(std::make_unique<LabController>());
    Character* c = choice == CharacterChoice::Vesko
                       ? static_cast<Character*>(createObject<Vesko>(start, 0, controllers_.back().get(), i))
                       : static_cast<Character*>(createObject<Rokko>(start, 0, controllers_.back().get(), i));
    c->world = &world_;
    characters_.push_back(c);
    world_.players.insert(i, c);
  }
  // The drawn objects need their archives; the stand-ins are registered only when a terrain
  // places objects, so tests may register archives of their own under the same identifiers.
  for (const auto& o : terrain.objects) {
    // Launchers, triggers and switches draw nothing, so a terrain of only those never registers
    // the object archives.
    const bool drawn = o.kind != ObjectKind::Launcher && o.kind != ObjectKind::Trigger &&
                       o.kind != ObjectKind::Switch;
    // Registered once, on the first drawn object; objectArchives_ tells the destructor whether to
    // release them.
    if (drawn && !objectArchives_) {
      registerObjectSpriteSets();
      objectArchives_ = true;
    }
    // Only these kinds follow the oscillators, so tick steps them only when one is present.
    if (o.kind == ObjectKind::Platform || o.kind == ObjectKind::Block || o.kind == ObjectKind::Chain) {
      stepOscillators_ = true;
    }
    objects_.push_back(createLabObject(world_, o));
    objectKinds_.push_back(o.kind);
  }
  // Reset after every object is created, so the first tick's step starts from the reset state.
  world_.oscillators.reset();
}

// Undoes the constructor: heap objects are cleared before the heap is released, and the previous
// event sink is restored before g_active is cleared.
LabSession::~LabSession() {
  ObjectHeap::clearAll();
  ObjectHeap::release();
  releaseCharacterSpriteSets();
  if (objectArchives_) releaseObjectSpriteSets();
  setCharacterEventSink(savedSink_);
  g_active = nullptr;
  platform::install(nullptr);
}

// Each controller receives the same mask, and poll passes it to update.
void LabSession::tick(Buttons mask) {
  for (auto& c : controllers_) {
    c->next = mask;
    c->poll();
  }
  // The counter rises before flips are matched, so the first tick is 1. A tick scheduled twice
  // toggles twice: gravity ends unchanged, but two events are recorded.
  ++tick_;
  for (int t : gravityFlips_) {
    if (t != tick_) continue;
    for (Character* c : characters_) {
      c->setGravityReversed(!c->isGravityReversed());
      recordEvent(*c, "gravity", c->isGravityReversed() ? 1 : 0);
    }
  }
  // The update pass runs over the player table; the oscillators step afterwards, so objects see
  // this tick's values only on the next tick.
  updatePass(&world_.players);
  if (stepOscillators_) world_.oscillators.step();
}

// Static because it is installed as the character event sink; it does nothing when no session is
// active. Only effect, music and gravity carry a value, e.g. "12 p0 gravity 1"; other events give
// "12 p0 name". snprintf truncates anything past 95 characters.
void LabSession::recordEvent(const Character& who, const char* event, int value) {
  if (g_active == nullptr) return;
  char line[96];
  if (std::strcmp(event, "effect") == 0 || std::strcmp(event, "music") == 0 ||
      std::strcmp(event, "gravity") == 0) {
    std::snprintf(line, sizeof(line), "%d p%d %s %d", g_active->tick_, who.playerIndex, event, value);
  } else {
    std::snprintf(line, sizeof(line), "%d p%d %s", g_active->tick_, who.playerIndex, event);
  }
  g_active->events_.emplace_back(line);
}

std::string LabSession::traceHeader() {
  return "tick x y vx vy gs angle mode status anim frame layer clayer";
}

// The first character only; the constructor guarantees there is at least one.
std::string LabSession::traceLine() const { return traceLineOf(tick_, *characters_.front()); }

std::string LabSession::traceLineOf(int tick, const Character& c) {
  char mode = 'A';
  // The top two bits of the ground mode pick the letter: a mode whose value shifted right by 30 is
  // 2 prints 'C'. Airborne characters print 'A' whatever their angle.
  if (!c.has(CharacterStatus::AIRBORNE)) {
    static const char modes[4] = {'F', 'L', 'C', 'R'};
    mode = modes[groundModeOf(c.groundAngle) >> 30];
  }
  // %.9g round-trips a float; the bit patterns follow so that -0 and rounding show too.
  char line[320];
  std::snprintf(line, sizeof(line),
                "%d %.9g %.9g %.9g %.9g %.9g %08" PRIX32 " %c %04" PRIX32 " %d %d %d %d"
                " | %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32,
                tick, c.position.x.value(), c.position.y.value(), c.velocity.x.value(),
                c.velocity.y.value(), c.groundSpeed.value(),
                static_cast<std::uint32_t>(c.groundAngle.raw()), mode, c.status, c.animation,
                c.frame, c.layer, c.collisionLayer, floatBits(c.position.x),
                floatBits(c.position.y), floatBits(c.velocity.x), floatBits(c.velocity.y),
                floatBits(c.groundSpeed));
  return line;
}

}  // namespace vk::lab

namespace vk::lab {

// appendInt puts a space first, so erase drops it and the line starts with the tick.
std::string LabSession::objectTraceLine() const {
  std::string line;
  appendInt(line, tick_);
  line.erase(0, 1);
  line += " objects osc";
  // Oscillators 1, 6 and 7 are printed on every line, even when no object steps them.
  for (int i : {1, 6, 7}) appendFloat(line, world_.oscillators.value(i));
  for (std::size_t k = 0; k < objects_.size(); ++k) {
    const GameObject& o = *objects_[k];
    line += " | ";
    line += objectKindName(objectKinds_[k]);
    appendFloat(line, o.position.x);
    appendFloat(line, o.position.y);
    char status[16];
    std::snprintf(status, sizeof(status), " %" PRIX32, o.status);
    line += status;
    if (objectKinds_[k] == ObjectKind::Bridge && o.next != nullptr) {  // not a post
      const auto& b = static_cast<const Bridge&>(o);
      line += " peak";
      appendInt(line, b.peakDepth);
      line += " depth";
      // One depth per character, indexed by its player index.
      for (const Character* c : characters_) appendInt(line, b.playerDepth[c->playerIndex]);
      line += " logs";
      // The logs hang off the bridge through next; the chain ends at null.
      for (const GameObject* log = b.next; log != nullptr; log = log->next) appendFloat(line, log->position.y);
    }
    if (objectKinds_[k] == ObjectKind::Spring || objectKinds_[k] == ObjectKind::Decoration) {
      line += " anim";
      appendInt(line, o.animation);
      line += " frame";
      appendInt(line, o.frame);
    }
    if (objectKinds_[k] == ObjectKind::Chain) {
      line += " osc4";
      appendFloat(line, world_.oscillators.value(ChainPlatform::SWING_OSCILLATOR));
      line += " links";
      // Each link contributes an x and a y, in chain order.
      for (const GameObject* link = o.next; link != nullptr; link = link->next) {
        appendFloat(line, link->position.x);
        appendFloat(line, link->position.y);
      }
    }
  }
  line += " | on";
  for (const Character* c : characters_) {
    int index = -1;
    // The index of the matching object, or -1 when the character is not on an object or stands on
    // something outside objects_, such as a piece reached only through next.
    for (std::size_t k = 0; k < objects_.size(); ++k) {
      if (c->has(CharacterStatus::ON_OBJECT) && c->standingOn == objects_[k]) index = static_cast<int>(k);
    }
    appendInt(line, index);
  }
  return line;
}

}  // namespace vk::lab
