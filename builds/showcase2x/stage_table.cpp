// showcase2x: three stages, their objects, and the attract demo (stage 1, one replayed Rokko,
// START injected at stage frame 1680).
#include "stages/stage_info.h"

namespace vk {

// Declared here and defined in another translation unit; kRecordings below pairs these bytes with
// their size for the demo's replay.
extern const std::uint8_t DEMO_RECORDING_0[];
extern const std::size_t DEMO_RECORDING_0_SIZE;

namespace {

using K = StageObjectKind;

// Indexed by stage number, which the stage menu's rows and the demo's stage choose; the last field
// is each stage's picture archive identifier (0x0126EED9 is the one stage_bench queues from
// vkx_sloop.kpa).
const StageInfo kStages[] = {
    {"data/kpa/vkx_tovra_u.kpa", {640.0f, 480.0f}, {192.0f, 456.0f}, {16.0f, 456.0f}, 0x00BEFFB5},
    {"data/kpa/vkx_sloop.kpa", {640.0f, 480.0f}, {32.0f, 224.0f}, {96.0f, 40.0f}, 0x0126EED9},
    {"data/kpa/vkx_nestled_loop.kpa", {640.0f, 480.0f}, {72.0f, 752.0f}, {1094.0f, 496.0f},
     0x00C9651C},
};

const char* const kStage0Archives[] = {"data/kpa/vkx_platforms.kpa", "data/kpa/vkx_bridges.kpa"};
const StageObjectPlacement kStage0Objects[] = {
    {K::MovingPlatform, {336.0f, 448.0f}, 0x00000000},
    {K::Bridge, {420.0f, 768.0f}, 0x80000000},
    {K::Bridge, {924.0f, 768.0f}, 0x80000000},
    {K::Bridge, {688.0f, 794.0f}, 0x0000000F},
};

const char* const kStage1Archives[] = {"data/kpa/vkx_solids.kpa"};
const StageObjectPlacement kStage1Objects[] = {
    {K::SolidBlock, {1152.0f, 320.0f}, 0x00000005},
    {K::SolidBlock, {896.0f, 320.0f}, 0x80000003},
    {K::SolidBlock, {640.0f, 240.0f}, 0x00000004},
    {K::RollTrigger, {96.0f, 224.0f}, 0x00000000},
    {K::RollTrigger, {512.0f, 736.0f}, 0x00000008},
    {K::PathSwitcher, {832.0f, 448.0f}, 0x00000088},
    {K::PathSwitcher, {1040.0f, 736.0f}, 0x0000000A},
    {K::FlipLauncher, {1180.0f, 744.0f}, 0x00000000},
};

const StageObjectPlacement kStage2Objects[] = {
    {K::PathSwitcher, {660.0f, 180.0f}, 0x000000D8},
    {K::PathSwitcher, {516.0f, 680.0f}, 0x00000051},
    {K::PathSwitcher, {576.0f, 530.0f}, 0x0000008C},
};

// Parallel to kStages by index; each count must equal its array's length (2 and 4, 1 and 8, 0 and
// 3), and stage 2 loads no extra archives.
const StageBlock kBlocks[] = {
    {kStage0Archives, 2, kStage0Objects, 4, 1, 1, nullptr},
    {kStage1Archives, 1, kStage1Objects, 8, 1, 1, nullptr},
    {nullptr, 0, kStage2Objects, 3, 1, 1, nullptr},
};

const DemoCharacter kCast[] = {{DemoCharacterKind::Rokko, 0, 0, 0, 0}};
const DemoRecording kRecordings[] = {{DEMO_RECORDING_0, DEMO_RECORDING_0_SIZE}};

}  // namespace

// The 3 must match kStages and kBlocks; the demo plays stage 1, and FullDemo winds its frame
// counter back at 1680 − 10 = 1670.
const BuildStages BUILD_STAGES = {kStages, kBlocks, 3, {1, 1680, kCast, 1, kRecordings, 1, 0}};

}  // namespace vk
