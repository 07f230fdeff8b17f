// The two stage scenes' per-tick steps, the stage tick, the picture submission and leaving.
//
// Order inside a tick: the phase's step (set-up; demo step; stage tick; update pass; oscillator
// step in phase 2 only; draw pass), then the pictures and the collision view, then START.
#include "scenes/stage_scene.h"

#include "assets/graphics_archive.h"
#include "audio/sound_system.h"
#include "input/input_system.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "render/wave_effect.h"
#include "scenes/licence_scene.h"
#include "scenes/recruiting_scene.h"
#include "scenes/staff_roll_scene.h"
#include "stages/collision_view.h"
#include "scenes/demo_step.h"
#include "scenes/stage_setup.h"

namespace vk {

namespace {

constexpr int kBackPictureLayer = 6;
constexpr int kFrontPictureLayer = 2;
constexpr int kBackgroundLayer = 7;
constexpr int kWavePass = 0;
constexpr int kMusicFadeMilliseconds = 1000;

StageWorld g_world;
StageLeaveAction g_leaveAction = nullptr;

Controller* player(int index) { return InputSystem::player(index); }

void runPasses() { updatePass(&g_world.players); }

// One step of the stage's own clock (the frame counter and the shown time), the demo's late
// entries, then the stage's own game if its block names one.
void stageTick(SceneScratch& s, StageVariant variant) {
  s.sceneTimer += 1;
  s.stageClock = s.stageClock.advance();
  const bool demo = variant == StageVariant::Demo;
  if (demo) enterDemoCharacters(s, g_world);
  const StageBlock block = stageBlock(s.stageIndex, variant);
  if (block.game != nullptr) block.game->tick(lapFields(s), g_world, demo);
}

// The oscillators move only while the stage plays.
void oscillatorStep() { g_world.oscillators.step(); }

void queuePicture(DeviceResource* archive, int frame, Vec2 at, int effectPass, int layer) {
  DrawCommand c;
  c.resource = archive;
  c.position = at;
  c.frame = static_cast<std::uint16_t>(frame);
  c.tintMode = TINT_GLOBAL;
  c.effectPass = effectPass;
  DrawSystem::queue(c, layer);
}

void submitPictures(const SceneScratch& s) {
  const auto id = static_cast<std::int32_t>(s.stageArchiveId);
  if (DeviceResource* stage = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, id)) {
    const Vec2 origin{s.stageOrigin.x.value(), s.stageOrigin.y.value()};
    queuePicture(stage, 0, origin, -1, kBackPictureLayer);
    queuePicture(stage, 1, origin, -1, kFrontPictureLayer);
  }
  if (DeviceResource* background =
          DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, BACKGROUNDS_ARCHIVE_ID)) {
    queuePicture(background, 0, Vec2{0.0f, 0.0f}, kWavePass, kBackgroundLayer);
  }
  if (WaveEffect::exists()) WaveEffect::setParameter("wave", -static_cast<float>(s.sceneTimer));
}

SceneResult leave(SceneManager& m, StageVariant variant) {
  if (variant == StageVariant::Demo) stopDemoReplays();
  DrawSystem::releaseAllButOverlay();
  loadProgramFont();
  if (variant == StageVariant::Demo) {
    m.setNext(&StaffRollScene, &drawStaffRoll);
  } else {
    m.setNext(&RecruitingScene, &drawRecruiting);
  }
  if (g_leaveAction != nullptr) g_leaveAction();
  return SceneResult::Advance;
}

// Returns true when the scene has left and must return Advance at once.
bool step(SceneManager& m, SceneScratch& s, StageVariant variant) {
  const bool demo = variant == StageVariant::Demo;
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.startFadeIn();
      setUpStage(s, variant, g_world, StagePlayers{player(0), player(1)});
      runPasses();
      break;
    case 1:
      if (demo) demoStep(s, player(0));
      if (!m.isFadingIn()) ++m.phase;
      runPasses();
      break;
    case 2:
      if (demo) demoStep(s, player(0));
      stageTick(s, variant);
      runPasses();
      oscillatorStep();
      break;
    default:
      if (demo ? m.isFadingOut() : m.isWhitingOut()) {
        runPasses();
      } else {
        return true;
      }
      break;
  }
  drawPass();
  return false;
}

SceneResult stageUpdate(SceneManager& m, StageVariant variant) {
  SceneScratch& s = *m.scratch;
  const bool settingUp = m.phase == 0;
  try {
    if (step(m, s, variant)) return leave(m, variant);
    submitPictures(s);
    if (collisionViewEnabled()) queueCollisionView(g_world);
    Controller* player1 = player(0);
    if (m.phase < 3 && player1 != nullptr && (player1->pressed() & button::START) != 0) {
      if (variant == StageVariant::Demo) {
        m.startFadeOut();
      } else {
        m.startWhiteOut();
      }
      m.phase = 3;
      SoundSystem::fadeOutMusic(kMusicFadeMilliseconds);
    }
  } catch (...) {
    if (variant == StageVariant::Demo) stopDemoReplays();
    return m.fail(settingUp ? describeSetUpFailure(std::current_exception(), s.stageIndex)
                            : std::string());
  }
  return SceneResult::Stay;
}

}  // namespace

SceneResult StageScene(SceneManager& manager) {
  return stageUpdate(manager, StageVariant::Played);
}

SceneResult DemoStageScene(SceneManager& manager) {
  return stageUpdate(manager, StageVariant::Demo);
}

StageWorld& stageWorld() { return g_world; }

void setStageLeaveAction(StageLeaveAction action) { g_leaveAction = action; }

}  // namespace vk
