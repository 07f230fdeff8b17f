// showcase1x: one stage with moving platforms, a spring, bridges and roll triggers; its attract
// demo runs two replayed characters at once (START injected at stage frame 3000).
#include "stages/stage_info.h"

namespace vk {

extern const std::uint8_t DEMO_RECORDING_0[];
extern const std::size_t DEMO_RECORDING_0_SIZE;
extern const std::uint8_t DEMO_RECORDING_1[];
extern const std::size_t DEMO_RECORDING_1_SIZE;

namespace {

using K = StageObjectKind;

const StageInfo kStages[] = {
    {"data/kpa/vkx_stunnel.kpa", {640.0f, 480.0f}, {48.0f, 240.0f}, {16.0f, 240.0f}, 0x00C00FFA},
};

const char* const kStage0Archives[] = {"data/kpa/vkx_platforms.kpa", "data/kpa/vkx_bridges.kpa",
                                       "data/kpa/vkx_springs.kpa"};
const StageObjectPlacement kStage0Objects[] = {
    {K::MovingPlatform, {752.0f, 232.0f}, 0x00000004},
    {K::MovingPlatform, {1200.0f, 448.0f}, 0x80000003},
    {K::MovingPlatform, {1008.0f, 512.0f}, 0x00000001},
    {K::Spring, {96.0f, 824.0f}, 0x00000001},
    {K::Bridge, {576.0f, 104.0f}, 0x00000008},
    {K::Bridge, {320.0f, 872.0f}, 0x00000008},
    {K::RollTrigger, {256.0f, 240.0f}, 0x00000000},
    {K::RollTrigger, {512.0f, 496.0f}, 0x00000008},
};

// Music 1 when played, 5 (the two-player track) in the demo.
const StageBlock kBlocks[] = {{kStage0Archives, 3, kStage0Objects, 8, 1, 5, nullptr}};

const DemoCharacter kCast[] = {
    {DemoCharacterKind::Vesko, 0, 0, 0, 0},
    {DemoCharacterKind::Rokko, 1, 1, 1, 0},
};
const DemoRecording kRecordings[] = {
    {DEMO_RECORDING_0, DEMO_RECORDING_0_SIZE},
    {DEMO_RECORDING_1, DEMO_RECORDING_1_SIZE},
};

}  // namespace

const BuildStages BUILD_STAGES = {kStages, kBlocks, 1, {0, 3000, kCast, 2, kRecordings, 2, 0}};

}  // namespace vk
