// The demo run: the scene system set up as start-up leaves it (headless), the demo stage entered
// directly, and one state record per scene tick until START is injected.
#include "demo_trace.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "characters/character.h"
#include "core/object_heap.h"
#include "input/controller.h"
#include "input/replay_controller.h"
#include "objects/game_object.h"
#include "scenes/demo_step.h"
#include "scenes/licence_scene.h"
#include "scenes/rewind_buffer.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_snapshot.h"
#include "support/headless_scenes.h"

namespace vk::demo {
namespace {

// memcpy reads the float's bits without breaking type-aliasing rules.
std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Floats as their bit patterns: the comparison is bit for bit, and -0 or a rounding shows.
std::string objectLine(int slot, const GameObject& o) {
  // n, the length of the common fields, is where the character fields get appended.
  char line[400];
  int n = std::snprintf(
      line, sizeof(line),
      "s%d ph%u pos %.9g %.9g vel %.9g %.9g gs %.9g ang %08" PRIX32 " st %08" PRIX32
      " L%d an%d fr%d par %d | %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32 " %08" PRIX32,
      slot, static_cast<unsigned>(o.phase), o.position.x.value(), o.position.y.value(),
      o.velocity.x.value(), o.velocity.y.value(), o.groundSpeed.value(),
      static_cast<std::uint32_t>(o.groundAngle.raw()), o.status, o.layer, o.animation, o.frame,
      o.param, bitsOf(o.position.x.value()), bitsOf(o.position.y.value()),
      bitsOf(o.velocity.x.value()), bitsOf(o.velocity.y.value()), bitsOf(o.groundSpeed.value()));
  // Only objects that are Characters gain the extra fields, so any other object type keeps the
  // shorter line.
  if (const auto* c = dynamic_cast<const Character*>(&o)) {
    std::snprintf(line + n, sizeof(line) - static_cast<std::size_t>(n),
                  " | char k%u cl%d super%u grav%u", static_cast<unsigned>(c->kind),
                  c->collisionLayer, static_cast<unsigned>(c->superForm),
                  static_cast<unsigned>(c->gravityReversed));
  }
  return line;
}

}  // namespace

// The header holds the tick, the scene phase and the scratch counters; one line follows for each
// occupied heap slot in slot order, so the same objects placed in different slots hash
// differently.
std::vector<std::string> stateLines(int tick, const SceneManager& m) {
  std::vector<std::string> lines;
  const SceneScratch& s = *m.scratch;
  char head[200];
  std::snprintf(head, sizeof(head), "t%d phase %u timer %" PRId32 " rings %" PRIu32
                " score %" PRIu32 " super %" PRId32,
                tick, static_cast<unsigned>(m.phase), s.sceneTimer, s.ringCount, s.score,
                s.superTicks);
  lines.emplace_back(head);
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i)) continue;
    lines.push_back(objectLine(i, *static_cast<const GameObject*>(ObjectHeap::slot(i))));
  }
  return lines;
}

namespace {

int replayIndexOf(const Controller* controller) {
  // A controller is matched by its address in replayControllers(); -1 means it is not a replay, as
  // with the players' NullControllers.
  auto& replays = replayControllers();
  for (std::size_t i = 0; i < replays.size(); ++i) {
    if (&replays[i] == controller) return static_cast<int>(i);
  }
  return -1;
}

// Stillness, falls and run length per demo character, found through its replay controller.
struct CastWatch {
  // cast is indexed by replay index; stillSince holds the tick at which each character's current
  // still stretch began (-1 before the first sighting), and anchorX/anchorY hold where that
  // stretch began.
  std::vector<CastSummary> cast;
  std::vector<int> stillSince;
  std::vector<float> anchorX, anchorY;

