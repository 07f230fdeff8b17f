// The practice keys from key events: what each tick takes of the presses and releases that came
// before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/practice_keys.h"

namespace vk {
namespace {

constexpr int kKey = 0x42;

// Events between ticks, written as a string per gap: 'd' key down, 'u' key up, 'f' the window
// lost the keyboard. Each tick's view of the key: "-" nothing, "p" pressed (and held), "h" held.
struct Case {
  const char* what;
  std::vector<std::string> gaps;
  std::string expected;  // one character per tick
};

TEST(PracticeKeyQueue, EachTickSeesThePressesBeforeIt) {
  const Case cases[] = {
      {"a tap between two ticks counts on the next", {"du", "", ""}, "p--"},
      {"a key held over ticks is pressed once", {"d", "", "", "u", ""}, "phh--"},
      {"two taps between two ticks count on two ticks", {"dudu", "", ""}, "pp-"},
      {"a press held into the next gap is the same press", {"d", "d", "u"}, "ph-"},
      {"a repeat without a release is no new press", {"dd", "", "u"}, "ph-"},
      {"a release alone is nothing", {"u", ""}, "--"},
      {"the window losing the keyboard lets go", {"d", "f", ""}, "p--"},
      {"a tap before the window lost the keyboard still counts", {"duf", ""}, "p-"},
      {"presses beyond the waiting limit are dropped", {"dudududududududu", "", "", "", "", "", ""},
       "ppppp--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PracticeKeyQueue queue;
    std::string seen;
    for (const std::string& gap : c.gaps) {
      for (char e : gap) {
        if (e == 'd') queue.keyDown(kKey);
        if (e == 'u') queue.keyUp(kKey);
        if (e == 'f') queue.releaseAll();
      }
      const PracticeKeys keys = queue.take();
      EXPECT_FALSE(keys.wasPressed(kKey) && !keys.isHeld(kKey));
      seen += keys.wasPressed(kKey) ? 'p' : (keys.isHeld(kKey) ? 'h' : '-');
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(PracticeKeyQueue, KeysAreApartAndCodesOutOfRangeAreIgnored) {
  PracticeKeyQueue queue;
  queue.keyDown(0x3B);
  queue.keyDown(0x41);
  queue.keyUp(0x41);
  queue.keyDown(0);
  queue.keyDown(256);
  queue.keyDown(-1);
  const PracticeKeys first = queue.take();
  EXPECT_EQ(first.pressed.count(), 2u);
  EXPECT_TRUE(first.wasPressed(0x3B));
  EXPECT_TRUE(first.wasPressed(0x41));
  EXPECT_FALSE(first.isHeld(256));
  const PracticeKeys second = queue.take();
  EXPECT_TRUE(second.isHeld(0x3B));
  EXPECT_FALSE(second.isHeld(0x41));
  EXPECT_EQ(second.pressed.count(), 0u);
}

}  // namespace
}  // namespace vk
