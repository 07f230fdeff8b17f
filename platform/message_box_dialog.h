// A message box as a dialog of its own: the text and its buttons laid out as a template, shown
// through the platform's dialog port and run until answered. The SDL backend shows its boxes so,
// in the program's own window and process: a box drawn by a helper process could outlive the
// program (it is not ended with it) and would hold the program deaf to a request to end.
#pragma once

#include "platform/dialog_port.h"

namespace vk::platform {

// Button ids of the box's template.
inline constexpr int BOX_OK = 1;
inline constexpr int BOX_YES = 6;
inline constexpr int BOX_NO = 7;

// The box laid out: the text in lines (CR LF or LF), the buttons centred along the bottom (Yes on
// the left of No), the default answer as the button Enter presses.
DialogTemplate messageBoxTemplate(const MessageBoxRequest& request);

// What a command of the box's dialog answers: its button, or for Cancel (Escape, the window's
// close button) the box's way out, Ok or No.
BoxAnswer messageBoxAnswer(const MessageBoxRequest& request, int command);

// Shows the box through the dialogs and waits for its answer; Failed when it cannot be opened.
BoxAnswer runMessageBoxDialog(DialogPort& dialogs, const MessageBoxRequest& request);

}  // namespace vk::platform