  // Called once per tick after that tick has been recorded; ticksAlive counts the ticks on which
  // the character was found in the heap.
  void observe(int tick) {
    for (int i = 0; i < HEAP_SLOTS; ++i) {
      if (ObjectHeap::isFree(i)) continue;
      const auto* c = dynamic_cast<const Character*>(
          static_cast<const GameObject*>(ObjectHeap::slot(i)));
      if (c == nullptr) continue;
      const int r = replayIndexOf(c->controller);
      if (r < 0) continue;
      if (static_cast<int>(cast.size()) <= r) {
        // All four vectors grow together, so one index refers to the same replay in each.
        cast.resize(static_cast<std::size_t>(r) + 1);
        stillSince.resize(cast.size(), -1);
        anchorX.resize(cast.size(), 0.0f);
        anchorY.resize(cast.size(), 0.0f);
      }
      CastSummary& s = cast[static_cast<std::size_t>(r)];
      const float x = c->position.x.value();
      const float y = c->position.y.value();
      s.replay = r;
      s.lastX = x;
      s.lastY = y;
      s.ticksAlive += 1;
      // Off stage means left of 0, right of 1280 or below 960; a position above the top is not
      // counted.
      if (y > 960.0f || x < 0.0f || x > 1280.0f) s.ticksOffStage += 1;
      // Still: within 16 pixels of where the current stretch began (jiggling in place counts).
      const std::size_t k = static_cast<std::size_t>(r);
      // Moving more than 16 on either axis starts a new stretch at this tick; otherwise the
      // stretch length is tick minus its start, so a stretch anchored at 100 and still holding at
      // 130 records 30.
      if (stillSince[k] < 0 || std::fabs(x - anchorX[k]) > 16.0f ||
          std::fabs(y - anchorY[k]) > 16.0f) {
        stillSince[k] = tick;
        anchorX[k] = x;
        anchorY[k] = y;
      } else if (tick - stillSince[k] > s.longestStillTicks) {
        s.longestStillTicks = tick - stillSince[k];
        s.stillFrom = stillSince[k];
      }
    }
  }
};

// The scene system as start-up leaves it, with two players' controllers that press nothing.
class SceneSystem {
 public:
  SceneSystem() {
    // Any start failure throws, so no run proceeds on a partly started engine; the destructor
    // stops replays, scenes and engine in that order.
    if (!testing_support::startHeadlessEngine() ||
        !testing_support::startScenesWith(player1_, player2_)) {
      throw std::runtime_error("the headless window, device, object heap or scenes did not start");
    }
  }
  ~SceneSystem() {
    stopDemoReplays();
    testing_support::stopScenes();
    testing_support::stopHeadlessEngine();
  }
  SceneSystem(const SceneSystem&) = delete;
  SceneSystem& operator=(const SceneSystem&) = delete;

 private:
  // The two controllers live as members for as long as the scene system that was started with
  // them.
  NullController player1_;
  NullController player2_;
};

}  // namespace

// Each byte is xored in and then multiplied by the prime, FNV-1a style, and a newline is hashed
// after each line, so ["ab","c"] and ["a","bc"] give different hashes.
std::uint64_t fnv1a(const std::vector<std::string>& lines) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::string& line : lines) {
    for (unsigned char ch : line) {
      h ^= ch;
      h *= 1099511628211ull;
    }
    h ^= '\n';
    h *= 1099511628211ull;
  }
  return h;
}

namespace {

// The demo stage entered directly, as the title leaves it for the demo.
SceneManager& enterDemo() {
  loadProgramFont();  // as the licence screen leaves it: the score display writes with it
  SceneManager& m = SceneManager::instance();
  // The demo stage becomes current with a black draw, no next or back scene and phase 0.
  m.current = &DemoStageScene;
  m.currentDraw = &drawBlack;
  m.next = m.back = nullptr;
  m.nextDraw = m.backDraw = nullptr;
  m.phase = 0;
  return m;
}

// One tick run and hashed; throws when the demo stage has been left.
HashedTick demoTick(SceneManager& m, int tick) {
  SceneManager::tick();
  // Any scene other than the demo stage after a tick ends the run with an error.
  if (m.current != &DemoStageScene) {
    throw std::runtime_error("the demo stage left before START at tick " + std::to_string(tick));
  }
  return HashedTick{tick, fnv1a(stateLines(tick, m))};
}

}  // namespace

