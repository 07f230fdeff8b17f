// Save states of the played stage (the file: scenes/save_state_file.h). Loading sets the stage up
// again and runs the saved ticks quietly, which, the engine being exact, gives the very state that
// was saved. A fingerprint of that state (positions, velocities, counters: nothing that is an
// address) is kept with it and checked after the run, so a state that does not play back the same
// here is refused rather than loaded wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/keyboard_controller.h"
#include "scenes/save_state_file.h"

namespace vk {

// A hash of the running stage that holds no address: the scratch block, the oscillators and each
// live object's slot, phase, flags, position, speeds, angle, layer, animation and status.
std::uint64_t stateFingerprint();
// What the fingerprint covers, one value a line ("name" and its bytes in hex, in memory order), for
// comparing two states by eye or with diff.
std::string stateListing();

// True when the next scene tick is the played stage's set-up.
bool stageSetUpComesNext();
// The stage's start as it stands now (call before the set-up tick's poll).
StageStart captureStageStart();
// True while the played stage runs its fade-in or its play (not its set-up, not its leaving).
bool stageInPlay();

// Sets the stage up again from the start and runs the ticks with the sound quiet (the music
// then goes on where the last tick has it). Releases and loads the stage's archives again.
void runStageFrom(const StageStart& start, const std::vector<TickButtons>& ticks);

// Makes the players' keyboard recordings what playing these ticks from the marks (where the
// recordings stood before the first of them polled) would have written: each is cut back to its
// mark and records one frame per poll with the tick's mask. After a load, the recording then
// replays to the loaded state.
void rewriteRecordings(const DebugKeyboardController::RecordingMark (&marks)[2],
                       const std::vector<TickButtons>& ticks);

}  // namespace vk
