/*
 * Keeps the installed file stage alive in a shared pointer and hands out its block as views into
 * its own vectors, so those pointers stay valid only while that stage is installed or otherwise
 * held.
 */
#include "stages/file_stage.h"

#include <utility>

namespace vk {

namespace {

std::shared_ptr<const FileStage> g_stage;

}  // namespace

StageBlock FileStage::block() const {
  return StageBlock{objectArchives.data(), static_cast<int>(objectArchives.size()), objects.data(),
                    static_cast<int>(objects.size()), music, demoMusic, game};
}

void useFileStage(std::shared_ptr<const FileStage> stage) { g_stage = std::move(stage); }

const FileStage* fileStage() { return g_stage.get(); }

}  // namespace vk
