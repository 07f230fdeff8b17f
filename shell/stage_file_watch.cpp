/*
 * Rebuilds the stage from its watched file when the file changes. Every STAGE_FILE_LOOK_TICKS
 * ticks the file's stamp is read, and a build runs only when the stamp held still since the last
 * look and differs from the one last built from. A failed build keeps the last good stage and
 * shows the error as the stage notice. A good build clears the notice, swaps the stage in and
 * restarts it when the scene manager has a scratch.
 */
#include "shell/stage_file_watch.h"

#include <utility>

#include "core/problem_report.h"
#include "platform/file_stamp.h"
#include "scenes/direct_start.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_notice.h"

namespace vk {

namespace {

struct Watch {
  bool active = false;
  std::string path;
  StageFileBuilder build;
  platform::FileStamp built;  // the stamp of the text the playing stage (or the error) came from
  platform::FileStamp seen;   // at the last look
  int ticks = 0;
  int rebuilds = 0;
  int failures = 0;
};

Watch& watch() {
  static Watch w;
  return w;
}

void rebuild(Watch& w) {
  std::string error;
  std::shared_ptr<const FileStage> stage = w.build(error);
  if (!stage) {
    ++w.failures;
    reportProblem(error + " (the last good stage goes on)");
    setStageNotice(error);
    return;
  }
  ++w.rebuilds;
  setStageNotice("");
  useFileStage(std::move(stage));
  SceneManager& manager = SceneManager::instance();
  if (manager.scratch != nullptr) restartStageDirectly(manager);
}

}  // namespace

void watchStageFile(const std::string& path, StageFileBuilder build) {
  Watch& w = watch();
  w = Watch{};
  w.active = true;
  w.path = path;
  w.build = std::move(build);
  w.built = w.seen = platform::fileStamp(path);
}

void stopWatchingStageFile() {
  watch() = Watch{};
  setStageNotice("");
}

void stageFileWatchTick() {
  Watch& w = watch();
  if (!w.active || ++w.ticks < STAGE_FILE_LOOK_TICKS) return;
  w.ticks = 0;
  const platform::FileStamp now = platform::fileStamp(w.path);
  const bool settled = now == w.seen;
  w.seen = now;
  // The stamp is marked built even when the build fails, so the same text is not retried; a
  // missing file is never built.
  if (!settled || now == w.built || !now.exists) return;
  w.built = now;
  rebuild(w);
}

int stageFileRebuilds() { return watch().rebuilds; }
int stageFileFailedBuilds() { return watch().failures; }

}  // namespace vk