// The first pass runs to START, noting its tick and taking a snapshot after each tick listed in
// snapshotTicks. Each snapshot is then restored in turn and run forward; START must come at the
// same tick. Every hash from all passes goes into reached, in order.
std::vector<HashedTick> runDemoResumed(const std::vector<int>& snapshotTicks, int tickLimit) {
  SceneSystem system;
  SceneManager& m = enterDemo();
  std::vector<HashedTick> reached;
  std::vector<std::pair<int, std::unique_ptr<StageSnapshot>>> snapshots;
  int end = 0;
  for (int tick = 1; tick <= tickLimit && end == 0; ++tick) {
    reached.push_back(demoTick(m, tick));
    // Phase 3 marks START handled; setting end stops the loop after this tick.
    if (m.phase == 3) end = tick;
    for (int at : snapshotTicks) {
      if (at != tick) continue;
      auto snapshot = std::make_unique<StageSnapshot>();
      // The snapshot is taken after the tick has been hashed, so resuming from tick t replays t +
      // 1 onward.
      if (!takeSnapshot(*snapshot)) throw std::runtime_error("no snapshot at tick " + std::to_string(tick));
      snapshots.emplace_back(tick, std::move(snapshot));
    }
  }
  if (end == 0) throw std::runtime_error("no START within the tick limit");
  for (const auto& [from, snapshot] : snapshots) {
    if (!restoreSnapshot(*snapshot)) throw std::runtime_error("the snapshot was refused");
    int tick = from;
    while (m.phase != 3) {
      // A resumed run that goes past the first pass's START tick has diverged.
      if (++tick > end) {
        throw std::runtime_error("resumed from tick " + std::to_string(from) +
                                 ", START did not come at tick " + std::to_string(end));
      }
      reached.push_back(demoTick(m, tick));
    }
    if (tick != end) {
      throw std::runtime_error("resumed from tick " + std::to_string(from) + ", START came at tick " +
                               std::to_string(tick) + " instead of " + std::to_string(end));
    }
  }
  return reached;
}

std::vector<HashedTick> runDemoRewound(int at, int back, int tickLimit) {
  SceneSystem system;
  SceneManager& m = enterDemo();
  std::vector<HashedTick> reached;
  RewindBuffer rewind(30, back + 60);
  int tick = 0;
  while (tick < at) {
    reached.push_back(demoTick(m, ++tick));
    if (m.phase == 3) throw std::runtime_error("START came before tick " + std::to_string(at));
    // Tick 1 starts the buffer; each later tick records the input of the tick just run.
    if (tick == 1) {
      rewind.start();  // the set-up tick: keyframes from here on
    } else {
      rewind.record(currentTickInput());
    }
  }
  for (int i = 0; i < back; ++i) {
    if (!rewind.stepBack()) {
      throw std::runtime_error("the rewind buffer stopped " + std::to_string(i) + " ticks back");
    }
    // The tick number drops before hashing, so each rewound state is labelled with the tick it now
    // stands at; no scene tick runs while stepping back.
    --tick;
    reached.push_back(HashedTick{tick, fnv1a(stateLines(tick, m))});
  }
  // After the rewind the demo plays forward from the restored tick until START or the limit.
  while (m.phase != 3) {
    if (tick >= tickLimit) throw std::runtime_error("no START within the tick limit");
    reached.push_back(demoTick(m, ++tick));
  }
  return reached;
}

// Unlike the hashing runs, this one keeps every state line and watches the cast; each character's
// replay frame is read on the tick that START is handled.
DemoRun runDemo(int tickLimit) {
  SceneSystem system;
  SceneManager& m = enterDemo();
  DemoRun run;
  CastWatch watch;
  for (int tick = 1; tick <= tickLimit; ++tick) {
    SceneManager::tick();
    if (m.current != &DemoStageScene) {
      throw std::runtime_error("the demo stage left before START (set-up failure?) at tick " +
                               std::to_string(tick));
    }
    TickState state;
    state.tick = tick;
    state.lines = stateLines(tick, m);
    state.hash = fnv1a(state.lines);
    run.ticks.push_back(std::move(state));
    watch.observe(tick);
    if (m.phase == 3) {  // START handled on this tick: the demo's recorded part is over
      run.startInjected = true;
      for (CastSummary& s : watch.cast) {
        if (s.replay >= 0) s.framesAtStart = replayControllers()[static_cast<std::size_t>(s.replay)].frame();
      }
      break;
    }
  }
  run.cast = watch.cast;
  if (!run.startInjected) throw std::runtime_error("no START within the tick limit");
  return run;
}

}  // namespace vk::demo
