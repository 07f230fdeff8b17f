// The notice drawn over every scene while a player's device is gone (a game pad pulled out): one
// line per player at the bottom of the screen, until the device is back. The game goes on
// meanwhile; the pad is picked up again when it is plugged back in (input/input_system.h).
#pragma once

namespace vk {

inline constexpr int CONTROLLER_NOTICE_FACE = 3;
extern const char16_t* const CONTROLLER_NOTICE_TEXTS[2];  // player 1, player 2

// Queues the lines of the players whose device is lost, in the front layer, untinted.
void queueControllerNotices();

}  // namespace vk
