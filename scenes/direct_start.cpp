// Direct start: the scene slots and scratch fields the stage menu and title would have left.
#include "scenes/direct_start.h"

#include "assets/archive_parser.h"
#include "core/problem_report.h"
#include "render/draw_system.h"
#include "scenes/licence_scene.h"

namespace vk {

namespace {

void loadFont() {
  try {
    loadProgramFont();
  } catch (const ArchiveLoadError& error) {
    // The score display cannot be created without it: the set-up then fails and says so.
    reportProblem(describeLoadError(error));
  } catch (...) {
  }
}

void enterStageScene(SceneManager& m) {
  m.current = &StageScene;
  m.currentDraw = &drawBlack;
  m.next = m.back = nullptr;
  m.nextDraw = m.backDraw = nullptr;
  m.phase = 0;
}

}  // namespace

void enterStageDirectly(SceneManager& m, int stageIndex, bool twoPlayers,
                        StageLeaveAction onLeave) {
  loadFont();
  SceneScratch& s = *m.scratch;
  s.stageIndex = static_cast<std::uint8_t>(stageIndex);
  s.sceneFlags = twoPlayers ? TWO_PLAYERS : 0;
  enterStageScene(m);
  setStageLeaveAction(onLeave);
}

void restartStageDirectly(SceneManager& m) {
  DrawSystem::releaseAllButOverlay();
  loadFont();
  enterStageScene(m);
}

}  // namespace vk
