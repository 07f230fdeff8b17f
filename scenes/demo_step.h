// The attract demo's per-tick input: START pressed on player 1's real controller at the build's
// injection frame, then one replay step for each replay controller of the demo's cast; characters
// that enter the demo later are created at their frames; every replay stops when the stage ends.
#pragma once

namespace vk {

class Controller;
struct SceneScratch;
struct StageWorld;

// Run first in the demo's fade-in and play phases: the injection check against sceneTimer, then the
// replay steps of exactly the cast's controllers (idle ones change nothing).
void demoStep(const SceneScratch& scratch, Controller* player1);

// From the stage tick, right after sceneTimer advanced: creates the cast members whose entry frame
// it has reached and starts their replays.
void enterDemoCharacters(const SceneScratch& scratch, StageWorld& world);

// Stops all sixteen static replays; their masks keep their last values.
void stopDemoReplays();

}  // namespace vk
