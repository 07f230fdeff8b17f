// StageScene (entered from the stage menu) and DemoStageScene (entered from the title when nobody
// presses START, driven by the build's recordings): set-up on the first tick, then fade-in, play
// and fade-away phases; each tick runs the object passes and submits the stage pictures.
//
// Phases: 0 set-up, 1 fade-in (clock frozen), 2 play (stage tick, oscillators), 3 after START
// (white-out or fade-out; objects still move) and then leave: replays stopped, resources released,
// the font loaded again, the recruiting screen or the staff roll next.
#pragma once

#include "objects/stage_world.h"
#include "scenes/scene_manager.h"

namespace vk {

SceneResult StageScene(SceneManager& manager);
SceneResult DemoStageScene(SceneManager& manager);

// The world of the running stage (terrain, players, counters).
StageWorld& stageWorld();

// What leaving a stage does besides handing over to the next scene; the direct start ends the
// program there. Null: nothing more.
using StageLeaveAction = void (*)();
void setStageLeaveAction(StageLeaveAction action);

}  // namespace vk
