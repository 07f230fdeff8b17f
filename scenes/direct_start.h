// Direct start (--stage N): the program enters a stage at once, skipping the front end, with the
// players' saved controllers; leaving the stage runs the given action (the program ends).
#pragma once

#include "scenes/scene_manager.h"
#include "scenes/stage_scene.h"

namespace vk {

// Loads the program font (the score display writes with it), sets the stage number and the
// two-player bit, and makes StageScene the manager's current scene on its first tick. A font that
// cannot be loaded is left for the stage's set-up to fail on.
void enterStageDirectly(SceneManager& manager, int stageIndex, bool twoPlayers,
                        StageLeaveAction onLeave);

// Starts the stage being played again from its set-up (a stage file that was rebuilt): every
// resource but the overlay is released, the font loaded again, and StageScene made current on
// the next tick with the same stage number, players and leave action.
void restartStageDirectly(SceneManager& manager);

}  // namespace vk
