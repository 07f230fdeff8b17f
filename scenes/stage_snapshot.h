// StageSnapshot: everything the future of a running scene depends on, copied out of the engine in
// one piece and written back exactly: the object heap (every slot's bytes, so the free slots and
// the live objects alike), the stage world, the scratch block, the scene manager's slots, phase and
// fades with the two fade colours, both players' masks, every replay's position, the keyboard
// recording's length, and the music (track, position, volume, fade).
//
// Loaded archives, device resources and open files are shared, never copied: a snapshot is valid
// in the run that took it, for as long as the stage it was taken in has not been left (its
// objects point at the stage's archives and at each other). Taking one changes nothing; restoring
// one and then feeding the same inputs gives the same ticks as the run that was never
// interrupted. See docs/architecture.md for what an object class must do to stay snapshot-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/sound_system.h"
#include "core/color.h"
#include "core/object_heap.h"
#include "input/controller.h"
#include "input/keyboard_controller.h"
#include "input/replay_controller.h"
#include "objects/stage_world.h"
#include "scenes/scene_manager.h"

namespace vk {

struct StageSnapshot {
  HeapImage heap;
  StageWorldState world;
  SceneScratch scratch{};
  SceneManager manager{};  // its scratch pointer is not restored
  Color tint;
  Color overlay;
  Controller::InputState players[2];
  // A player that replays a recording: its position (the static replays are kept below).
  bool playerReplays[2] = {false, false};
  ReplayController::Position playerReplay[2];
  bool playerRecords[2] = {false, false};
  DebugKeyboardController::RecordingMark recording[2];
  std::array<Controller::InputState, 16> replayInputs;
  std::array<ReplayController::Position, 16> replayPositions;
  SoundSystem::MusicState music;
  bool taken = false;

  // The bytes the snapshot holds (its stored heap slots and its fixed part).
  std::size_t bytes() const;
};

// Copies the running scene into the snapshot (its heap buffer is reused). False when the scene
// system has not started.
bool takeSnapshot(StageSnapshot& snapshot);

// What a restore writes back besides the scene: the music, and the keyboard recording (cut back to
// the snapshot's length). A caller that re-runs ticks after the snapshot keeps the recording as it
// stands and cuts it to the tick it stops at.
struct RestoreParts {
  bool music = true;
  bool recording = true;
};
// Writes the snapshot back. False, with nothing changed, when the snapshot was never taken or the
// heap or the scene system is not there.
bool restoreSnapshot(const StageSnapshot& snapshot, RestoreParts parts = RestoreParts{});

}  // namespace vk
