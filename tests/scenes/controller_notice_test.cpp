// The notice of a lost game pad: queued over any scene, in the front layer and untinted, for the
// player whose pad is gone and only while it is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_system.h"
#include "render/device_resource.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/controller_notice.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"

namespace vk {
namespace {

SceneResult stayPut(SceneManager&) { return SceneResult::Stay; }

class ControllerNoticeTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    provideArchives({"vkx_font.kpa"});
    loadProgramFont();
    os.inputPort.addJoystick("Pad", {0x50}, {{platform::JoystickObjectType::Button, "Button 1"}});
    ASSERT_TRUE(InputSystem::start());  // No control, keyboard, the pad
    enter(&stayPut);
  }
  void TearDown() override {
    InputSystem::stop();
    SceneFixture::TearDown();
  }

  // The notice texts queued by one tick, in the order drawn.
  std::vector<std::u16string> noticesAfterTick() {
    InputSystem::pollPlayers();
    SceneManager::tick();
    std::vector<std::u16string> texts;
    for (int i = 0; i < DrawSystem::queuedCount(0); ++i) {
      const DrawCommand& c = DrawSystem::queued(0, i);
      if (c.resource == nullptr || c.resource->type != RESOURCE_BITMAP_FONT) continue;
      EXPECT_EQ(c.tintMode, TINT_NONE);
      texts.emplace_back(reinterpret_cast<const char16_t*>(c.textPointer));
    }
    return texts;
  }
};

TEST_F(ControllerNoticeTest, ShownForThePlayerWhosePadIsGoneWhileItIsGone) {
  Controller* pad = InputSystem::controllers()[2].get();
  platform::HeadlessDevice& device = *os.inputPort.find({0x50});
  const std::u16string player1 = CONTROLLER_NOTICE_TEXTS[0], player2 = CONTROLLER_NOTICE_TEXTS[1];
  struct Step {
    const char* what;
    int padPlayer;  // the player the pad serves; the other has "No control"
    bool gone;
    std::vector<std::u16string> shown;
  } steps[] = {
      {"player 2's pad in place", 1, false, {}},
      {"player 2's pad pulled out", 1, true, {player2}},
      {"still out", 1, true, {player2}},
      {"put back", 1, false, {}},
      {"player 1's pad pulled out", 0, true, {player1}},
      {"both players on the lost pad", 2, true, {player1, player2}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Controller* none = InputSystem::controllers()[0].get();
    InputSystem::setPlayer(0, s.padPlayer != 1 ? pad : none);
    InputSystem::setPlayer(1, s.padPlayer != 0 ? pad : none);
    device.lost = s.gone;
    EXPECT_EQ(noticesAfterTick(), s.shown);
  }
}

}  // namespace
}  // namespace vk
