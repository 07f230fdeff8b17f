// showcase3x: one stage of terrain only (no stage objects, no object archives); the attract demo
// replays one Rokko (START injected at stage frame 1920). The lap game reverses gravity at the
// top of the screen and pays rings at the bottom.
// kStages, kBlocks and kStageCount, generated from the descriptions stage_list.cmake names.
#include "build_stages.h"
#include "stages/stage_info.h"

namespace vk {

extern const std::uint8_t DEMO_RECORDING_0[];
extern const std::size_t DEMO_RECORDING_0_SIZE;

namespace {

const DemoCharacter kCast[] = {{DemoCharacterKind::Rokko, 0, 0, 0, 0}};
const DemoRecording kRecordings[] = {{DEMO_RECORDING_0, DEMO_RECORDING_0_SIZE}};

}  // namespace

const BuildStages BUILD_STAGES = {kStages, kBlocks, kStageCount,
                                   {0, 1920, kCast, 1, kRecordings, 1, 0}};

}  // namespace vk
