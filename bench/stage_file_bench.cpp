// Stage files while the program runs. Compiling: the largest built-in description (by collision
// points) parsed, painted and packed into its archive in memory, as --stage-file and every reload
// do; the goal is below 300 ms. Reload to the first frame: the playing stage's file saved with a
// change, the watch's build, the restart's set-up (archives, objects, characters) and the first
// frame of the new stage drawn at 1280x960 through the real OpenGL path; the goal is below one
// second, to which the watch adds at most two looks (2 x STAGE_FILE_LOOK_TICKS ticks, 200 ms)
// before it builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/object_heap.h"
#include "input/controller.h"
#include "input/input_system.h"
#include "offscreen_device.h"
#include "scenes/direct_start.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_manager.h"
#include "shell/stage_file_watch.h"
#include "tools/draw_check/check_scene.h"
#include "tools/stages/stage_file.h"

namespace {

using namespace vk;
namespace fs = std::filesystem;

const std::string kStages = std::string(VESKORUN_SOURCE_DIR) + "/content/stages/";

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The description with the most collision points in both layers.
std::string largestDescription() {
  std::string best;
  std::size_t most = 0;
  for (const auto& entry : fs::directory_iterator(kStages)) {
    const tools::StageDescription d = tools::loadStageDescription(entry.path().string());
    const std::size_t points = tools::layerPoints(d, 0).size() + tools::layerPoints(d, 1).size();
    if (points > most) {
      most = points;
      best = entry.path().string();
    }
  }
  return best;
}

void BM_StageFileCompileLargestBuiltInStage(benchmark::State& state) {
  const std::string path = largestDescription();
  tools::StageFileOptions options;
  options.scale = tools::loadStageDescription(path).scale;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tools::buildStageFile(path, options));
  }
  state.SetLabel(fs::path(path).filename().string());
}
BENCHMARK(BM_StageFileCompileLargestBuiltInStage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The build tree (whose data/ the set-up reads) entered while it lives.
class InBuildTree {
 public:
  InBuildTree() : previous_(fs::current_path()) { fs::current_path(VESKORUN_BUILD_DIR); }
  ~InBuildTree() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

void BM_StageFileReloadToFirstDrawnFrame(benchmark::State& state) {
  if (!bench::OffscreenDevice::ready()) {
    state.SkipWithError("no OpenGL device through the off-screen driver");
    return;
  }
  const InBuildTree tree;
  // This benchmark program is showcase2x's: its stage 1's description, in a file of its own.
  const std::string text = readText(kStages + "vkx_sloop.stage");
  const std::string path = (fs::temp_directory_path() / "veskorun_reload_bench.stage").string();
  std::ofstream(path) << text;
  tools::StageFileOptions options;
  options.scale = tools::programScale();
  NullController player1;
  NullController player2;
  if (!ObjectHeap::reserve()) {
    state.SkipWithError("no object heap");
    return;
  }
  InputSystem::setPlayer(0, &player1);
  InputSystem::setPlayer(1, &player2);
  SceneManager::resetState();
  SceneManager::startScenes();
  useFileStage(tools::buildStageFile(path, options));
  watchStageFile(path, [&](std::string& error) -> std::shared_ptr<const FileStage> {
    try {
      return tools::buildStageFile(path, options);
    } catch (const tools::StageFileError& e) {
      error = e.what();
      return nullptr;
    }
  });
  enterStageDirectly(SceneManager::instance(), 0, false, nullptr);
  for (int i = 0; i < 60; ++i) SceneManager::tick();

  int saves = 0;
  for (auto _ : state) {
    // A save: a comment that changes with every save, a time of its own.
    std::ofstream(path) << text << "# save " << ++saves << '\n';
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(saves));
    const int before = stageFileRebuilds();
    // The looks themselves cost nothing; their ticks are waiting time, counted in the goal above.
    while (stageFileRebuilds() == before) stageFileWatchTick();
    SceneManager::tick();  // the restart's set-up, and the stage's first frame queued
    draw_check::drawQueued();
    bench::finishFrame();
  }
  stopWatchingStageFile();
  useFileStage(nullptr);
  DrawSystem::clearQueue();
  DrawSystem::releaseAllButOverlay();
  SceneManager::stopScenes();
  InputSystem::setPlayer(0, nullptr);
  InputSystem::setPlayer(1, nullptr);
  ObjectHeap::release();
  fs::remove(path);
}
BENCHMARK(BM_StageFileReloadToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
