// showcase4x: two stages with chain platforms, bridges and decorations; the attract demo drops
// sixteen replayed characters onto the bridge stage one after another (START injected at stage
// frame 1800). Replay controllers k and k + 8 play the same recording.
// kStages, kBlocks and kStageCount, generated from the descriptions stage_list.cmake names.
#include "build_stages.h"
#include "stages/stage_info.h"

namespace vk {

#define VK_DEMO_RECORDING(n)                          \
  extern const std::uint8_t DEMO_RECORDING_##n[];     \
  extern const std::size_t DEMO_RECORDING_##n##_SIZE;
VK_DEMO_RECORDING(0)
VK_DEMO_RECORDING(1)
VK_DEMO_RECORDING(2)
VK_DEMO_RECORDING(3)
VK_DEMO_RECORDING(4)
VK_DEMO_RECORDING(5)
VK_DEMO_RECORDING(6)
VK_DEMO_RECORDING(7)
#undef VK_DEMO_RECORDING

namespace {

// Every character enters at player1Start as player 0; only the first takes PlayerTable entry 0.
constexpr auto V = DemoCharacterKind::Vesko;
constexpr auto R = DemoCharacterKind::Rokko;
const DemoCharacter kCast[] = {
    {V, 0, 0, 0, 10},   {V, 0, 0, 1, 300},   {R, 0, 0, 4, 480},   {V, 0, 0, 2, 600},
    {R, 0, 0, 5, 660},  {V, 0, 0, 3, 780},   {R, 0, 0, 6, 840},   {R, 0, 0, 7, 900},
    {V, 0, 0, 8, 1020}, {V, 0, 0, 9, 1080},  {V, 0, 0, 10, 1140}, {V, 0, 0, 11, 1200},
    {R, 0, 0, 12, 1260}, {R, 0, 0, 13, 1320}, {R, 0, 0, 14, 1380}, {R, 0, 0, 15, 1560},
};

#define VK_RECORDING(n) {DEMO_RECORDING_##n, DEMO_RECORDING_##n##_SIZE}
const DemoRecording kRecordings[] = {
    VK_RECORDING(0), VK_RECORDING(1), VK_RECORDING(2), VK_RECORDING(3),
    VK_RECORDING(4), VK_RECORDING(5), VK_RECORDING(6), VK_RECORDING(7),
    VK_RECORDING(0), VK_RECORDING(1), VK_RECORDING(2), VK_RECORDING(3),
    VK_RECORDING(4), VK_RECORDING(5), VK_RECORDING(6), VK_RECORDING(7),
};
#undef VK_RECORDING

}  // namespace

// Sixteen placeholder objects keep heap slots 0..15 for the characters that drop in later.
const BuildStages BUILD_STAGES = {kStages, kBlocks, kStageCount,
                                   {1, 1800, kCast, 16, kRecordings, 16, 16}};

}  // namespace vk
