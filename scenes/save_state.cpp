/*
 * Reads the running stage through one visitor, visitState, which fixes both what is covered and in
 * which order. stateFingerprint hashes each visited value's bytes with FNV-1a, and stateListing
 * prints the same values as named hex lines, so a fingerprint mismatch can be traced in the
 * listing. captureStageStart and runStageFrom are a pair: the first takes the scratch block,
 * fades, colours and controller states, and the second puts them back, points the scene manager at
 * the stage's set-up and feeds the saved masks tick by tick. rewriteRecordings then makes the
 * keyboard recordings match those ticks.
 */
#include "scenes/save_state.h"

#include <cstring>
#include <string>

#include "audio/sound_system.h"
#include "core/object_heap.h"
#include "input/input_system.h"
#include "objects/game_object.h"
#include "render/draw_system.h"
#include "scenes/licence_scene.h"
#include "scenes/stage_scene.h"

namespace vk {

namespace {

// One FNV-1a step per byte: xor, then multiply by the 64-bit FNV prime. The caller seeds h, so
// several values chain into one hash.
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

// What the fingerprint covers, in its order: visit(name, value) for each value.
template <class Visit>
void visitState(Visit&& visit) {
  // Without a reserved scratch block, only the rest is covered.
  const SceneManager& m = SceneManager::instance();
  if (m.scratch != nullptr) visit("scratch", *m.scratch);
  visit("phase", m.phase);
  visit("fades", m.fadeFlags);
  const OscillatorBank& o = stageWorld().oscillators;
  for (int i = 0; i < OscillatorBank::COUNT; ++i) {
    visit("oscillator value", o.value(i));
    visit("oscillator velocity", o.velocity(i));
  }
  visit("oscillator directions", o.directions());
  // Free heap slots are skipped, and each live object is led by its slot number, so the same
  // objects in other slots give another fingerprint.
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i)) continue;
    const auto& g = *static_cast<const GameObject*>(ObjectHeap::slot(i));
    visit("object", i);
    visit("  phase", g.phase);
    visit("  draw flags", g.drawFlags);
    visit("  position", g.position);
    visit("  velocity", g.velocity);
    visit("  ground speed", g.groundSpeed);
    visit("  ground angle", g.groundAngle);
    visit("  layer", g.layer);
    visit("  frame", g.frame);
    visit("  animation", g.animation);
    visit("  status", g.status);
    visit("  param", g.param);
  }
}

}  // namespace

std::uint64_t stateFingerprint() {
  std::uint64_t h = 1469598103934665603ull;
  // Names are ignored here; only the bytes go in, starting from the 64-bit FNV offset basis.
  visitState([&h](const char*, const auto& value) { mixValue(h, value); });
  return h;
}

std::string stateListing() {
  std::string text;
  visitState([&text](const char* name, const auto& value) {
    static const char kDigits[] = "0123456789abcdef";
    // Bytes are listed in memory order, high nibble first: on a little-endian machine, a 16-bit
    // 0x0102 lists as 0201.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    text += name;
    text += ' ';
    for (std::size_t i = 0; i < sizeof value; ++i) {
      text += kDigits[p[i] >> 4];
      text += kDigits[p[i] & 15];
    }
    text += '\n';
  });
  return text;
}

bool stageSetUpComesNext() {
  const SceneManager& m = SceneManager::instance();
  // Phase 0 of the stage scene is its set-up; stageInPlay counts phases 1 and 2 as play.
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
  // Without the scratch block there is no stage to set up, and nothing is changed.
  if (m.scratch == nullptr) return;
  // As leaving the stage does: the set-up loads the stage's archives again.
  DrawSystem::releaseAllButOverlay();
  loadProgramFont();
  // Phase 0 makes the first fed tick the stage's set-up, the tick that captureStageStart stood
  // before.
  m.current = &StageScene;
  m.phase = 0;
  *m.scratch = start.scratch;
  m.fadeFlags = start.fadeFlags;
  globalTint = start.tint;
  overlayColor = start.overlay;
  for (int i = 0; i < 2; ++i) {
    if (Controller* c = InputSystem::player(i)) c->restoreInputState(start.players[i]);
  }
  // The caller's quiet setting is put back after the run. The music starts from a default state,
  // so it ends where the last tick left it.
  const bool wasQuiet = SoundSystem::quiet();
  SoundSystem::setQuiet(true);
  SoundSystem::restoreMusic(SoundSystem::MusicState{});
  for (const TickButtons& t : ticks) {
    for (int i = 0; i < 2; ++i) {
      // Both players' masks are fed before the scene tick polls them; an absent player is skipped.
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
    // Players that are not debug keyboards give null and are left alone.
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
      // A keyboard shared by both players records two frames per tick: player 1's mask, then
      // player 2's.
      if (keyboards[i] != nullptr) keyboards[i]->recordFrame(t.held[i]);
    }
  }
}

}  // namespace vk
