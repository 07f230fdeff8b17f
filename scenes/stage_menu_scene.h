// StageSelectScene: the build's stages under "STAGE SELECT"; player 1 moves the highlight with UP
// and DOWN and confirms with START, which stores the row's stage number in stageIndex and leads to
// the stage scene.
#pragma once

#include <cstdint>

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

// The table the menu shows: the build's own, unless a test puts another in its place.
StageMenuTable& stageMenuTable();

SceneResult StageSelectScene(SceneManager& manager);

}  // namespace vk
