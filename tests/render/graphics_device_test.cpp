// The device protocol on the headless device: creation failures and their boxes, the lost /
// ready-to-reset / failed-reset paths of a frame, mode switches, release, and the wave effect's
// presence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "render/wave_effect.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "support/headless_run.h"

namespace vk {
namespace {

// Points at the running test's journal so the static Recorder callbacks have somewhere to log;
// SetUp sets it and TearDown sets it back to null, so a Recorder may only be called between the
// two.
std::vector<std::string>* g_journal = nullptr;
// Counts calls of the engine render hook; tests compare it across frames to tell a frame that drew
// from one skipped while the device was lost or being reset.
int g_renders = 0;
void countRender() { ++g_renders; }

// A device resource that only logs each lifecycle callback by name, so tests can check which of
// create, restore, invalidate and destroy the device drives, and in what order; create and restore
// always report success.
class Recorder final : public DeviceResource {
 public:
  Recorder() : DeviceResource(1, 42) {}
  bool createDeviceObjects() override { return note("create"); }
  void destroyDeviceObjects() override { note("destroy"); }
  bool restoreDeviceObjects() override { return note("restore"); }
  void invalidateDeviceObjects() override { note("invalidate"); }

 private:
  // Appends the callback name to the current journal and returns true, so this resource never
  // makes a create or restore fail.
  static bool note(const char* what) {
    g_journal->push_back(what);
    return true;
  }
};

class DeviceTest : public testing_support::HeadlessRun {
 protected:
  // Resets loop, host hooks, device state and wave forcing so nothing carries over from the
  // previous test, then clears the engine hooks before DrawSystem installs its device hooks. Sound
  // and the main window are started here so each test can call initGraphics directly, and the
  // journal is emptied last so setup's own callbacks do not show.
  void SetUp() override {
    HeadlessRun::SetUp();
    g_journal = &journal;
    g_renders = 0;
    resetLoopState();
    installHostHooks();
    GraphicsDevice::resetState();
    WaveEffect::forceOff(false);
    EngineHooks& hooks = engineHooks();
    hooks = EngineHooks{};
    DrawSystem::installDeviceHooks();
    // Set after installDeviceHooks, so the counter replaces whatever render hook was installed
    // there.
    hooks.render = &countRender;
    ASSERT_TRUE(SoundSystem::startSound());
    ASSERT_TRUE(createMainWindow());
    // Registered before any test calls initGraphics, so the journal sees this resource's callbacks
    // from device creation on.
    DrawSystem::registerResource(new Recorder);
    journal.clear();
  }
  // The device is released before the scene is destroyed and sound stopped, and g_journal is
  // nulled only after releaseDevice, because releasing still calls the Recorder's invalidate and
  // destroy.
  void TearDown() override {
    GraphicsDevice::releaseDevice();
    DrawSystem::destroyScene();
    SoundSystem::shutdownSound();
    engineHooks() = EngineHooks{};
    hostHooks() = HostHooks{};
    GraphicsDevice::resetState();
    WaveEffect::forceOff(false);
    g_journal = nullptr;
    HeadlessRun::TearDown();
  }
  // A read-only view of the shared device state; tests that must force a value, such as deviceLost
  // or windowed, write through GraphicsDevice::state() instead.
  const GraphicsDeviceState& device() const { return GraphicsDevice::state(); }

  std::vector<std::string> journal;
};

TEST_F(DeviceTest, LostDeviceDrawsNothingThenResetFrameThenDrawsAndResumesSound) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  EXPECT_EQ(journal, (std::vector<std::string>{"create", "restore"}));
  EXPECT_TRUE(loopState().active);
  // The first frame tests the device (it starts "lost") and resumes sound.
  os.audioPort.setPaused(true);
  ASSERT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_FALSE(os.audioPort.paused());
  EXPECT_EQ(g_renders, 1);
  EXPECT_FALSE(device().deviceLost);

  // Presenting reports the device lost: sound pauses.
  os.videoPort.losePresent();
  ASSERT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_TRUE(device().deviceLost);
  EXPECT_TRUE(os.audioPort.paused());
  // Snapshot taken after the lost frame so later checks count only presents made by frames after
  // it.
  const int presents = os.videoPort.counters.presents;

