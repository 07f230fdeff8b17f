/*
 * Queues a fixed white notice line in the program font for each of the two players whose input
 * device is reported lost; the lines share a left margin and stack 40 pixels apart.
 */
#include "scenes/controller_notice.h"

#include "core/vec2.h"
#include "input/input_system.h"
#include "render/draw_command.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

constexpr float kLeft = 32.0f;
constexpr float kFirstLine = 880.0f;
constexpr float kLineStep = 40.0f;
constexpr std::uint32_t kColor = 0xFFFFFFFFu;
constexpr int kFrontLayer = 0;

}  // namespace

const char16_t* const CONTROLLER_NOTICE_TEXTS[2] = {
    u"PLAYER 1 GAME PAD LOST. PLUG IT BACK IN.",
    u"PLAYER 2 GAME PAD LOST. PLUG IT BACK IN.",
};

void queueControllerNotices() {
  for (int player = 0; player < 2; ++player) {
    if (!InputSystem::playerLost(player)) continue;
    // Player 1's line sits at y 880, player 2's at 920.
    queueText(programFont(), Vec2{kLeft, kFirstLine + kLineStep * static_cast<float>(player)},
              CONTROLLER_NOTICE_TEXTS[player], CONTROLLER_NOTICE_FACE, kColor, TINT_NONE,
              kFrontLayer);
  }
}

}  // namespace vk
