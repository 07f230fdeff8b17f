// The settings dialogs drawn by the SDL backend (Dear ImGui in an offscreen window), driven by
// injected mouse clicks; the rest of the platform is headless so boxes and keys are scripted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/input_system.h"
#include "input/settings_dialogs.h"
#include "platform/sdl/sdl_dialogs.h"
#include "support/headless_run.h"
#include "support/mixed_platform.h"

namespace vk {
namespace {

namespace id = startup_id;

class SdlDialogTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    // No display needed; a driver chosen from outside (an X display under Xvfb) is kept.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setDriver_ = true;
    }
    platform::install(&mixed);
    sdl.framesBeforeGivingUp = 120;
    ASSERT_TRUE(InputSystem::start());
    keyboard = InputSystem::controllers()[1].get();
    InputSystem::setPlayer(0, keyboard);
    InputSystem::setPlayer(1, InputSystem::controllers()[0].get());
  }
  void TearDown() override {
    InputSystem::stop();
    if (setDriver_) ::unsetenv("SDL_VIDEODRIVER");
    HeadlessRun::TearDown();
  }
  void click(int control, int item = -1) { sdl.clicks.push_back({control, item}); }

  platform::SdlDialogs sdl;
  testing_support::MixedPlatform mixed{os, nullptr, &sdl};
  Controller* keyboard = nullptr;
  bool setDriver_ = false;
};

TEST_F(SdlDialogTest, ChoosingSetupDefineAndModeByMouse) {
  os.inputPort.devices[0].keys[0x39] = 0x80;  // Space is held while defining
  click(id::PLAYER1_LIST);
  click(id::PLAYER1_LIST, 0);  // "No control": Setup... is disabled...
  click(id::PLAYER1_SETUP);    // ...so this click does nothing
  click(id::PLAYER1_LIST);
  click(id::PLAYER1_LIST, 1);  // the keyboard again
  click(id::PLAYER1_SETUP);    // opens "Game Controller Buttons"
  click(1014);                 // Define button A
  click(buttons_id::OK);
  click(id::FULLSCREEN_MODE);
  click(id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_FALSE(windowed);
  EXPECT_EQ(sdl.droppedClicks, 0);
  EXPECT_EQ(InputSystem::player(0), keyboard);
  EXPECT_EQ(keyboard->bindingOf(0), 0x39u);
  EXPECT_GT(sdl.framesDrawn(), 10);
}

TEST_F(SdlDialogTest, SameControllerWarningNoKeepsTheDialogAndCancelEndsIt) {
  os.systemPort.boxAnswers = {platform::BoxAnswer::No};
  click(id::PLAYER2_LIST);
  click(id::PLAYER2_LIST, 1);
  click(id::OK);      // warned, answered No: the dialog stays
  click(id::CANCEL);  // which this click proves
  bool windowed = true;
  EXPECT_FALSE(runStartupDialog(windowed));
  ASSERT_EQ(os.systemPort.boxes.size(), 1u);
  EXPECT_EQ(os.systemPort.boxes[0].caption, "Warning!");
  EXPECT_EQ(sdl.droppedClicks, 0);
  EXPECT_EQ(InputSystem::player(1), keyboard);  // the choice was made at once
}

}  // namespace
}  // namespace vk
