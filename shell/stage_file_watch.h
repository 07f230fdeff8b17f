// Playing a stage from its description file: the file is watched while the stage plays, and a
// saved change rebuilds the stage and starts it again from its starts. A description that no
// longer builds leaves the last good stage playing and shows why on the screen
// (scenes/stage_notice.h) until a later change builds again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "stages/file_stage.h"

namespace vk {

// Builds the stage from the file; on failure returns null with `error` set ("FILE:LINE: what").
using StageFileBuilder = std::function<std::shared_ptr<const FileStage>(std::string& error)>;

// The file is looked at every this many ticks; a change is built once the file has kept the same
// length and time over one look (so a file still being written is not built half-way).
inline constexpr int STAGE_FILE_LOOK_TICKS = 6;

// Watches `path`, whose stage (already built and installed) is playing.
void watchStageFile(const std::string& path, StageFileBuilder build);
void stopWatchingStageFile();

// One tick of the watch (the main loop, before the scene's update).
void stageFileWatchTick();

// How many times the stage was rebuilt and restarted, and how many builds failed (tests).
int stageFileRebuilds();
int stageFileFailedBuilds();

}  // namespace vk