  // Still lost: nothing drawn or presented, yet the frame counts as rendered.
  os.videoPort.setDeviceState(platform::DeviceState::Lost);
  journal.clear();
  // g_renders stays at 2: the frame above still called render before its present reported the
  // loss, while these two lost frames return true without rendering or presenting.
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_EQ(g_renders, 2);
  EXPECT_EQ(os.videoPort.counters.presents, presents);

  // Other failures are treated the same way.
  os.videoPort.setDeviceState(platform::DeviceState::Failed);
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_EQ(g_renders, 2);

  // Ready to reset: this frame resets (invalidate + restore, never destroy/create), draws nothing.
  os.videoPort.setDeviceState(platform::DeviceState::ResetReady);
  // The reset frame invalidates and restores without destroy or create, bumps the reset count to
  // 1, still renders nothing, and leaves deviceLost set until the next frame finds the device
  // ready.
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate", "restore"}));
  EXPECT_EQ(os.videoPort.counters.resets, 1);
  EXPECT_EQ(g_renders, 2);
  EXPECT_TRUE(device().deviceLost);
  EXPECT_TRUE(os.audioPort.paused());

  // The next frame finds the device ready: it draws and resumes sound.
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_EQ(g_renders, 3);
  EXPECT_FALSE(device().deviceLost);
  EXPECT_FALSE(os.audioPort.paused());
  // Exactly one present since the snapshot: only the frame that found the device ready.
  EXPECT_EQ(os.videoPort.counters.presents, presents + 1);
}

TEST_F(DeviceTest, FailedResetFailsTheFrameAndTheLoopClosesWithRenderError) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  // Forcing deviceLost with the device ready to reset sends renderFrame straight to the reset
  // path, and the Unknown reset result makes that reset fail.
  GraphicsDevice::state().deviceLost = true;
  os.videoPort.setDeviceState(platform::DeviceState::ResetReady);
  os.videoPort.setResetResult(platform::DeviceResult::Unknown);
  journal.clear();
  EXPECT_FALSE(GraphicsDevice::renderFrame());
  EXPECT_FALSE(device().objectsRestored);
  // Only invalidate is logged: after the failed reset no restore runs, and the state blocks are
  // left unrecorded.
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate"}));
  EXPECT_FALSE(DrawSystem::stateBlocksRecorded());

  // One loop tick with an update hook set; its frame still hits the failing reset, so the loop
  // shows the Render Error box and ends with the render hook null.
  loopState().lastTickTime = 0.0f;
  engineHooks().update = &countRender;
  runTick(1.0f);
  EXPECT_EQ(boxTexts().back(),
            "Render Error! | Failed to render the frame! The program will terminate.");
  EXPECT_EQ(engineHooks().render, nullptr);
}

// A mode switch whose reset fails leaves the device lost rather than drawing nothing for ever: the
// next frame resets again, even though the device reports itself ready, and the one after draws.
TEST_F(DeviceTest, FailedResetOfAToggleIsRetriedByTheNextFrame) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  ASSERT_TRUE(GraphicsDevice::renderFrame());
  ASSERT_EQ(g_renders, 1);
  os.videoPort.setResetResult(platform::DeviceResult::Unknown);
  journal.clear();
  // The toggle's reset fails, leaving objects invalidated and deviceLost set even though the
  // device itself reports Ready.
  GraphicsDevice::toggleFullScreen();
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate"}));
  EXPECT_FALSE(device().objectsRestored);
  EXPECT_TRUE(device().deviceLost);
  EXPECT_EQ(os.videoPort.testDevice(), platform::DeviceState::Ready);

  os.videoPort.setResetResult(platform::DeviceResult::Ok);
  const int presents = os.videoPort.counters.presents;
  EXPECT_TRUE(GraphicsDevice::renderFrame());  // the retried reset; nothing drawn
  // Two resets in total: the toggle's failed one and the one retried here, chosen from deviceLost
  // rather than the device's own report.
  EXPECT_EQ(os.videoPort.counters.resets, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate", "restore"}));
  EXPECT_TRUE(device().objectsRestored);
  EXPECT_EQ(g_renders, 1);
  EXPECT_TRUE(GraphicsDevice::renderFrame());
  EXPECT_EQ(g_renders, 2);
  EXPECT_FALSE(device().deviceLost);
  EXPECT_EQ(os.videoPort.counters.presents, presents + 1);
  EXPECT_FALSE(os.videoPort.deviceParams().windowed);  // still the mode switched to
}

