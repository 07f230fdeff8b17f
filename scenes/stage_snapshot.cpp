/*
 * Copies the running stage's state out of several singletons into one StageSnapshot and writes it
 * back in the same order, starting with the heap. A failed heap capture or restore returns before
 * anything else is touched. Each player's controller is identified by dynamic_cast, so a replay
 * position or keyboard mark is stored and restored only for the controller type it was taken from.
 * The static replay controllers are saved and restored index by index.
 */
#include "scenes/stage_snapshot.h"

#include "input/input_system.h"
#include "render/draw_system.h"
#include "scenes/stage_scene.h"

namespace vk {

std::size_t StageSnapshot::bytes() const { return sizeof(StageSnapshot) + heap.bytes.size(); }

bool takeSnapshot(StageSnapshot& s) {
  SceneManager& m = SceneManager::instance();
  if (m.scratch == nullptr || !ObjectHeap::capture(s.heap)) return false;
  s.world = stageWorld().captureState();
  s.scratch = *m.scratch;
  s.manager = m;
  s.tint = globalTint;
  s.overlay = overlayColor;
  for (int i = 0; i < 2; ++i) {
    Controller* c = InputSystem::player(i);
    s.players[i] = c != nullptr ? c->inputState() : Controller::InputState{};
    // The flag records whether this player was replaying when the snapshot was taken, so restore
    // sets a position only in that case.
    const auto* replay = dynamic_cast<const ReplayController*>(c);
    s.playerReplays[i] = replay != nullptr;
    if (replay != nullptr) s.playerReplay[i] = replay->position();
    const auto* keyboard = dynamic_cast<const DebugKeyboardController*>(c);
    s.playerRecords[i] = keyboard != nullptr && keyboard->recording();
    if (s.playerRecords[i]) s.recording[i] = keyboard->recordingMark();
  }
  auto& replays = replayControllers();
  for (std::size_t i = 0; i < replays.size(); ++i) {
    s.replayInputs[i] = replays[i].inputState();
    s.replayPositions[i] = replays[i].position();
  }
  s.music = SoundSystem::musicState();
  s.taken = true;
  return true;
}

bool restoreSnapshot(const StageSnapshot& s, RestoreParts parts) {
  SceneManager& m = SceneManager::instance();
  if (!s.taken || m.scratch == nullptr || !ObjectHeap::restore(s.heap)) return false;
  stageWorld().restoreState(s.world);
  *m.scratch = s.scratch;
  // Copying the whole manager would overwrite its scratch pointer with the snapshot's, so the live
  // pointer is kept aside and put back.
  SceneScratch* scratch = m.scratch;
  m = s.manager;
  m.scratch = scratch;
  globalTint = s.tint;
  overlayColor = s.overlay;
  for (int i = 0; i < 2; ++i) {
    Controller* c = InputSystem::player(i);
    if (c == nullptr) continue;
    c->restoreInputState(s.players[i]);
    if (auto* replay = dynamic_cast<ReplayController*>(c); replay != nullptr && s.playerReplays[i]) {
      replay->setPosition(s.playerReplay[i]);
    }
    if (auto* keyboard = dynamic_cast<DebugKeyboardController*>(c);
        keyboard != nullptr && s.playerRecords[i] && parts.recording) {
      keyboard->cutBackTo(s.recording[i]);
    }
  }
  auto& replays = replayControllers();
  for (std::size_t i = 0; i < replays.size(); ++i) {
    replays[i].restoreInputState(s.replayInputs[i]);
    replays[i].setPosition(s.replayPositions[i]);
  }
  if (parts.music) SoundSystem::restoreMusic(s.music);
  return true;
}

}  // namespace vk
