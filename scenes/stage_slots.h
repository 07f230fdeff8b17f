// The two stage scenes that the front-end chain enters: StageScene after the stage menu and
// DemoStageScene after the title's attract sequence. Their set-up, tick and drawing belong to the
// stage scene's own files.
#pragma once

#include "scenes/scene_manager.h"

namespace vk {

SceneResult StageScene(SceneManager& manager);
SceneResult DemoStageScene(SceneManager& manager);

}  // namespace vk