TEST_F(DeviceTest, CreationFailuresShowTheirBoxAndLeaveNoDevice) {
  struct Case {
    platform::DeviceResult result;
    const char* text;
  } cases[] = {
      {platform::DeviceResult::OutOfVideoMemory, "Out of memory!"},
      {platform::DeviceResult::DeviceLost, "The 3D device was lost!"},
      {platform::DeviceResult::NotAvailable, "3D device not available!"},
      {platform::DeviceResult::InvalidCall, "One of the 3D device parameters was invalid!"},
      {platform::DeviceResult::Unknown, "Unknown error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Device state, loop state and boxes are reset per case so one case's boxes or loop flag
    // cannot leak into the next.
    GraphicsDevice::resetState();
    resetLoopState();
    os.systemPort.boxes.clear();
    os.videoPort.windowedCreateResult = c.result;
    EXPECT_FALSE(GraphicsDevice::initGraphics());
    // Each failure shows two boxes in order: its specific text, then the generic initialization
    // failure.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              std::string("Direct3D Device Error! | ") + c.text,
                              "Direct3D Error! | Failed to initialize the 3D device!"}));
    EXPECT_FALSE(device().hasDevice);
    EXPECT_FALSE(os.videoPort.hasDevice());
    EXPECT_FALSE(loopState().active);
  }
}

TEST_F(DeviceTest, FullScreenRefusedAsInvalidCallSilentlyBecomesWindowed) {
  GraphicsDevice::state().windowed = false;
  // Only createResult is set to fail; windowedCreateResult keeps its default, so the windowed
  // retry succeeds without a box.
  os.videoPort.createResult = platform::DeviceResult::InvalidCall;
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  EXPECT_TRUE(os.systemPort.boxes.empty());
  EXPECT_TRUE(device().windowed);
  EXPECT_TRUE(os.videoPort.deviceParams().windowed);
  EXPECT_TRUE(os.videoPort.window.windowedStyle);
  EXPECT_TRUE(loopState().active);
}

TEST_F(DeviceTest, MissingHookOrFailedSceneRefusesToStart) {
  // A null restore hook is refused with the level-3 box before any device exists; restoring it and
  // making createScene fail gives the Game Error box, also with devicesCreated still 0.
  engineHooks().restoreDeviceObjects = nullptr;
  EXPECT_FALSE(GraphicsDevice::initGraphics());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "Initialize device failed! | One of the device pointers was invalid.\r\n"
                            "This is a level 3 bug. Please report!"}));
  EXPECT_EQ(os.videoPort.counters.devicesCreated, 0);
  os.systemPort.boxes.clear();
  engineHooks().restoreDeviceObjects = &DrawSystem::restoreDeviceObjects;
  engineHooks().createScene = [] { return false; };
  EXPECT_FALSE(GraphicsDevice::initGraphics());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Game Error! | Failed the create scene objects!"}));
  EXPECT_EQ(os.videoPort.counters.devicesCreated, 0);
}

TEST_F(DeviceTest, ToggleKeepsTheBackBufferAndRecentresTheWindowedClient) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  // The 1280x960 client sits in a 1288x991 frame on a 1920x1080 desktop: frame left (1920-1288)/2
  // = 316, top (1080-991)/2 = 44 after integer division, then the client is inset 4 on the left
  // and 4+23 at the top.
  const platform::Rect centred{316 + 4, 44 + 4 + 23, 1280, 960};  // (1920-1288)/2, (1080-991)/2
  auto sameRect = [](platform::Rect a, platform::Rect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  EXPECT_TRUE(sameRect(os.videoPort.window.client, centred));
  EXPECT_TRUE(os.videoPort.window.shown);
  // Windowed mode asks for refresh rate 0; the full-screen switch below asks for 60, keeping the
  // 1280x960 back buffer.
  EXPECT_EQ(os.videoPort.deviceParams().refreshRate, 0);

  journal.clear();
  GraphicsDevice::toggleFullScreen();
  EXPECT_FALSE(device().windowed);
  EXPECT_FALSE(os.videoPort.deviceParams().windowed);
  EXPECT_EQ(os.videoPort.deviceParams().backBufferWidth, 1280);
  EXPECT_EQ(os.videoPort.deviceParams().backBufferHeight, 960);
  EXPECT_EQ(os.videoPort.deviceParams().refreshRate, 60);
  EXPECT_FALSE(os.videoPort.window.windowedStyle);
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate", "restore"}));
  EXPECT_TRUE(loopState().active);

  // Full screen is made to cover the desktop so the switch back must recompute the centred client
  // instead of keeping the current rectangle.
  os.videoPort.window.client = platform::Rect{0, 0, 1920, 1080};  // full screen took the desktop
  GraphicsDevice::toggleFullScreen();
  EXPECT_TRUE(device().windowed);
  EXPECT_TRUE(os.videoPort.deviceParams().windowed);
  EXPECT_EQ(os.videoPort.deviceParams().backBufferWidth, 1280);
  EXPECT_TRUE(sameRect(os.videoPort.window.client, centred));
  EXPECT_TRUE(loopState().active);
  // Still one device after two switches, since each switch is a reset of the existing device.
  EXPECT_EQ(os.videoPort.counters.devicesCreated, 1);  // switches are resets
}

