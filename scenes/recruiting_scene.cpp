// The recruiting screen starts no fade of its own: it is entered straight after the stage's
// white-out, and its texts (layer 0, queued before the overlay) lie on top of the white.
#include "scenes/recruiting_scene.h"

#include "input/input_system.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/scene_text.h"
#include "scenes/title_scene.h"

namespace vk {

const char16_t* const RECRUITING_HEADING = u"JOIN VESKORUN";

const char16_t* const RECRUITING_PARAGRAPH =
    u"  VESKORUN IS AN OPEN PROJECT,\n"
    u"MADE BY THE PEOPLE WHO PLAY IT.\n"
    u"EVERY STAGE, SONG AND LINE OF\n"
    u"CODE IS BUILT IN THE OPEN.\n"
    u"  WE WELCOME PROGRAMMERS,\n"
    u"ARTISTS, MUSICIANS, STAGE\n"
    u"DESIGNERS AND PLAYTESTERS.\n"
    u"NO EXPERIENCE IS NEEDED, ONLY\n"
    u"THE WISH TO MAKE THINGS FAST.\n"
    u"  COME AND RUN WITH US.";

namespace {
constexpr std::uint32_t kTextColor = 0xFFEE00EEu;
}

SceneResult RecruitingScene(SceneManager& m) {
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.setBack(&TitleScene, &drawBlack);
      break;
    case 1: {
      Controller* player1 = InputSystem::player(0);
      if (player1 != nullptr && (player1->pressed() & button::START)) {
        globalTint = Color{0.0f, 0.0f, 0.0f, 1.0f};
        overlayColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
        return SceneResult::Back;
      }
      break;
    }
    default:
      break;
  }
  DeviceResource* font = programFont();
  queueText(font, Vec2{192.0f, 64.0f}, RECRUITING_HEADING, RECRUITING_HEADING_FACE, kTextColor,
            TINT_GLOBAL, 0);
  queueText(font, Vec2{32.0f, 208.0f}, RECRUITING_PARAGRAPH, RECRUITING_PARAGRAPH_FACE, kTextColor,
            TINT_GLOBAL, 0);
  return SceneResult::Stay;
}

}  // namespace vk
