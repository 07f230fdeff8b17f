#include <gtest/gtest.h>

#include "render/graphics_device.h"
#include "core/engine_hooks.h"
#include "shell/frame_timer.h"
#include "support/headless_run.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace vk {
namespace {

int g_renders = 0;
int g_updates = 0;
void countRender() { ++g_renders; }
void countUpdate() { ++g_updates; }

// Drives single ticks with a fake "now" (in ticks) against a ready headless device.
class TickTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    resetLoopState();
    GraphicsDevice::resetState();
    ASSERT_EQ(os.videoPort.createDevice({}), platform::DeviceResult::Ok);
    GraphicsDevice::state().hasDevice = true;
    GraphicsDevice::state().deviceLost = false;
    engineHooks() = EngineHooks{};
    engineHooks().render = &countRender;
    engineHooks().update = &countUpdate;
    g_renders = g_updates = 0;
  }
  void TearDown() override {
    engineHooks() = EngineHooks{};
    GraphicsDevice::resetState();
    HeadlessRun::TearDown();
  }
};

TEST_F(TickTest, WithoutFrameSkippingEveryLateTickDraws) {
  LoopState& loop = loopState();
  float now = 0.0f;
  for (int i = 0; i < 100; ++i) {
    now += 3.5f;  // every tick arrives 2.5 ticks late
    runTick(now);
    EXPECT_EQ(loop.skipLag, 0.0f);
  }
  EXPECT_EQ(g_renders, 100);
  EXPECT_EQ(g_updates, 100);
  EXPECT_EQ(loop.tickCounter, 100u);
}