// pow2Textures is taken from the first device; the fall-back recreates the device (devicesCreated
// 2) that now reports false, yet the flag stays true.
TEST_F(DeviceTest, PowerOfTwoTexturesComeFromTheDeviceAndAreNeverCleared) {
  os.videoPort.powerOfTwoTextures = true;
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  EXPECT_TRUE(device().pow2Textures);
  GraphicsDevice::state().windowed = false;
  os.videoPort.powerOfTwoTextures = false;
  ASSERT_TRUE(GraphicsDevice::fallBackToWindowed());
  EXPECT_TRUE(device().pow2Textures);
  EXPECT_EQ(os.videoPort.counters.devicesCreated, 2);
}

TEST_F(DeviceTest, WaveEffectExistsOnlyWithPixelProgramsAndASuccessfulCompile) {
  // Each row is one setup; the effect exists only with pixel programs, a compile that succeeds and
  // no forcing off, so only the first row expects it.
  struct Case {
    bool pixelShaders, compileFails, forcedOff, expected;
  } cases[] = {{true, false, false, true},
               {false, false, false, false},
               {true, true, false, false},
               {true, false, true, false}};
  for (const Case& c : cases) {
    // The previous row's device, and with it its effect, is released before state is reset, so
    // each row starts without an effect.
    GraphicsDevice::releaseDevice();
    GraphicsDevice::resetState();
    resetLoopState();
    os.videoPort.pixelShaders = c.pixelShaders;
    os.videoPort.failWaveCompile = c.compileFails;
    WaveEffect::forceOff(c.forcedOff);
    ASSERT_TRUE(GraphicsDevice::initGraphics());
    EXPECT_EQ(device().waveEffect, c.expected);
    EXPECT_EQ(WaveEffect::exists(), c.expected);
    EXPECT_EQ(os.videoPort.waveProgram(), c.expected);
  }
  // Released with the device.
  GraphicsDevice::releaseDevice();
  EXPECT_FALSE(WaveEffect::exists());
}

TEST_F(DeviceTest, ReleaseInvalidatesThenDestroysAndReportsHeldReferences) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  journal.clear();
  GraphicsDevice::releaseDevice();
  EXPECT_EQ(journal, (std::vector<std::string>{"invalidate", "destroy"}));
  EXPECT_FALSE(os.videoPort.hasDevice());
  EXPECT_TRUE(os.systemPort.boxes.empty());
  GraphicsDevice::releaseDevice();  // no device: nothing happens
  EXPECT_EQ(journal.size(), 2u);

  GraphicsDevice::resetState();
  resetLoopState();
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  // With references still held, release shows the clean-up box, destroys the window and queues a
  // Destroyed event for the loop to pick up.
  os.videoPort.holdReferences = true;
  GraphicsDevice::releaseDevice();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "Direct3D Error! | Failed to clean-up the 3D device! The program will "
                            "terminate."}));
  EXPECT_FALSE(os.videoPort.hasWindow());
  platform::Event event;
  ASSERT_TRUE(os.videoPort.pollEvent(event));
  EXPECT_EQ(event.type, platform::EventType::Destroyed);
}

TEST_F(DeviceTest, RestoreFailureAtCreationLeavesObjectsInvalidated) {
  DrawSystem::registerResource(new Recorder);  // a second one, fine
  // With restore failing, init still succeeds: objects stay created but not restored, and the wave
  // effect is left unusable.
  engineHooks().restoreDeviceObjects = [] { return false; };
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  EXPECT_TRUE(device().objectsCreated);
  EXPECT_FALSE(device().objectsRestored);
  EXPECT_FALSE(WaveEffect::usable(0));  // told the device is lost
}

}  // namespace
}  // namespace vk
