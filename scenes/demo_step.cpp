// The demo step over the build's demo table and the static replay controllers.
#include "scenes/demo_step.h"

#include "input/controller.h"
#include "input/replay_controller.h"
#include "scenes/scene_manager.h"
#include "stages/stage_info.h"
#include "scenes/stage_setup.h"

namespace vk {

void demoStep(const SceneScratch& s, Controller* player1) {
  const DemoInfo& demo = BUILD_STAGES.demo;
  // START is injected on exactly one tick, when sceneTimer equals the demo's frame, and not at all
  // without a player 1 controller.
  if (s.sceneTimer == demo.startInjectionFrame && player1 != nullptr) {
    player1->setPressed(button::START);
  }
  auto& replays = replayControllers();
  for (int i = 0; i < demo.castCount; ++i) replays.at(demo.cast[i].replay).poll();
}

void enterDemoCharacters(const SceneScratch& s, StageWorld& world) {
  const DemoInfo& demo = BUILD_STAGES.demo;
  for (int i = 0; i < demo.castCount; ++i) {
    const DemoCharacter& c = demo.cast[i];
    // An entry frame of 0 never creates the member here; others are created on the one tick
    // sceneTimer matches.
    if (c.entryFrame == 0 || c.entryFrame != s.sceneTimer) continue;
    const StageInfo& row = stageRow(s.stageIndex);
    ReplayController& replay = replayControllers().at(c.replay);
    // Start 0 takes the stage row's player 1 start, any other value its player 2 start.
    createStageCharacter(world, c.kind, c.start == 0 ? row.player1Start : row.player2Start,
                         &replay, c.playerIndex);
    replay.startRecording();
  }
}

void stopDemoReplays() {
  // Every replay controller is stopped, not just the demo's cast.
  for (ReplayController& replay : replayControllers()) replay.stopRecording();
}

}  // namespace vk
