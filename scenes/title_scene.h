// TitleScene: the attract sequence and player select. A text card, the title picture with its
// rising emblem, a white flash, then each player's selector; player 1's START leads to the stage
// menu, and with nobody pressing START the demo stage follows.
#pragma once

#include "scenes/scene_manager.h"

namespace vk {

inline constexpr const char* TITLE_ARCHIVE_PATH = "data/kpa/vkx_title.kpa";
inline constexpr const char* PSELECT_ARCHIVE_PATH = "data/kpa/vkx_pselect.kpa";

// The fixed object slots of the two selectors.
inline constexpr int PLAYER1_SELECTOR_SLOT = 10;
inline constexpr int PLAYER2_SELECTOR_SLOT = 11;

extern const char16_t* const TITLE_CARD_TEXT;
extern const char16_t* const TITLE_NOTICE_TEXT;
// The font faces they are drawn in.
inline constexpr int TITLE_CARD_FACE = 1;
inline constexpr int TITLE_NOTICE_FACE = 3;

SceneResult TitleScene(SceneManager& manager);

}  // namespace vk
