// StaffRollScene: after the demo stage, the credits as 19 pages (page 0 the roll's title card),
// each faded in, held and faded out, with the staff music; START ends the roll after the current
// page. Then the licence screen again.
#pragma once

#include "scenes/scene_manager.h"

namespace vk {

struct StaffPage {
  float headingX;
  float headingY;
  const char16_t* heading;
  float bodyX;
  float bodyY;
  const char16_t* body;
};

inline constexpr int STAFF_PAGE_COUNT = 19;
extern const StaffPage STAFF_PAGES[STAFF_PAGE_COUNT];
// The font face of every heading and body.
inline constexpr int STAFF_FACE = 1;

SceneResult StaffRollScene(SceneManager& manager);

}  // namespace vk
