// The main window: the 4:3 sizing rule, fitting the window into the desktop, and the window
// procedure's effect on activation, the cursor and the quit question in full screen.
#include <gtest/gtest.h>

#include "audio/sound_system.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/window_sizing.h"
#include "support/headless_run.h"

namespace vk {
namespace {

TEST(SizingRule, KeepsTheClientFourByThreeForEveryDraggedSide) {
  const platform::FrameMetrics m{4, 4, 23};  // client = outer - (8, 31)
  struct Case {
    SizingEdge edge;
    WindowRect in;
    WindowRect out;
  } cases[] = {
      // Right edge dragged to a client width of 800: the height follows to 600.
      {SizingEdge::Right, {100, 100, 908, 731}, {100, 100, 908, 731}},
      {SizingEdge::Right, {100, 100, 908, 500}, {100, 100, 908, 731}},
      // Bottom edge to a client height of 300: width 400.
      {SizingEdge::Bottom, {0, 0, 1000, 331}, {0, 0, 408, 331}},
      // Left and top edges move the left and the top side (client 800 x 269 -> 800 x 600;
      // 1992 x 200 -> 267 x 200).
      {SizingEdge::Left, {200, 200, 1008, 500}, {200, -131, 1008, 500}},
      {SizingEdge::Top, {0, 100, 2000, 331}, {1725, 100, 2000, 331}},
      // Corners fit the whole outer rectangle (not the client estimate) into 4:3: a 1288 x 991
      // window gets a 1288 x 966 client.
      {SizingEdge::BottomRight, {0, 0, 1288, 991}, {0, 0, 1296, 997}},
      {SizingEdge::TopLeft, {0, 0, 1288, 991}, {-8, -6, 1288, 991}},
      {SizingEdge::TopRight, {0, 0, 640, 800}, {0, 289, 648, 800}},
      {SizingEdge::BottomLeft, {0, 0, 640, 800}, {-8, 0, 640, 511}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.edge) << " " << c.in.left << ","
                                    << c.in.top << "," << c.in.right << "," << c.in.bottom);
    const WindowRect out = applySizingRule(c.in, c.edge, m);
    EXPECT_EQ(out.left, c.out.left);
    EXPECT_EQ(out.top, c.out.top);
    EXPECT_EQ(out.right, c.out.right);
    EXPECT_EQ(out.bottom, c.out.bottom);
  }
}

class WindowTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    resetLoopState();
    installHostHooks();
    GraphicsDevice::resetState();
    EngineHooks& hooks = engineHooks();
    hooks = EngineHooks{};
    DrawSystem::installDeviceHooks();
    ASSERT_TRUE(SoundSystem::startSound());
    ASSERT_TRUE(createMainWindow());
  }
  void TearDown() override {
    GraphicsDevice::releaseDevice();
    SoundSystem::shutdownSound();
    engineHooks() = EngineHooks{};
    hostHooks() = HostHooks{};
    GraphicsDevice::resetState();
    HeadlessRun::TearDown();
  }
  static void send(platform::EventType type, int code = 0, int w = 0, int h = 0) {
    handleWindowEvent(platform::Event{type, code, w, h});
  }
};

TEST_F(WindowTest, WindowTooLargeForTheWorkAreaIsFittedFourByThree) {
  EXPECT_EQ(os.videoPort.window.minimumWidth, 320);
  EXPECT_EQ(os.videoPort.window.minimumHeight, 240);
  os.videoPort.desktopWorkArea = platform::Rect{0, 0, 1024, 738};
  setClientSize(1280, 960, true);
  // Shrunk area 1016 x 707, fitted by its corner: window (0, 0)-(951, 738), client 943 x 707.
  const platform::Rect client = os.videoPort.window.client;
  EXPECT_EQ(client.x, 4);
  EXPECT_EQ(client.y, 27);
  EXPECT_EQ(client.width, 943);
  EXPECT_EQ(client.height, 707);
  EXPECT_TRUE(os.videoPort.window.shown);

  os.videoPort.desktopWorkArea = platform::Rect{0, 0, 1920, 1040};
  os.videoPort.desktopBounds = platform::Rect{0, 0, 1287, 990};  // odd margin rounds down
  setClientSize(1280, 960, true);
  EXPECT_EQ(os.videoPort.window.client.x, -1 + 4);
  EXPECT_EQ(os.videoPort.window.client.y, -1 + 27);
  EXPECT_EQ(os.videoPort.window.client.width, 1280);
}

