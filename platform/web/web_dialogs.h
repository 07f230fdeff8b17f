// Browser dialogs: each dialog template laid out as an HTML overlay over the page by web_host.js,
// with the same texts, controls and choices as the native dialogs. The control state is kept here
// (TemplateDialog) and mirrored into the page; the page queues clicks, selections and Enter/Escape
// as events, which nextEvent picks up while the program sleeps (asyncify), so the page stays
// responsive and input devices keep being read while a dialog waits.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/dialog_port.h"

namespace vk::platform {

class WebDialog;

class WebDialogs final : public DialogPort {
 public:
  std::unique_ptr<Dialog> open(const DialogTemplate& dialog) override;

 private:
  friend class WebDialog;
  std::vector<WebDialog*> stack_;
};

}  // namespace vk::platform
