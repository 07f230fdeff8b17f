// Program entry: finds the data folder and the settings and recordings folders, picks the platform
// backend from the command line and runs the game on it.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/build_info.h"
#include "core/data_paths.h"
#include "input/recording.h"
#include "platform/headless/headless_faults.h"
#include "platform/headless/headless_platform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#else
#include "platform/sdl/sdl_platform.h"
#endif
#include "shell/command_line.h"
#include "shell/stage_file_watch.h"
#include "shell/online_play.h"
#include "shell/practice.h"
#include "shell/startup.h"
#include "stages/stage_info.h"
#ifndef __EMSCRIPTEN__
#include "tools/stages/stage_file.h"
#endif

namespace {

#ifndef __EMSCRIPTEN__
// --stage-file: builds the stage before any window opens and installs it with its watch; false
// (with the reason on stderr, "FILE:LINE: what") when it cannot be built.
bool useStageFile(const vk::CommandLine& line) {
  vk::tools::StageFileOptions options;
  options.scale = vk::tools::programScale();
  if (line.startAt) {
    options.player1Start = vk::RealVec{static_cast<float>(line.startX), static_cast<float>(line.startY)};
  }
  const std::string path = line.stageFile;
  try {
    vk::useFileStage(vk::tools::buildStageFile(path, options));
  } catch (const vk::tools::StageFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
  vk::watchStageFile(path, [path, options](std::string& error) -> std::shared_ptr<const vk::FileStage> {
    try {
      return vk::tools::buildStageFile(path, options);
    } catch (const vk::tools::StageFileError& e) {
      error = e.what();
      return nullptr;
    }
  });
  return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const vk::CommandLine line = vk::parseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", vk::BUILD.programName, line.error.c_str(),
                 vk::usageText(vk::BUILD.programName).c_str());
    return 2;
  }
  const vk::DataPaths paths = vk::findDataPaths(vk::currentPathEnvironment(line.dataFolder));
  if (line.help) {
    std::printf("%s\n%s", vk::usageText(vk::BUILD.programName).c_str(),
                vk::describeDataPaths(paths).c_str());
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", vk::captionBaseText().c_str());
    return 0;
  }

  vk::GameOptions options;
  options.tickLimit = line.ticks;
  options.settings = line.settings;
  options.stage = line.stage;
  options.twoPlayers = line.players == 2;
  options.showCollision = line.showCollision;
  vk::enablePractice(line.practice);
  if (line.practiceLog) vk::setPracticeLog(stdout);
  options.captures = line.captures;
  if (line.stage >= vk::BUILD_STAGES.stageCount) {
    std::fprintf(stderr, "%s: --stage %d: this program has %d stage(s), numbered from 0\n",
                 vk::BUILD.programName, line.stage, vk::BUILD_STAGES.stageCount);
    return 2;
  }
#ifndef __EMSCRIPTEN__
  if (!line.stageFile.empty()) {
    if (!useStageFile(line)) return 2;
    options.stage = 0;
  }
#endif
  if (!line.replayFile.empty() || !line.replay2File.empty()) {
    std::string error;
    if ((!line.replayFile.empty() && !vk::readRecordingFile(line.replayFile, options.replay, error)) ||
        (!line.replay2File.empty() && !vk::readRecordingFile(line.replay2File, options.replay2, error))) {
      std::fprintf(stderr, "%s: %s\n", vk::BUILD.programName, error.c_str());
      return 2;
    }
  }
  // Without its data the game could only show its fallback screen: stop before any window opens.
  if (paths.dataFolder.empty()) {
    std::fprintf(stderr, "%s: cannot find the game's data (--data DIR names it)\n%s",
                 vk::BUILD.programName, vk::describeDataPaths(paths).c_str());
    return 2;
  }
  vk::useDataPaths(paths);

  if (line.host || !line.join.empty()) {
    vk::OnlineRequest request;
    request.host = line.host;
    request.join = !line.join.empty();
    request.address = line.join;
    request.port = line.port;
    request.stage = line.stage;
    request.inputDelay = line.inputDelay;
    std::string error;
    if (!vk::connectOnline(request, error)) {
      std::fprintf(stderr, "%s: %s\n", vk::BUILD.programName, error.c_str());
      return 2;
    }
    options.stage = request.stage;
    options.twoPlayers = true;
    vk::enablePractice(false);
    // A recording plays this side's player through the session, not as a controller's replay.
    if (!options.replay.empty()) vk::useOnlineScript(std::move(options.replay));
    options.replay.clear();
    if (line.practiceLog) vk::setOnlineLog(stdout);
  }

  std::unique_ptr<vk::platform::Platform> backend;
  if (line.headless) {
    auto headless = std::make_unique<vk::platform::HeadlessPlatform>();
    // Time advances whenever the program waits for it: it runs as fast as it can.
    headless->videoPort.setIdleStep(vk::platform::HeadlessSystem::kFreeRunStep);
    headless->systemPort.echoBoxes = true;
    if (const char* schedule = std::getenv(vk::platform::HEADLESS_FAULTS_VARIABLE)) {
      std::vector<vk::platform::HeadlessFault> faults;
      std::string error;
      if (!vk::platform::parseHeadlessFaults(schedule, faults, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", vk::BUILD.programName,
                     vk::platform::HEADLESS_FAULTS_VARIABLE, error.c_str());
        return 2;
      }
      vk::platform::scheduleHeadlessFaults(*headless, faults);
    }
    backend = std::move(headless);
  } else {
#ifdef __EMSCRIPTEN__
    // In the browser runGame() returns only when start-up fails: once the main loop starts, the
    // page's event loop runs the game and ends the program (platform/web/web_system.h).
    backend = vk::platform::createWebPlatform();
#else
    std::string error;
    backend = vk::platform::createSdlPlatform(error);
    if (!backend) {
      std::fprintf(stderr, "%s: cannot start SDL: %s\n", vk::BUILD.programName, error.c_str());
      return 1;
    }
#endif
  }

  vk::platform::install(backend.get());
  const int code = vk::runGame(options);
  vk::platform::install(nullptr);
  if (!line.headless) {
    backend.reset();
#ifndef __EMSCRIPTEN__
    vk::platform::shutdownSdl();
#endif
  }
  return code;
}
