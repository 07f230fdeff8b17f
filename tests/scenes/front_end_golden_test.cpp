// Screens of the front-end scenes rendered by the real OpenGL path on SDL's off-screen driver and
// compared with golden images (tests/golden/frontend_*.png, stored at a quarter of the screen's
// size, each pixel the mean of a 4 x 4 block). VESKORUN_UPDATE_GOLDEN=1 rewrites them instead
// (tools/dev/update_goldens.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/scene_manager.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/title_scene.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "support/golden_png.h"
#include "support/offscreen_gl.h"
#include "support/temp_working_directory.h"

namespace vk {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;
constexpr int kShrink = 4;

class FrontEndGoldenTest : public testing_support::OffscreenGl {
 protected:
  void SetUp() override {
    workingDirectory_.enter();
    testing_support::provideArchives(
        {"vkx_font.kpa", "vkx_license.kpa", "vkx_title.kpa", "vkx_pselect.kpa"});
    OffscreenGl::SetUp();
    if (HasFatalFailure()) return;
    testing_support::startSceneSystem(player1_, player2_);
  }

  void TearDown() override {
    testing_support::stopSceneSystem();
    OffscreenGl::TearDown();
    workingDirectory_.leave();
  }

  static void enter(SceneUpdate update, SceneDraw draw) { testing_support::enterScene(update, draw); }

  void ticks(int count, Buttons startPress = 0, int pressAt = -1) {
    for (int i = 0; i < count; ++i) {
      player1_.setPressed(i == pressAt ? startPress : 0);
      SceneManager::tick();
      player1_.setPressed(0);
    }
  }

  // Renders the current scene and compares it, shrunk, with tests/golden/<name>.png.
  void compareWithGolden(const std::string& name) {
    SceneManager::render();
    readBack();
    constexpr int SW = W / kShrink;
    constexpr int SH = H / kShrink;
    const std::vector<unsigned char> rgba =
        testing_support::shrinkToRgba(pixels_.data(), W, H, kShrink);
    const std::string path =
        std::string(VESKORUN_SOURCE_DIR) + "/tests/golden/frontend_" + name + ".png";
    testing_support::compareWithGoldenPng(path, SW, SH, rgba, 3);
  }

  NullController player1_;
  NullController player2_;
  testing_support::TempWorkingDirectory workingDirectory_;
};

TEST_F(FrontEndGoldenTest, LicenceScreen) {
  ticks(100);  // faded in, holding the first picture
  compareWithGolden("licence");
}

TEST_F(FrontEndGoldenTest, TitleAtRestWithPlayerSelect) {
  ticks(458);  // the licence screen loads the font and hands over
  ASSERT_EQ(SceneManager::instance().current, &TitleScene);
  ticks(40, button::START, 2);  // START on the text card, then the selector settles
  ASSERT_EQ(SceneManager::instance().phase, 9);
  compareWithGolden("title_select");
}

TEST_F(FrontEndGoldenTest, StageMenu) {
  loadProgramFont();
  enter(&StageSelectScene, &drawBlack);
  ticks(60);
  ticks(1, button::DOWN, 0);
  compareWithGolden("stage_menu");
}

TEST_F(FrontEndGoldenTest, StaffRollPage) {
  loadProgramFont();
  enter(&StaffRollScene, &drawStaffRoll);
  ticks(459 + 218 * 2 + 60);  // the third page, held
  ASSERT_EQ(SceneManager::instance().scratch->staffPage, 3);
  compareWithGolden("staff_roll");
}

}  // namespace
}  // namespace vk
