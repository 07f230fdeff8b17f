// The stage menu: fade in, move the cursor, confirm, fade out, then the stage scene. The cursor is
// the scratch's sceneTimer; nothing else survives between visits.
#include "scenes/stage_menu_scene.h"

#include "input/input_system.h"
#include "render/draw_command.h"
#include "scenes/scene_text.h"
#include "scenes/stage_slots.h"

namespace vk {

namespace {

constexpr std::uint32_t kHeadingColor = 0xFFEEEEEEu;
constexpr std::uint32_t kRowColor = 0xFFEEEEEEu;
constexpr std::uint32_t kCursorColor = 0xFFEEEE00u;

Buttons player1Pressed() {
  Controller* controller = InputSystem::player(0);
  return controller != nullptr ? controller->pressed() : 0;
}

void drawMenu(int cursor) {
  DeviceResource* font = programFont();
  if (font == nullptr) return;  // a missing font leaves the screen empty
  queueText(font, Vec2{384.0f, 32.0f}, STAGE_MENU_HEADING, STAGE_MENU_HEADING_FACE, kHeadingColor,
            TINT_GLOBAL, 0);
  const StageMenuTable& table = stageMenuTable();
  for (int i = 0; i < table.count; ++i) {
    queueText(font, Vec2{192.0f, 192.0f + 128.0f * static_cast<float>(i)}, table.rows[i].title,
              STAGE_MENU_ROW_FACE, i == cursor ? kCursorColor : kRowColor, TINT_GLOBAL, 0);
  }
}

}  // namespace

StageMenuTable& stageMenuTable() {
  static StageMenuTable table = STAGE_MENU;
  return table;
}

SceneResult StageSelectScene(SceneManager& m) {
  SceneScratch& s = *m.scratch;
  const StageMenuTable& table = stageMenuTable();
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.startFadeIn();
      s.sceneTimer = 0;
      break;
    case 1:
      if (!m.isFadingIn()) ++m.phase;
      break;
    case 2: {
      // START before UP before DOWN; no wrap-around.
      const Buttons pressed = player1Pressed();
      if (pressed & button::START) {
        ++m.phase;
        if (s.sceneTimer >= 0 && s.sceneTimer < table.count) {
          s.stageIndex = table.rows[s.sceneTimer].stage;
        }
        m.startFadeOut();
      } else if (pressed & button::UP) {
        if (s.sceneTimer > 0) --s.sceneTimer;
      } else if (pressed & button::DOWN) {
        if (s.sceneTimer < table.count - 1) ++s.sceneTimer;
      }
      break;
    }
    case 3:
      if (!m.isFadingOut()) {
        m.setNext(&StageScene, &drawBlack);
        return SceneResult::Advance;
      }
      break;
    default:
      break;
  }
  drawMenu(s.sceneTimer);
  return SceneResult::Stay;
}

}  // namespace vk
