// The stage editor's window: the stage as the game draws it with its collision lines, objects and
// starts over it, edited with the mouse, and a panel with the selection's settings, the object
// palette and the file's commands. Every edit goes through the session's document.
#pragma once

#include <string>

#include "tools/editor/edit_session.h"
#include "tools/stages/palette.h"

namespace vk::editor {

struct WindowOptions {
  std::string capture;  // write the window's first finished frame to this PNG and close
  std::string select;   // "chain N", "object N" or "start N": selected at the start
  int width = 1600;
  int height = 1000;
};

// Runs the window until it is closed; returns the program's exit code.
int runEditorWindow(EditSession& session, const tools::Palette& palette,
                    const WindowOptions& options);

}  // namespace vk::editor
