/*
 * Shows each dialog template as a page overlay through the host's JavaScript, keeps the dialog's
 * state in TemplateDialog and mirrors every change into the page. Each WebDialog joins its
 * WebDialogs' stack when it is built and leaves it when destroyed, and the dialog beneath is then
 * raised. nextEvent checks page input, then due timers, then newly seen pads, and sleeps through
 * emscripten_sleep between rounds so the browser can deliver input.
 */
#include "platform/web/web_dialogs.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/template_dialog.h"

namespace vk::platform {

namespace {

EM_JS(int, vk_dialog_open, (const char* caption, int width, int height), {
  return Module.vkHost.openDialog(UTF8ToString(caption), width, height);
});
EM_JS(void, vk_dialog_add, (int dialog, int type, int id, const char* text, int x, int y, int w, int h), {
  Module.vkHost.addControl(dialog, type, id, UTF8ToString(text), x, y, w, h);
});
EM_JS(void, vk_dialog_set_text, (int dialog, int id, const char* text), {
  Module.vkHost.setText(dialog, id, UTF8ToString(text));
});
EM_JS(void, vk_dialog_enable, (int dialog, int id, int on), { Module.vkHost.enable(dialog, id, on != 0); });
EM_JS(void, vk_dialog_enable_window, (int dialog, int on), {
  Module.vkHost.enableWindow(dialog, on != 0);
});
EM_JS(void, vk_dialog_add_item, (int dialog, int id, const char* text, int selected), {
  Module.vkHost.addItem(dialog, id, UTF8ToString(text), selected);
});
EM_JS(int, vk_dialog_selected, (int dialog, int id), { return Module.vkHost.selected(dialog, id); });
EM_JS(void, vk_dialog_select, (int dialog, int id, int index), {
  Module.vkHost.select(dialog, id, index);
});
EM_JS(void, vk_dialog_set_checked, (int dialog, int id, int on), {
  Module.vkHost.setChecked(dialog, id, on != 0);
});
EM_JS(int, vk_dialog_next_event, (int dialog), { return Module.vkHost.nextEvent(dialog); });
EM_JS(void, vk_dialog_close, (int dialog), { Module.vkHost.closeDialog(dialog); });
EM_JS(void, vk_dialog_raise, (int dialog), { Module.vkHost.raiseDialog(dialog); });

constexpr unsigned kWaitPollMs = 16;  // one display frame while the dialog waits

}  // namespace

class WebDialog final : public TemplateDialog {
 public:
  // The overlay and all of its controls exist on the page before the dialog is pushed, so the
  // newest dialog is always the stack's last entry.
  WebDialog(WebDialogs& port, DialogTemplate dialog)
      : TemplateDialog(std::move(dialog)), port_(port) {
    page_ = vk_dialog_open(template_.caption.c_str(), template_.width, template_.height);
    for (const DialogControl& c : template_.controls) {
      vk_dialog_add(page_, static_cast<int>(c.type), c.id, c.text.c_str(), c.x, c.y, c.width,
                    c.height);
    }
    port_.stack_.push_back(this);
  }

  // Erasing by value rather than popping keeps the stack right when a dialog other than the top
  // one is destroyed; whichever dialog is then on top is raised.
  ~WebDialog() override {
    vk_dialog_close(page_);
    auto& stack = port_.stack_;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (!stack.empty()) vk_dialog_raise(stack.back()->page_);
  }

  void setText(int id, const std::string& text) override {
    TemplateDialog::setText(id, text);
    vk_dialog_set_text(page_, id, text.c_str());
  }
  void enableControl(int id, bool enabled) override {
    TemplateDialog::enableControl(id, enabled);
    vk_dialog_enable(page_, id, enabled ? 1 : 0);
  }
  void enableWindow(bool enabled) override {
    TemplateDialog::enableWindow(enabled);
    vk_dialog_enable_window(page_, enabled ? 1 : 0);
  }
  void addItem(int comboId, const std::string& text) override {
    TemplateDialog::addItem(comboId, text);
    // The page is given the combo's selection as the base holds it after adding, so both sides
    // mark the same item.
    vk_dialog_add_item(page_, comboId, text.c_str(), selectedItem(comboId));
  }
  void selectItem(int comboId, int index) override {
    TemplateDialog::selectItem(comboId, index);
    vk_dialog_select(page_, comboId, selectedItem(comboId));
  }
  void checkRadio(int id) override {
    TemplateDialog::checkRadio(id);
    // Checking one radio button can uncheck others, so the state of every radio button is sent
    // again.
    for (const DialogControl& c : template_.controls) {
      if (c.type == ControlType::RadioButton) vk_dialog_set_checked(page_, c.id, radioChecked(c.id));
    }
  }

