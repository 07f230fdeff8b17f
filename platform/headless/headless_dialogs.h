// Headless dialogs: every dialog is kept as plain control state, and the user is a script of
// steps (click a control, choose a list entry, or run a check against the open dialog). A step
// aimed at a disabled control is dropped, as a click on it would be; while the whole dialog is
// disabled, clicks wait (checks still run). When the
// script is empty, pending timers fire (the clock moves on by their period); a dialog that then
// waits gets OK, or Cancel when startupSettingsOk is false, and Cancel if it waits again. Message
// boxes go to the system port.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_port.h"
#include "platform/headless/headless_system.h"
#include "platform/template_dialog.h"

namespace vk::platform {

class HeadlessDialogs;

class HeadlessDialog final : public TemplateDialog {
 public:
  HeadlessDialog(HeadlessDialogs& port, DialogTemplate dialog);
  ~HeadlessDialog() override;

  std::vector<std::string> items(int comboId) const;

  void setTimer(int id, unsigned ms) override { timers_[id] = ms; }
  void killTimer(int id) override { timers_.erase(id); }
  bool nextEvent(DialogEvent& event, bool wait) override;
  BoxAnswer messageBox(const MessageBoxRequest& request) override;

 private:
  const DialogControl* control(int id) const;

  HeadlessDialogs& port_;
  std::map<int, unsigned> timers_;
  bool autoAnswered_ = false;
};

class HeadlessDialogs final : public DialogPort {
 public:
  explicit HeadlessDialogs(HeadlessSystem& system) : system_(system) {}

  struct Step {
    DialogEventType type = DialogEventType::None;  // None: only run the check
    int id = 0;
    int item = -1;  // SelectionChanged: the entry chosen
    std::function<void(HeadlessDialog&)> check;
    bool waitsForEnabled = false;  // a check that, like a click, waits while the dialog is disabled
  };

  // ---- Script and records ----
  bool startupSettingsOk = true;  // what a waiting dialog gets once the script is empty
  bool failOpen = false;
  std::deque<Step> script;
  std::vector<std::string> opened;  // captions, in order
  int droppedSteps = 0;             // steps aimed at a disabled control

  HeadlessDialogs& click(int id) {
    script.push_back({DialogEventType::Command, id, -1, nullptr});
    return *this;
  }
  HeadlessDialogs& choose(int comboId, int item) {
    script.push_back({DialogEventType::SelectionChanged, comboId, item, nullptr});
    return *this;
  }
  HeadlessDialogs& then(std::function<void(HeadlessDialog&)> check) {
    script.push_back({DialogEventType::None, 0, -1, std::move(check)});
    return *this;
  }
  HeadlessDialogs& whenEnabled(std::function<void(HeadlessDialog&)> check) {
    script.push_back({DialogEventType::None, 0, -1, std::move(check), true});
    return *this;
  }
  // The dialog on top of the stack, or nullptr.
  HeadlessDialog* top() const { return stack_.empty() ? nullptr : stack_.back(); }

  std::unique_ptr<Dialog> open(const DialogTemplate& dialog) override;

 private:
  friend class HeadlessDialog;
  HeadlessSystem& system_;
  std::vector<HeadlessDialog*> stack_;
};

}  // namespace vk::platform
