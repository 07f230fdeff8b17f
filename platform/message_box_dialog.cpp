/*
 * Lays out a message box as a dialog template, runs it through the dialog port and turns the
 * pressed command into an answer. messageBoxTemplate sizes the box from its longest line and
 * places one or two buttons; runMessageBoxDialog opens that template and passes the first
 * command's id to messageBoxAnswer.
 */
#include "platform/message_box_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vk::platform {

namespace {

// Dialog units: a character is about 4 across and a line 8 down.
constexpr int kMargin = 10;
constexpr int kCharWidth = 4;
constexpr int kLineHeight = 9;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 10;
// Room for two buttons and their gap inside the margins: 130 units.
constexpr int kMinWidth = 2 * kButtonWidth + kButtonGap + 2 * kMargin;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    // Dropping CR makes CR LF and LF split alike; an empty text still yields one empty line.
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

DialogTemplate messageBoxTemplate(const MessageBoxRequest& request) {
  const std::vector<std::string> lines = linesOf(request.text);
  std::size_t longest = request.caption.size();
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  DialogTemplate box;
  box.caption = request.caption;
  // Trace: caption "Error" with lines "Disk full" and "Retry?" gives 9*4+20 = 56, below the
  // minimum, so the width is 130 and the height 10+18+10+14+10 = 62.
  box.width = std::max(kMinWidth, static_cast<int>(longest) * kCharWidth + 2 * kMargin);
  const int textHeight = static_cast<int>(lines.size()) * kLineHeight;
  box.height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  box.controls.push_back(
      {ControlType::Label, -1, text, kMargin, kMargin, box.width - 2 * kMargin, textHeight});
  const int buttonsY = box.height - kMargin - kButtonHeight;
  const auto button = [&](int id, const char* label, BoxAnswer answer, int x) {
    const ControlType type =
        answer == request.defaultAnswer ? ControlType::DefaultButton : ControlType::Button;
    box.controls.push_back({type, id, label, x, buttonsY, kButtonWidth, kButtonHeight});
  };
  if (request.buttons == BoxButtons::YesNo) {
    const int centre = box.width / 2;
    // At width 130, Yes starts at 10 and No at 70, leaving a gap of 10 around the centre at 65.
    button(BOX_YES, "Yes", BoxAnswer::Yes, centre - kButtonGap / 2 - kButtonWidth);
    button(BOX_NO, "No", BoxAnswer::No, centre + kButtonGap / 2);
  } else {
    button(BOX_OK, "OK", BoxAnswer::Ok, (box.width - kButtonWidth) / 2);
  }
  return box;
}

BoxAnswer messageBoxAnswer(const MessageBoxRequest& request, int command) {
  switch (command) {
    case BOX_OK: return BoxAnswer::Ok;
    case BOX_YES: return BoxAnswer::Yes;
    case BOX_NO: return BoxAnswer::No;
    // Any other command, Cancel included, answers No for a Yes/No box and Ok otherwise.
    default: return request.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
  }
}

BoxAnswer runMessageBoxDialog(DialogPort& dialogs, const MessageBoxRequest& request) {
  const std::unique_ptr<Dialog> dialog = dialogs.open(messageBoxTemplate(request));
  if (!dialog) return BoxAnswer::Failed;
  DialogEvent event;
  while (dialog->nextEvent(event, true)) {
    // Events that are not commands are ignored; a false return from nextEvent ends the wait as
    // Failed.
    if (event.type == DialogEventType::Command) return messageBoxAnswer(request, event.id);
  }
  return BoxAnswer::Failed;
}

}  // namespace vk::platform
