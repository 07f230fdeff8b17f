// StageSelectScene: the build's stages under "STAGE SELECT"; player 1 moves the highlight with UP
// and DOWN and confirms with START, which stores the row's stage number in stageIndex and leads to
// the stage scene.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/font_classes.h"
#include "scenes/scene_manager.h"

namespace vk {

struct StageMenuRow {
  const char16_t* title;
  std::uint8_t stage;
};

struct StageMenuTable {
  const StageMenuRow* rows;
  int count;
};

// Supplied by each build (builds/showcaseNx/stage_menu.cpp).
extern const StageMenuTable STAGE_MENU;

inline constexpr const char16_t* STAGE_MENU_HEADING = u"STAGE SELECT";
// The font faces of the heading and of the rows.
inline constexpr int STAGE_MENU_HEADING_FACE = 0;
inline constexpr int STAGE_MENU_ROW_FACE = 3;

// True when every row's title shows as written in the rows' face; each build checks its table
// with it at compile time.
template <std::size_t N>
constexpr bool rowTitlesShowAsWritten(const StageMenuRow (&rows)[N]) {
  for (const StageMenuRow& row : rows) {
    if (!font::showsAsWritten(STAGE_MENU_ROW_FACE, row.title)) return false;
  }
  return true;
}

// The table the menu shows: the build's own, unless a test puts another in its place.
StageMenuTable& stageMenuTable();

SceneResult StageSelectScene(SceneManager& manager);

}  // namespace vk
