// RecruitingScene: after a played stage, a heading and a paragraph inviting players to join the
// project's open development, shown on the white the stage's white-out left, until player 1
// presses START; then back to the title.
#pragma once

#include "scenes/scene_manager.h"

namespace vk {

extern const char16_t* const RECRUITING_HEADING;
extern const char16_t* const RECRUITING_PARAGRAPH;  // ten lines
// The font faces they are drawn in.
inline constexpr int RECRUITING_HEADING_FACE = 2;
inline constexpr int RECRUITING_PARAGRAPH_FACE = 0;

SceneResult RecruitingScene(SceneManager& manager);

}  // namespace vk
