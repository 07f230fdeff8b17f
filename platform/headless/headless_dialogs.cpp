/*
 * Plays a scripted user against template dialogs. Each HeadlessDialog sits on its port's stack
 * while it lives. nextEvent takes steps from the port's shared script, updates the control state
 * and returns the matching event. When the script runs out, the lowest-id timer fires after the
 * system clock advances by its period, and otherwise a waiting dialog is answered with a command.
 */
#include "platform/headless/headless_dialogs.h"

#include <algorithm>

namespace vk::platform {

HeadlessDialog::HeadlessDialog(HeadlessDialogs& port, DialogTemplate dialog)
    : TemplateDialog(std::move(dialog)), port_(port) {
  port_.stack_.push_back(this);
}

HeadlessDialog::~HeadlessDialog() {
  auto& stack = port_.stack_;
  // Removes by pointer rather than popping, so dialogs may close in any order and top() still
  // names the newest live one.
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

const DialogControl* HeadlessDialog::control(int id) const {
  for (const DialogControl& c : template_.controls)
    if (c.id == id) return &c;
  return nullptr;
}

std::vector<std::string> HeadlessDialog::items(int comboId) const {
  auto it = state_.find(comboId);
  return it != state_.end() ? it->second.items : std::vector<std::string>{};
}

bool HeadlessDialog::nextEvent(DialogEvent& event, bool wait) {
  auto& script = port_.script;
  while (!script.empty()) {
    const bool click = script.front().type != DialogEventType::None;
    // A blocked step stays at the front of the script, so while the dialog is disabled nextEvent
    // falls through to timers or the automatic answer.
    if ((click || script.front().waitsForEnabled) && !windowEnabled_) break;  // the user waits
    HeadlessDialogs::Step step = script.front();
    script.pop_front();
    if (step.type == DialogEventType::None) {
      if (step.check) step.check(*this);
      continue;
    }
    const DialogControl* target = control(step.id);
    if (target == nullptr || !controlEnabled(step.id)) {
      ++port_.droppedSteps;
      continue;
    }
    if (step.type == DialogEventType::SelectionChanged) {
      // The state changes before the event is returned, so a handler already reads the new
      // selection or radio check.
      selectItem(step.id, step.item);
    } else if (target->type == ControlType::RadioButton) {
      checkRadio(step.id);
    }
    event = {step.type, step.id};
    return true;
  }
  if (!timers_.empty()) {
    // Nobody acts: time passes until the first timer is due.
    const auto [id, ms] = *timers_.begin();
    port_.system_.sleepMilliseconds(ms);
    event = {DialogEventType::Timer, id};
    return true;
  }
  if (!wait) return false;
  // OK once (or Cancel); a dialog that still waits after that is cancelled, so runs always end.
  event = {DialogEventType::Command, port_.startupSettingsOk && !autoAnswered_ ? 1 : 2};
  autoAnswered_ = true;
  return true;
}

BoxAnswer HeadlessDialog::messageBox(const MessageBoxRequest& request) {
  return port_.system_.showMessageBox(request);
}

std::unique_ptr<Dialog> HeadlessDialogs::open(const DialogTemplate& dialog) {
  if (failOpen) return nullptr;
  opened.push_back(dialog.caption);
  return std::make_unique<HeadlessDialog>(*this, dialog);
}

}  // namespace vk::platform
