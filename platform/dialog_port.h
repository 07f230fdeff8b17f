// Modal dialogs built from templates: the engine describes a dialog as controls placed in dialog
// units and drives it with a loop of events, much as a dialog procedure does. The platform draws
// it in a window of its own (one window for the whole stack of open dialogs, showing the top one),
// which exists only while a dialog is open and may come before the main window.
//
// Dialog units: a horizontal unit is a quarter of the average character width of the dialog font,
// a vertical unit an eighth of its height. Control ids 1 (OK) and 2 (Cancel) are the usual ones:
// closing the window or pressing Escape gives Command 2, pressing Enter the default button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system.h"

namespace vk::platform {

enum class ControlType {
  Label,          // static text, left aligned, wrapped to its width
  CenteredLabel,  // static text, centred
  GroupBox,       // a frame with a title
  ComboBox,       // drop-down list; its height is the height of the open list
  Button,
  DefaultButton,  // the button Enter presses
  RadioButton,    // consecutive radio buttons form one group
};

struct DialogControl {
  ControlType type = ControlType::Label;
  int id = -1;  // -1: never addressed
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
};

struct DialogTemplate {
  std::string caption;
  int width = 0, height = 0;  // dialog units
  std::vector<DialogControl> controls;
};

enum class DialogEventType {
  None,
  Command,           // id: a button was pressed, or a radio button chosen
  SelectionChanged,  // id: a combo box whose selection the user changed
  Timer,             // id: a timer set with setTimer elapsed
  DevicesChanged,    // an input device was attached while the dialog was open
};

struct DialogEvent {
  DialogEventType type = DialogEventType::None;
  int id = 0;
};

// One open dialog. While it is open, dialogs below it in the stack are neither drawn nor answer.
class Dialog {
 public:
  virtual ~Dialog() = default;
  virtual void setText(int id, const std::string& text) = 0;
  virtual std::string text(int id) const = 0;
  virtual void enableControl(int id, bool enabled) = 0;
  virtual bool controlEnabled(int id) const = 0;
  // Disables or enables the whole dialog (no control answers while disabled).
  virtual void enableWindow(bool enabled) = 0;
  virtual void addItem(int comboId, const std::string& text) = 0;
  virtual void selectItem(int comboId, int index) = 0;  // -1: no selection
  virtual int selectedItem(int comboId) const = 0;
  // Checks one radio button and clears the others of its group.
  virtual void checkRadio(int id) = 0;
  virtual bool radioChecked(int id) const = 0;
  // Starts (or restarts) a timer that posts Timer events every ms milliseconds until killed.
  virtual void setTimer(int id, unsigned ms) = 0;
  virtual void killTimer(int id) = 0;
  // Next event of this dialog. With wait, blocks (drawing the dialog) until one arrives; without,
  // handles what is pending and returns false when nothing is. The window's close button gives
  // Command 2.
  virtual bool nextEvent(DialogEvent& event, bool wait) = 0;
  // A message box owned by this dialog (the dialog stays open under it).
  virtual BoxAnswer messageBox(const MessageBoxRequest& request) = 0;
};

class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // Opens a modal dialog on top of the stack; nullptr when it cannot be shown. The dialog closes
  // when the returned object is destroyed.
  virtual std::unique_ptr<Dialog> open(const DialogTemplate& dialog) = 0;
};

}  // namespace vk::platform
