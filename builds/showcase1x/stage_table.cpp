// showcase1x: one stage with moving platforms, a spring, bridges and roll triggers; its attract
// demo runs two replayed characters at once (START injected at stage frame 3000).
// kStages, kBlocks and kStageCount, generated from the descriptions stage_list.cmake names.
#include "build_stages.h"
#include "stages/stage_info.h"

namespace vk {

extern const std::uint8_t DEMO_RECORDING_0[];
extern const std::size_t DEMO_RECORDING_0_SIZE;
extern const std::uint8_t DEMO_RECORDING_1[];
extern const std::size_t DEMO_RECORDING_1_SIZE;

namespace {

const DemoCharacter kCast[] = {
    {DemoCharacterKind::Vesko, 0, 0, 0, 0},
    {DemoCharacterKind::Rokko, 1, 1, 1, 0},
};
const DemoRecording kRecordings[] = {
    {DEMO_RECORDING_0, DEMO_RECORDING_0_SIZE},
    {DEMO_RECORDING_1, DEMO_RECORDING_1_SIZE},
};

}  // namespace

const BuildStages BUILD_STAGES = {kStages, kBlocks, kStageCount,
                                   {0, 3000, kCast, 2, kRecordings, 2, 0}};

}  // namespace vk