TEST_F(WindowTest, ResizingByTheUserKeepsFourByThree) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  send(platform::EventType::Resized, 0, 800, 960);  // width only: the right edge
  EXPECT_EQ(os.videoPort.window.client.width, 800);
  EXPECT_EQ(os.videoPort.window.client.height, 600);
  send(platform::EventType::Resized, 0, 800, 300);  // height only: the bottom edge
  EXPECT_EQ(os.videoPort.window.client.width, 400);
  EXPECT_EQ(os.videoPort.window.client.height, 300);
  os.videoPort.window.client.width = 0;
  send(platform::EventType::Resized, 0, 400, 300);  // the correction itself changes nothing
  EXPECT_EQ(os.videoPort.window.client.width, 0);
  send(platform::EventType::Resized, 0, 1280, 960);  // a restore to 4:3 is kept as it is
  EXPECT_EQ(os.videoPort.window.client.width, 0);
  send(platform::EventType::Resized, 0, 1000, 700);  // both sides: the bottom-right corner
  EXPECT_EQ(os.videoPort.window.client.width, 975);  // outer 1008 x 731 fitted to 4:3
  EXPECT_EQ(os.videoPort.window.client.height, 731);
  os.videoPort.window.client.width = 0;
  send(platform::EventType::Resized, 0, 975, 731);  // its correction comes back: not sized again
  EXPECT_EQ(os.videoPort.window.client.width, 0);
  // In full screen the drawable is letterboxed instead.
  GraphicsDevice::toggleFullScreen();
  const platform::Rect before = os.videoPort.window.client;
  send(platform::EventType::Resized, 0, 1920, 1080);
  EXPECT_EQ(os.videoPort.window.client.width, before.width);
}

TEST_F(WindowTest, MinimisePausesAndRestoreResumes) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  ASSERT_TRUE(loopState().active);
  send(platform::EventType::Minimized);
  EXPECT_FALSE(loopState().active);
  EXPECT_TRUE(os.audioPort.paused());
  EXPECT_TRUE(mainWindowState().minimised);
  send(platform::EventType::Restored);
  EXPECT_TRUE(loopState().active);
  EXPECT_FALSE(os.audioPort.paused());
  send(platform::EventType::Minimized);
  send(platform::EventType::Maximized);  // restored straight to maximised
  EXPECT_TRUE(loopState().active);
  EXPECT_TRUE(mainWindowState().maximised);
  send(platform::EventType::Restored);
  EXPECT_TRUE(loopState().active);
  EXPECT_FALSE(mainWindowState().maximised);
}

TEST_F(WindowTest, FocusPausesOnlyInFullScreenWhereTheCursorIsHidden) {
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  send(platform::EventType::FocusLost);
  EXPECT_TRUE(loopState().active);
  EXPECT_TRUE(os.videoPort.window.cursorVisible);
  send(platform::EventType::FocusGained);

  send(platform::EventType::Command, platform::COMMAND_TOGGLE_FULL_SCREEN);
  EXPECT_FALSE(GraphicsDevice::state().windowed);
  EXPECT_TRUE(loopState().active);
  EXPECT_FALSE(os.videoPort.window.cursorVisible);
  send(platform::EventType::FocusLost);
  EXPECT_FALSE(loopState().active);
  EXPECT_TRUE(os.videoPort.window.cursorVisible);
  send(platform::EventType::FocusGained);
  EXPECT_TRUE(loopState().active);
  EXPECT_FALSE(os.videoPort.window.cursorVisible);
  send(platform::EventType::Command, platform::COMMAND_TOGGLE_FULL_SCREEN);
  EXPECT_TRUE(GraphicsDevice::state().windowed);
  EXPECT_TRUE(os.videoPort.window.cursorVisible);
}

TEST_F(WindowTest, EscapeInFullScreenAsksOverAWindowAndNoReturnsToFullScreen) {
  GraphicsDevice::state().windowed = false;
  ASSERT_TRUE(GraphicsDevice::initGraphics());
  bool windowedWhileAsking = false;
  os.systemPort.boxAnswers = {platform::BoxAnswer::No};
  send(platform::EventType::KeyDown, platform::KEY_ESCAPE);
  ASSERT_EQ(os.systemPort.boxes.size(), 1u);
  EXPECT_EQ(os.systemPort.boxes[0].caption, "Quit Game");
  EXPECT_TRUE(os.systemPort.boxes[0].topmost);
  windowedWhileAsking = os.videoPort.counters.devicesCreated == 2;  // fell back to a window
  EXPECT_TRUE(windowedWhileAsking);
  EXPECT_FALSE(GraphicsDevice::state().windowed);
  EXPECT_FALSE(os.videoPort.deviceParams().windowed);
  EXPECT_TRUE(loopState().active);
  platform::Event event;
  EXPECT_FALSE(os.videoPort.pollEvent(event) && event.type == platform::EventType::CloseRequest);

  // The window manager's close button asks the same question; Yes closes.
  os.systemPort.boxAnswers = {platform::BoxAnswer::Yes};
  send(platform::EventType::CloseButton);
  ASSERT_EQ(os.systemPort.boxes.size(), 2u);
  EXPECT_TRUE(GraphicsDevice::state().windowed);
  ASSERT_TRUE(os.videoPort.pollEvent(event));
  EXPECT_EQ(event.type, platform::EventType::CloseRequest);
}

}  // namespace
}  // namespace vk