TEST_F(TickTest, SkippedFramePaysBackOneTickAndStillUpdates) {
  struct Case {
    float lagBefore;
    std::uint32_t counter;
    bool draws;
    float lagAfter;
  } cases[] = {
      {0.0f, 0, true, 0.0f},       // row 0 draws everything
      {1.5f, 32, false, 0.5f},     // row 1: multiples of 32 skip
      {1.5f, 33, true, 1.5f},
      {40.0f, 30, false, 39.0f},   // row 31 at most
      {40.0f, 31, true, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lag " << c.lagBefore << " tick " << c.counter);
    LoopState& loop = loopState();
    loop.frameSkipAllowed = true;
    loop.skipLag = c.lagBefore;
    loop.tickCounter = c.counter;
    loop.lastTickTime = 10.0f;
    const int renders = g_renders, updates = g_updates;
    runTick(11.0f);  // exactly on time: d = 1 adds no lateness
    EXPECT_EQ(g_renders - renders, c.draws ? 1 : 0);
    EXPECT_EQ(g_updates - updates, 1);
    EXPECT_EQ(loop.skipLag, c.lagBefore == 0.0f ? 0.0f : c.lagAfter);
    EXPECT_EQ(loop.lastTickTime, 11.0f);
  }
}

TEST_F(TickTest, LatenessAccumulatesOnlyWhenSkippingIsAllowed) {
  LoopState& loop = loopState();
  loop.frameSkipAllowed = true;
  loop.tickCounter = 1;
  runTick(1.75f);  // d = 1.75
  EXPECT_EQ(loop.skipLag, 0.75f);
  runTick(3.5f);   // d = 1.75 again: 1.5 ticks late in all, row 1
  EXPECT_EQ(loop.skipLag, 1.5f);
  loop.frameSkipAllowed = false;
  runTick(10.0f);
  EXPECT_EQ(loop.skipLag, 0.0f);
}

TEST_F(TickTest, RenderFailureClearsHooksAndClosesWithBox) {
  GraphicsDevice::state().deviceLost = true;
  os.videoPort.setDeviceState(platform::DeviceState::ResetReady);
  os.videoPort.setResetResult(platform::DeviceResult::Unknown);
  runTick(1.0f);
  ASSERT_EQ(os.systemPort.boxes.size(), 1u);
  EXPECT_EQ(os.systemPort.boxes[0].caption, "Render Error!");
  EXPECT_EQ(os.systemPort.boxes[0].text, "Failed to render the frame! The program will terminate.");
  EXPECT_TRUE(os.systemPort.boxes[0].ownedByMainWindow);
  EXPECT_EQ(engineHooks().render, nullptr);
  EXPECT_EQ(engineHooks().update, nullptr);
  EXPECT_EQ(g_updates, 0);
  platform::Event event;
  ASSERT_TRUE(os.videoPort.pollEvent(event));
  EXPECT_EQ(event.type, platform::EventType::CloseRequest);
}

using LoopTest = testing_support::HeadlessRun;

TEST_F(LoopTest, NoTicksWhileInactiveAndNoBurstAfterwards) {
  const double t0 = os.systemPort.seconds();
  // Start-up takes no clock time; the first pass sleeps 0.1 s while the device is untested.
  os.videoPort.scheduleEvent(t0 + 1.0, {platform::EventType::Minimized});
  os.videoPort.scheduleEvent(t0 + 31.0, {platform::EventType::Restored});
  os.videoPort.scheduleEvent(t0 + 33.0, {platform::EventType::CloseRequest});
  ASSERT_EQ(runGame({}), 0);
  // About 1 s before minimising and 2 s after restoring: 180 ticks, not 30 s worth.
  const auto ticks = static_cast<int>(loopState().tickCounter);
  EXPECT_GE(ticks, 170);
  EXPECT_LE(ticks, 186);
  EXPECT_LT(loopState().skipLag, 1.0f);
  for (const auto& caption : os.videoPort.captions) {
    EXPECT_FALSE(caption.seconds > t0 + 1.01 && caption.seconds < t0 + 31.0)
        << "caption changed while minimised at " << caption.seconds - t0;
  }
}

TEST_F(LoopTest, NestedDeactivationNeedsAsManyActivations) {
  GameOptions options;
  options.tickLimit = 10;
  ASSERT_EQ(runGame(options), 0);
  resetLoopState();
  EXPECT_FALSE(setActive(true) == false);  // first activation: active
  EXPECT_EQ(loopState().deactivationCount, -1);
  EXPECT_FALSE(setActive(false));
  EXPECT_FALSE(setActive(false));
  EXPECT_EQ(loopState().deactivationCount, 1);
  EXPECT_FALSE(setActive(true));
  EXPECT_TRUE(setActive(true));
  EXPECT_TRUE(FrameTimer::paused() == false);
}

TEST_F(LoopTest, QuitDialogNoKeepsPlayingYesCloses) {
  const double t0 = os.systemPort.seconds();
  os.videoPort.scheduleEvent(t0 + 0.5, {platform::EventType::KeyDown, platform::KEY_ESCAPE});
  os.videoPort.scheduleEvent(t0 + 1.0, {platform::EventType::CloseButton});
  os.systemPort.boxAnswers = {platform::BoxAnswer::No, platform::BoxAnswer::Yes};
  ASSERT_EQ(runGame({}), 0);
  ASSERT_EQ(os.systemPort.boxes.size(), 2u);
  for (const auto& box : os.systemPort.boxes) {
    EXPECT_EQ(box.caption, "Quit Game");
    EXPECT_EQ(box.text, "Do you want to quit the game?");
    EXPECT_EQ(box.buttons, platform::BoxButtons::YesNo);
    EXPECT_EQ(box.defaultAnswer, platform::BoxAnswer::No);
    EXPECT_EQ(box.icon, platform::BoxIcon::Question);
  }
  const auto ticks = static_cast<int>(loopState().tickCounter);
  EXPECT_GE(ticks, 50);  // the game went on after the first answer
  EXPECT_LE(ticks, 62);
}

// One pass at a time, as a driver that owns the event loop (the browser) runs them.
TEST_F(LoopTest, PassesHandleOneEventEachAndEndWithTheQuitCode) {
  using platform::LoopPass;
  resetLoopState();
  GraphicsDevice::resetState();
  os.videoPort.postEvent({platform::EventType::FocusGained});
  os.videoPort.postEvent({platform::EventType::FocusLost});
  os.videoPort.postEvent({platform::EventType::Quit, 7});
  EXPECT_EQ(mainLoopPass(), LoopPass::Busy);
  EXPECT_EQ(mainLoopPass(), LoopPass::Busy);
  EXPECT_EQ(mainLoopPass(), LoopPass::Ended);
  EXPECT_EQ(loopState().exitCode, 7);
  // Inactive with nothing queued: nothing to do until an event comes.
  EXPECT_EQ(mainLoopPass(), LoopPass::Idle);
  EXPECT_EQ(loopState().tickCounter, 0u);
}

TEST(MainLoopDriver, PlainLoopRunsPassesUntilEndedThenFinishesOnce) {
  using platform::LoopPass;
  struct Script final : platform::MainLoop {
    std::vector<LoopPass> passes{LoopPass::Busy, LoopPass::Idle, LoopPass::Idle, LoopPass::Busy,
                                 LoopPass::Ended};
    std::size_t next = 0;
    int finishes = 0;
    LoopPass pass() override { return passes.at(next++); }
    int finish() override {
      ++finishes;
      return 42;
    }
  } loop;
  platform::HeadlessSystem system;
  EXPECT_EQ(system.runLoop(loop), 42);
  EXPECT_EQ(loop.next, loop.passes.size());
  EXPECT_EQ(loop.finishes, 1);
}

}  // namespace
}  // namespace vk
