#include "scenes/save_state.h"

#include <cstring>

#include "audio/sound_system.h"
#include "core/object_heap.h"
#include "input/input_system.h"
#include "objects/game_object.h"
#include "render/draw_system.h"
#include "scenes/licence_scene.h"
#include "scenes/stage_scene.h"

namespace vk {

namespace {

void mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

template <class T>
void mixValue(std::uint64_t& h, const T& value) {
  mix(h, &value, sizeof value);
}

}  // namespace

std::uint64_t stateFingerprint() {
  std::uint64_t h = 1469598103934665603ull;
  const SceneManager& m = SceneManager::instance();
  if (m.scratch != nullptr) mixValue(h, *m.scratch);
  mixValue(h, m.phase);
  mixValue(h, m.fadeFlags);
  const OscillatorBank& o = stageWorld().oscillators;
  for (int i = 0; i < OscillatorBank::COUNT; ++i) {
    mixValue(h, o.value(i));
    mixValue(h, o.velocity(i));
  }
  mixValue(h, o.directions());
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i)) continue;
    const auto& g = *static_cast<const GameObject*>(ObjectHeap::slot(i));
    mixValue(h, i);
    mixValue(h, g.phase);
    mixValue(h, g.drawFlags);
    mixValue(h, g.position);
    mixValue(h, g.velocity);
    mixValue(h, g.groundSpeed);
    mixValue(h, g.groundAngle);
    mixValue(h, g.layer);
    mixValue(h, g.frame);
    mixValue(h, g.animation);
    mixValue(h, g.status);
    mixValue(h, g.param);
  }
  return h;
}

bool stageSetUpComesNext() {
  const SceneManager& m = SceneManager::instance();
  return m.scratch != nullptr && m.current == &StageScene && m.phase == 0;
}

bool stageInPlay() {
  const SceneManager& m = SceneManager::instance();
  return m.scratch != nullptr && m.current == &StageScene && (m.phase == 1 || m.phase == 2);
}

StageStart captureStageStart() {
  StageStart start;
  const SceneManager& m = SceneManager::instance();
  if (m.scratch != nullptr) start.scratch = *m.scratch;
  start.fadeFlags = m.fadeFlags;
  start.tint = globalTint;
  start.overlay = overlayColor;
  for (int i = 0; i < 2; ++i) {
    if (const Controller* c = InputSystem::player(i)) start.players[i] = c->inputState();
  }
  return start;
}

void runStageFrom(const StageStart& start, const std::vector<TickButtons>& ticks) {
  SceneManager& m = SceneManager::instance();
  if (m.scratch == nullptr) return;
  // As leaving the stage does: the set-up loads the stage's archives again.
  DrawSystem::releaseAllButOverlay();
  loadProgramFont();
  m.current = &StageScene;
  m.phase = 0;
  *m.scratch = start.scratch;
  m.fadeFlags = start.fadeFlags;
  globalTint = start.tint;
  overlayColor = start.overlay;
  for (int i = 0; i < 2; ++i) {
    if (Controller* c = InputSystem::player(i)) c->restoreInputState(start.players[i]);
  }
  const bool wasQuiet = SoundSystem::quiet();
  SoundSystem::setQuiet(true);
  SoundSystem::restoreMusic(SoundSystem::MusicState{});
  for (const TickButtons& t : ticks) {
    for (int i = 0; i < 2; ++i) {
      if (Controller* c = InputSystem::player(i)) c->feed(t.held[i]);
    }
    SceneManager::tick();
    SoundSystem::quietTick();
  }
  SoundSystem::setQuiet(wasQuiet);
}

void rewriteRecordings(const DebugKeyboardController::RecordingMark (&marks)[2],
                       const std::vector<TickButtons>& ticks) {
  DebugKeyboardController* keyboards[2] = {};
  for (int i = 0; i < 2; ++i) {
    keyboards[i] = dynamic_cast<DebugKeyboardController*>(InputSystem::player(i));
  }
  // A keyboard that plays for both players is cut once, to the earlier mark: player 1's.
  for (int i = 0; i < 2; ++i) {
    if (keyboards[i] != nullptr && (i == 0 || keyboards[1] != keyboards[0])) {
      keyboards[i]->cutBackTo(marks[i]);
    }
  }
  for (const TickButtons& t : ticks) {
    for (int i = 0; i < 2; ++i) {
      if (keyboards[i] != nullptr) keyboards[i]->recordFrame(t.held[i]);
    }
  }
}

}  // namespace vk
