// The stage as the game draws it, for the editor's window: the back picture, the objects'
// sprites (with the lines the moving ones travel) and the front picture, painted with the stage
// compiler's painter into one OpenGL texture. Painting takes tens of milliseconds, so the window
// repaints after an edit is finished (a drag ends), not while it goes on.
#pragma once

#include <vector>

#include "tools/object_art/object_artwork.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_description.h"

namespace vk::editor {

class StageView {
 public:
  explicit StageView(tools::Palette palette);
  ~StageView();
  StageView(const StageView&) = delete;
  StageView& operator=(const StageView&) = delete;

  // Paints the stage into the texture (a current GL context is needed); `frontAlpha` is how
  // opaque the front picture is (the game draws it at 1). Returns the milliseconds it took.
  double repaint(const tools::StageDescription& stage, double frontAlpha);
  unsigned texture() const { return texture_; }
  // The processor time of the last repaint, in milliseconds (on a busy machine the wall time
  // also holds the time other programs ran).
  double lastCpuMs() const { return cpuMs_; }

 private:
  tools::Palette palette_;
  std::vector<tools::NamedArchive> objects_;
  unsigned texture_ = 0;
  double cpuMs_ = 0;
};

}  // namespace vk::editor
