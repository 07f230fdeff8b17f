// The head-up display: value text for capped and blanked counters, blinking labels, and the four
// texts it submits each tick.
#include <gtest/gtest.h>

#include "render/draw_command.h"
#include "scenes/hud_object.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_fixture.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

// Adds to the scene fixture a way to read the HUD's value text for whatever counters scratch()
// holds.
class HudTest : public SceneFixture {
 protected:
  // Formats scratch() into a buffer of the HUD's own text capacity and returns it up to the first
  // null.
  std::u16string valueText() {
    char16_t out[HudObject::TEXT_CAPACITY];
    formatHudValues(scratch(), out);
    return out;
  }
};

// Each line is a tab, then the value right-aligned with leading zeros blanked: six places for the
// score and four for rings. Over-range values are capped, so 1234567 shows as 999999, 1000 rings
// as 999 and 10 minutes as 9'59"98. The clock's third field shows scaled by 100/60 and cut, so 30
// shows as 50 and 59 as 98.
TEST_F(HudTest, ValueTextCapsAndBlanksLeadingZeros) {
  struct Case {
    std::uint32_t score;
    GameClock clock;
    std::uint32_t rings;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 0, u"\t     0\n\t0'00\"00\n\t   0\n"},
      {1234567, {1, 2, 30}, 5, u"\t999999\n\t1'02\"50\n\t   5\n"},
      {999999, {10, 3, 0}, 1000, u"\t999999\n\t9'59\"98\n\t 999\n"},
      {100200, {9, 59, 59}, 10, u"\t100200\n\t9'59\"98\n\t  10\n"},
      {42, {0, 0, 1}, 120, u"\t    42\n\t0'00\"01\n\t 120\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    scratch().score = c.score;
    scratch().stageClock = c.clock;
    scratch().ringCount = c.rings;
    EXPECT_EQ(valueText(), c.text);
  }
}

// A label is red only while sceneTimer is in the second half of a 16-tick cycle (8-15, 24-31) and
// its condition holds: TIME from 9 minutes on, RINGS at zero rings.
TEST_F(HudTest, TimeAndRingsLabelsBlinkRedInEightTickHalves) {
  struct Case {
    std::int32_t frame;
    GameClock clock;
    std::uint32_t rings;
    std::uint32_t time;
    std::uint32_t ringsColor;
  };
  constexpr std::uint32_t Y = 0xFFEEEE00u, R = 0xFFEE0000u;
  const Case cases[] = {
      {0, {8, 59, 59}, 0, Y, Y},   // blink off
      {8, {8, 59, 59}, 0, Y, R},   // rings 0 blink; under 9 minutes the time does not
      {8, {9, 0, 0}, 1, R, Y},
      {15, {9, 30, 0}, 3, R, Y},
      {16, {9, 30, 0}, 0, Y, Y},
      {24, {12, 0, 0}, 0, R, R},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    scratch().sceneTimer = c.frame;
    scratch().stageClock = c.clock;
    scratch().ringCount = c.rings;
    EXPECT_EQ(hudTimeColor(scratch()), c.time);
    EXPECT_EQ(hudRingsColor(scratch()), c.ringsColor);
  }
}

// Creating the HUD throws FontMissing until the program font is registered. Once it is, one pass
// queues in layer 1 the three labels, 64 units apart down from the HUD's position, then the value
// text at that position. A sceneTimer of 8 with no rings makes RINGS red.
TEST_F(HudTest, SubmitsThreeLabelsAndTheValuesIntoLayerOne) {
  provideArchives({"vkx_font.kpa"});
  EXPECT_THROW(createObject<HudObject>(RealVec{48.0f, 36.0f}, 0), FontMissing);
  loadProgramFont();
  auto* hud = createObject<HudObject>(RealVec{48.0f, 36.0f}, 0);
  scratch().sceneTimer = 8;
  scratch().ringCount = 0;
  PlayerTable none;
  DrawSystem::clearQueue();
  updatePass(&none);
  ASSERT_EQ(DrawSystem::queuedCount(1), 4);
  struct Expect {
    const char16_t* text;
    Vec2 at;
    std::uint32_t color;
  };
  const Expect expected[] = {
      {u"SCORE", {48.0f, 36.0f}, 0xFFEEEE00u},
      {u"TIME", {48.0f, 100.0f}, 0xFFEEEE00u},
      {u"RINGS", {48.0f, 164.0f}, 0xFFEE0000u},
      {hud->valueText, {48.0f, 36.0f}, 0xFFEEEEEEu},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const DrawCommand& c = DrawSystem::queued(1, i);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(c.textPointer)),
              std::u16string(expected[i].text));
    EXPECT_EQ(c.position, expected[i].at);
    EXPECT_EQ(c.color.toArgb(), expected[i].color);
    EXPECT_EQ(c.frame, 0);
    EXPECT_EQ(c.tintMode, TINT_GLOBAL);
  }
}

}  // namespace
}  // namespace vk
