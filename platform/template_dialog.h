// What every dialog backend keeps over its template: each control's text, enabled flag, combo
// items and selection and radio check, and whether the whole dialog answers. Backends add the
// drawing, the events and the timers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_port.h"

namespace vk::platform {

class TemplateDialog : public Dialog {
 public:
  // Each control with an id starts with its template text.
  explicit TemplateDialog(DialogTemplate dialog);

  const DialogTemplate& layout() const { return template_; }
  bool windowEnabled() const { return windowEnabled_; }

  void setText(int id, const std::string& text) override;
  std::string text(int id) const override;
  void enableControl(int id, bool enabled) override;
  bool controlEnabled(int id) const override;
  void enableWindow(bool enabled) override { windowEnabled_ = enabled; }
  void addItem(int comboId, const std::string& text) override;
  void selectItem(int comboId, int index) override;
  int selectedItem(int comboId) const override;
  // A radio button's group is the run of consecutive radio buttons around it in the template.
  void checkRadio(int id) override;
  bool radioChecked(int id) const override;

 protected:
  struct ControlState {
    std::string text;
    bool enabled = true;
    std::vector<std::string> items;
    int selected = -1;
    bool checked = false;
  };

  DialogTemplate template_;
  std::map<int, ControlState> state_;
  bool windowEnabled_ = true;
};

}  // namespace vk::platform
