// Message boxes drawn as dialogs: the layout of the text and the buttons, and the answer each way
// out of the box gives.
#include "platform/message_box_dialog.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace vk::platform {
namespace {

MessageBoxRequest quitQuestion() {
  MessageBoxRequest box;
  box.caption = "Quit Game";
  box.text = "Do you want to quit the game?";
  box.icon = BoxIcon::Question;
  box.buttons = BoxButtons::YesNo;
  box.defaultAnswer = BoxAnswer::No;
  return box;
}

TEST(MessageBoxDialog, LaysOutTheTextAndTheButtons) {
  // 29 characters at 4 units each and 10 of margin either side: 136 x (10 + 9 + 10 + 14 + 10).
  const DialogTemplate yesNo = messageBoxTemplate(quitQuestion());
  EXPECT_EQ(yesNo.caption, "Quit Game");
  EXPECT_EQ(yesNo.width, 136);
  EXPECT_EQ(yesNo.height, 53);
  ASSERT_EQ(yesNo.controls.size(), 3u);
  EXPECT_EQ(yesNo.controls[0].text, "Do you want to quit the game?");
  EXPECT_EQ(yesNo.controls[0].width, 116);
  // Yes left of the centre (68), No right of it, 10 apart, along the bottom; No takes Enter.
  EXPECT_EQ(yesNo.controls[1].text, "Yes");
  EXPECT_EQ(yesNo.controls[1].x, 13);
  EXPECT_EQ(yesNo.controls[1].type, ControlType::Button);
  EXPECT_EQ(yesNo.controls[2].text, "No");
  EXPECT_EQ(yesNo.controls[2].x, 73);
  EXPECT_EQ(yesNo.controls[2].type, ControlType::DefaultButton);
  EXPECT_EQ(yesNo.controls[2].y, 29);

  // Two lines (CR LF), a short text: the box keeps the width two buttons need, 130.
  MessageBoxRequest warning;
  warning.caption = "Warning!";
  warning.text = "Sound\r\ndriver failed.";
  const DialogTemplate ok = messageBoxTemplate(warning);
  EXPECT_EQ(ok.width, 130);
  EXPECT_EQ(ok.height, 10 + 18 + 10 + 14 + 10);
  ASSERT_EQ(ok.controls.size(), 2u);
  EXPECT_EQ(ok.controls[0].text, "Sound\ndriver failed.");
  EXPECT_EQ(ok.controls[1].text, "OK");
  EXPECT_EQ(ok.controls[1].x, 40);
  EXPECT_EQ(ok.controls[1].type, ControlType::DefaultButton);
}

TEST(MessageBoxDialog, EachWayOutGivesItsAnswer) {
  MessageBoxRequest ok;
  ok.caption = "Render Error!";
  ok.text = "Failed to render the frame! The program will terminate.";
  struct Case {
    MessageBoxRequest box;
    int click;
    BoxAnswer answer;
  } cases[] = {
      {quitQuestion(), BOX_YES, BoxAnswer::Yes},
      {quitQuestion(), BOX_NO, BoxAnswer::No},
      {quitQuestion(), 2, BoxAnswer::No},  // Escape or the close button
      {ok, BOX_OK, BoxAnswer::Ok},
      {ok, 2, BoxAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    HeadlessPlatform os;
    if (c.click == 2) {
      os.dialogPort.startupSettingsOk = false;  // the box waits and is cancelled
    } else {
      os.dialogPort.click(c.click);
    }
    EXPECT_EQ(runMessageBoxDialog(os.dialogPort, c.box), c.answer);
    EXPECT_EQ(os.dialogPort.opened, std::vector<std::string>{c.box.caption});
  }
  HeadlessPlatform broken;
  broken.dialogPort.failOpen = true;
  EXPECT_EQ(runMessageBoxDialog(broken.dialogPort, ok), BoxAnswer::Failed);
}

}  // namespace
}  // namespace vk::platform
