// The scenes' texts against the program font: every character of every text shows as itself in
// the face it is drawn in (a glyph that several characters share shows only one of them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/font_classes.h"
#include "core/game_clock.h"
#include "scenes/controller_notice.h"
#include "scenes/hud_object.h"
#include "scenes/recruiting_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/title_scene.h"

namespace vk {
namespace {

struct Text {
  std::string what;
  int face;
  std::u16string text;
};

// Every text the scenes draw, with its face. The HUD's values are formatted from counters that
// use every digit and both clock marks.
std::vector<Text> everyText() {
  std::vector<Text> texts = {
      {"recruiting heading", RECRUITING_HEADING_FACE, RECRUITING_HEADING},
      {"recruiting paragraph", RECRUITING_PARAGRAPH_FACE, RECRUITING_PARAGRAPH},
      {"title card", TITLE_CARD_FACE, TITLE_CARD_TEXT},
      {"title notice", TITLE_NOTICE_FACE, TITLE_NOTICE_TEXT},
      {"stage menu heading", STAGE_MENU_HEADING_FACE, STAGE_MENU_HEADING},
      {"pad lost, player 1", CONTROLLER_NOTICE_FACE, CONTROLLER_NOTICE_TEXTS[0]},
      {"pad lost, player 2", CONTROLLER_NOTICE_FACE, CONTROLLER_NOTICE_TEXTS[1]},
  };
  for (int i = 0; i < STAFF_PAGE_COUNT; ++i) {
    texts.push_back({"staff heading " + std::to_string(i), STAFF_FACE, STAFF_PAGES[i].heading});
    texts.push_back({"staff body " + std::to_string(i), STAFF_FACE, STAFF_PAGES[i].body});
  }
  for (int i = 0; i < STAGE_MENU.count; ++i) {
    texts.push_back({"stage row " + std::to_string(i), STAGE_MENU_ROW_FACE, STAGE_MENU.rows[i].title});
  }
  for (const char16_t* label : HUD_LABELS) texts.push_back({"HUD label", HUD_FACE, label});
  SceneScratch scratch{};
  for (std::uint32_t n : {1234567u, 890123u}) {
    scratch.score = n;
    scratch.ringCount = n % 1000;
    scratch.stageClock = GameClock{static_cast<std::uint8_t>(n % 10), 45, 30};
    char16_t values[HudObject::TEXT_CAPACITY];
    formatHudValues(scratch, values);
    texts.push_back({"HUD values " + std::to_string(n), HUD_FACE, values});
  }
  return texts;
}

TEST(Font, EveryTextShowsAsWrittenInItsFace) {
  for (const Text& t : everyText()) {
    SCOPED_TRACE(t.what);
    for (char16_t ch : t.text) {
      if (ch == u' ' || ch == u'\t' || ch == u'\n') continue;
      EXPECT_EQ(font::shownCharacter(t.face, ch), static_cast<int>(ch))
          << "character " << static_cast<int>(ch) << " in face " << t.face;
    }
    EXPECT_TRUE(font::showsAsWritten(t.face, t.text.c_str()));
  }
  // The check itself: face 0 shows its shared glyph 42 as the comma, so the copyright sign there
  // would show as a comma; lower-case letters show nothing.
  EXPECT_EQ(font::shownCharacter(0, u'\u00A9'), u',');
  EXPECT_FALSE(font::showsAsWritten(0, u"\u00A9 2026"));
  EXPECT_TRUE(font::showsAsWritten(3, u"\u00A9 2026"));
  EXPECT_FALSE(font::showsAsWritten(0, u"Lower"));
}

}  // namespace
}  // namespace vk
