#include "platform/headless/headless_dialogs.h"

#include <algorithm>

namespace vk::platform {

HeadlessDialog::HeadlessDialog(HeadlessDialogs& port, DialogTemplate dialog)
    : port_(port), template_(std::move(dialog)) {
  for (const DialogControl& c : template_.controls)
    if (c.id >= 0) state_[c.id].text = c.text;
  port_.stack_.push_back(this);
}

HeadlessDialog::~HeadlessDialog() {
  auto& stack = port_.stack_;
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

void HeadlessDialog::setText(int id, const std::string& text) { state_[id].text = text; }

std::string HeadlessDialog::text(int id) const {
  auto it = state_.find(id);
  return it != state_.end() ? it->second.text : std::string();
}

void HeadlessDialog::enableControl(int id, bool enabled) { state_[id].enabled = enabled; }

bool HeadlessDialog::controlEnabled(int id) const {
  auto it = state_.find(id);
  return it == state_.end() || it->second.enabled;
}

void HeadlessDialog::addItem(int comboId, const std::string& text) {
  state_[comboId].items.push_back(text);
}

void HeadlessDialog::selectItem(int comboId, int index) {
  State& s = state_[comboId];
  s.selected = index >= 0 && static_cast<std::size_t>(index) < s.items.size() ? index : -1;
}

int HeadlessDialog::selectedItem(int comboId) const {
  auto it = state_.find(comboId);
  return it != state_.end() ? it->second.selected : -1;
}

void HeadlessDialog::checkRadio(int id) {
  // The group: the run of consecutive radio buttons around id in the template.
  const auto& cs = template_.controls;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].id != id || cs[i].type != ControlType::RadioButton) continue;
    std::size_t first = i, last = i;
    while (first > 0 && cs[first - 1].type == ControlType::RadioButton) --first;
    while (last + 1 < cs.size() && cs[last + 1].type == ControlType::RadioButton) ++last;
    for (std::size_t j = first; j <= last; ++j) state_[cs[j].id].checked = cs[j].id == id;
  }
}

bool HeadlessDialog::radioChecked(int id) const {
  auto it = state_.find(id);
  return it != state_.end() && it->second.checked;
}

bool HeadlessDialog::nextEvent(DialogEvent& event, bool wait) {
  auto& script = port_.script;
  while (!script.empty()) {
    const bool click = script.front().type != DialogEventType::None;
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
