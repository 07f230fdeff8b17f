/*
 * Keeps each control's state in a map keyed by control id, with an entry made on first write. So
 * setters accept any id, while getters on an unknown id return the defaults: empty text, enabled,
 * no selection and unchecked. Radio groups are taken from the order of controls in the template.
 */
#include "platform/template_dialog.h"

#include <utility>

namespace vk::platform {

TemplateDialog::TemplateDialog(DialogTemplate dialog) : template_(std::move(dialog)) {
  // Controls with a negative id get no state entry.
  for (const DialogControl& c : template_.controls)
    if (c.id >= 0) state_[c.id].text = c.text;
}

void TemplateDialog::setText(int id, const std::string& text) { state_[id].text = text; }

std::string TemplateDialog::text(int id) const {
  auto it = state_.find(id);
  return it != state_.end() ? it->second.text : std::string();
}

void TemplateDialog::enableControl(int id, bool enabled) { state_[id].enabled = enabled; }

bool TemplateDialog::controlEnabled(int id) const {
  auto it = state_.find(id);
  return it == state_.end() || it->second.enabled;
}

void TemplateDialog::addItem(int comboId, const std::string& text) {
  state_[comboId].items.push_back(text);
}

void TemplateDialog::selectItem(int comboId, int index) {
  ControlState& s = state_[comboId];
  // An index out of range, for example 3 with three items, clears the selection to -1.
  s.selected = index >= 0 && static_cast<std::size_t>(index) < s.items.size() ? index : -1;
}

int TemplateDialog::selectedItem(int comboId) const {
  auto it = state_.find(comboId);
  return it != state_.end() ? it->second.selected : -1;
}

void TemplateDialog::checkRadio(int id) {
  const auto& cs = template_.controls;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].id != id || cs[i].type != ControlType::RadioButton) continue;
    // With controls Edit, Radio 10, Radio 11, Radio 12 and Button, checkRadio(11) spans 10 to 12,
    // checks 11 and unchecks 10 and 12.
    std::size_t first = i, last = i;
    while (first > 0 && cs[first - 1].type == ControlType::RadioButton) --first;
    while (last + 1 < cs.size() && cs[last + 1].type == ControlType::RadioButton) ++last;
    for (std::size_t j = first; j <= last; ++j) state_[cs[j].id].checked = cs[j].id == id;
  }
}

bool TemplateDialog::radioChecked(int id) const {
  auto it = state_.find(id);
  return it != state_.end() && it->second.checked;
}

}  // namespace vk::platform
