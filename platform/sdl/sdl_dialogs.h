// SDL dialogs: each dialog template drawn with Dear ImGui 1.86 in a window, OpenGL 3.3 context and
// ImGui context of its own, which live as long as the dialog (the main window may not exist yet);
// a dialog hides its owner until it closes. Dialog units become pixels at 7/4 horizontally and
// 13/8 vertically, the default ImGui font's cell over the template font's. Tests can queue clicks.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/dialog_port.h"

namespace vk::platform {

class SdlDialog;
struct DialogHost;

class SdlDialogs final : public DialogPort {
 public:
  SdlDialogs();
  ~SdlDialogs() override;

  // A click a test makes: on a control (item -1), or on entry `item` of an open combo box. Clicks
  // are made one per two frames, in order, once their target has been drawn.
  struct Click {
    int id = 0;
    int item = -1;
  };
  std::deque<Click> clicks;
  // Test knobs: a click whose target is not drawn within this many frames is dropped (and
  // counted); a dialog left waiting this many frames with no click queued gets Cancel. 0: never.
  int framesBeforeGivingUp = 0;
  int droppedClicks = 0;

  std::unique_ptr<Dialog> open(const DialogTemplate& dialog) override;
  // Frames drawn so far (for tests).
  long framesDrawn() const { return frames_; }

  // Set when an open dialog took the request to end the program (SDL_QUIT: a signal such as
  // SIGTERM), which closes it as Cancel would; whoever opened it passes the request on.
  bool quitSeen = false;

 private:
  friend class SdlDialog;
  std::vector<SdlDialog*> stack_;
  long frames_ = 0;
};

}  // namespace vk::platform
