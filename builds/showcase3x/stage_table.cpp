// showcase3x: one stage of terrain only (no stage objects, no object archives); the attract demo
// replays one Rokko (START injected at stage frame 1920). The lap game reverses gravity at the
// top of the screen and pays rings at the bottom.
#include "stages/lap_game.h"
#include "stages/stage_info.h"

namespace vk {

extern const std::uint8_t DEMO_RECORDING_0[];
extern const std::size_t DEMO_RECORDING_0_SIZE;

namespace {

const StageInfo kStages[] = {
    {"data/kpa/vkx_climbround.kpa", {640.0f, 480.0f}, {1008.0f, 868.0f}, {916.0f, 868.0f},
     0x00D5837A},
};

// Terrain only; the stage tick runs the lap game, which gives this build's rings.
const StageBlock kBlocks[] = {{nullptr, 0, nullptr, 0, 2, 2, &LAP_GAME}};

const DemoCharacter kCast[] = {{DemoCharacterKind::Rokko, 0, 0, 0, 0}};
const DemoRecording kRecordings[] = {{DEMO_RECORDING_0, DEMO_RECORDING_0_SIZE}};

}  // namespace

const BuildStages BUILD_STAGES = {kStages, kBlocks, 1, {0, 1920, kCast, 1, kRecordings, 1, 0}};

}  // namespace vk
