// The stage scenes as the front-end chain sees them while this engine has no stage set-up: every
// stage fails on its first tick, which is what a stage whose set-up cannot complete does, so the
// chain ends in the fallback scene. The stage scene's own files replace these two definitions.
#include "scenes/stage_slots.h"

namespace vk {

SceneResult StageScene(SceneManager& manager) { return manager.fail(); }
SceneResult DemoStageScene(SceneManager& manager) { return manager.fail(); }

}  // namespace vk