  // Assigning by id replaces a running timer with the same id; its first tick comes one period
  // from now.
  void setTimer(int id, unsigned ms) override { timers_[id] = {ms, nowMs() + ms}; }
  void killTimer(int id) override { timers_.erase(id); }

  bool nextEvent(DialogEvent& event, bool wait) override {
    // With wait the loop sleeps one frame per round until some event arrives; without it, after
    // one empty check and a 1 ms sleep it checks once more and returns either way.
    for (;;) {
      if (takePageEvent(event) || takeTimer(event) || takePadChange(event)) return true;
      // Either way the browser gets its turn: input arrives only while the program sleeps.
      emscripten_sleep(wait ? kWaitPollMs : 1);
      if (!wait) return takePageEvent(event) || takeTimer(event) || takePadChange(event);
    }
  }

  BoxAnswer messageBox(const MessageBoxRequest& request) override {
    return current().system().showMessageBox(request);
  }

 private:
  struct Timer {
    unsigned periodMs;
    double due;
  };

  static double nowMs() { return emscripten_get_now(); }

  bool takePageEvent(DialogEvent& event) {
    // A negative value means nothing is queued; otherwise the type is in the high 16 bits and the
    // id in the low 16, sign-extended, so 0x00030005 gives type 3 and id 5.
    const int packed = vk_dialog_next_event(page_);
    if (packed < 0) return false;
    const auto type = static_cast<DialogEventType>(packed >> 16);
    const int id = static_cast<std::int16_t>(packed & 0xFFFF);
    // Input is dropped while the window or the control is disabled, except that id 2 passes
    // whatever its control's state.
    if (!windowEnabled() || (id != 2 && !controlEnabled(id))) return false;
    if (type == DialogEventType::SelectionChanged) {
      // The base's selectItem is called directly, not the override, because the page already shows
      // this selection.
      TemplateDialog::selectItem(id, vk_dialog_selected(page_, id));
    } else {
      for (const DialogControl& c : template_.controls) {
        // A clicked radio button goes through the override so that the rest of its group is
        // updated on the page as well.
        if (c.id == id && c.type == ControlType::RadioButton) checkRadio(id);
      }
    }
    event = {type, id};
    return true;
  }

  bool takeTimer(DialogEvent& event) {
    const double now = nowMs();
    // At most one timer fires per call, the lowest due id. The next due time counts from now, so a
    // timer 250 ms late with a 100 ms period fires once, not three times.
    for (auto& [id, t] : timers_) {
      if (now < t.due) continue;
      t.due = now + t.periodMs;
      event = {DialogEventType::Timer, id};
      return true;
    }
    return false;
  }

  // The browser shows a pad to the page once one of its buttons is pressed: a pad pressed while a
  // dialog is open is announced as a device change.
  static int connectedPads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return 0;
    int count = 0;
    for (int i = 0; i < emscripten_get_num_gamepads(); ++i) {
      EmscriptenGamepadEvent pad;
      if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) {
        ++count;
      }
    }
    return count;
  }

  bool takePadChange(DialogEvent& event) {
    const int pads = connectedPads();
    // Only a rise in the count is reported; a drop just lowers the stored count, so the next new
    // pad is measured against it.
    const bool more = pads > pads_;
    pads_ = pads;
    if (!more) return false;
    event = {DialogEventType::DevicesChanged, 0};
    return true;
  }

  WebDialogs& port_;
  int page_ = 0;
  // Counted when the dialog is built, so pads already present then raise no event.
  int pads_ = connectedPads();
  std::map<int, Timer> timers_;
};

std::unique_ptr<Dialog> WebDialogs::open(const DialogTemplate& dialog) {
  return std::make_unique<WebDialog>(*this, dialog);
}

}  // namespace vk::platform
