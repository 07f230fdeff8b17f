/*
 * Checks Color packing to and from 32-bit ARGB (alpha in the top byte, channels clamped to 0..1,
 * scaled by 255 and rounded, NaN giving 0), component-wise modulation, Vec2 rotation with y
 * pointing down, and GameClock, a minutes:seconds:frames clock at 60 frames a second that carries,
 * wraps, orders and reports hundredths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/color.h"
#include "core/game_clock.h"
#include "core/vec2.h"

namespace vk {
namespace {

// Worked case: alpha 0.999 * 255 = 254.7 rounds to FF, red 1.2 clamps to FF, green 0.5 * 255 =
// 127.5 rounds to 0x80 and blue -3 clamps to 0, giving 0xFFFF8000.
TEST(Color, ToArgbClampsAndRounds) {
  struct Case {
    Color color;
    std::uint32_t expected;
  } cases[] = {
      {{1.2f, 0.5f, -3.0f, 0.999f}, 0xFFFF8000u},
      {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
      {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},
      {{0.002f, 0.001f, 0.5f, 1.0f}, 0xFF010080u},  // 1.01 -> 1, 0.755 -> 0, 128.0 -> 128
      {{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f}, 0xFF000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.expected);
    EXPECT_EQ(c.color.toArgb(), c.expected);
  }
}

TEST(Color, FromArgbRoundTripsEveryByte) {
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    // Every channel takes a different byte on each pass, so all 256 values are round-tripped in
    // each position.
    const std::uint32_t packed = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
    ASSERT_EQ(Color::fromArgb(packed).toArgb(), packed) << byte;
  }
  // fromArgb multiplies by the constant 0.003921569 rather than dividing by 255, so the exact
  // float product is what gets compared.
  EXPECT_EQ(Color::fromArgb(0xFF000000u).a, 255.0f * 0.003921569f);
}

TEST(Color, ModulateAndEquality) {
  // Modulation is a plain component-wise product with no clamp: (0.5*0.5, 1*0.5, 0.25*4, 1*0) =
  // (0.25, 0.5, 1, 0).
  const Color m = Color::modulate({0.5f, 1.0f, 0.25f, 1.0f}, {0.5f, 0.5f, 4.0f, 0.0f});
  EXPECT_EQ(m, Color(0.25f, 0.5f, 1.0f, 0.0f));
  EXPECT_NE(m, Color(0.25f, 0.5f, 1.0f, 0.001f));
}

TEST(Vec2, RotateAboutTurnsClockwiseOnScreen) {
  // Rotating (2,1) a quarter turn about (1,1) lands on (1,2); with y growing downward, a positive
  // angle turns clockwise on the screen.
  const Vec2 p = Vec2(2.0f, 1.0f).rotateAbout({1.0f, 1.0f}, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(p.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 2.0f, 1e-6f);  // right of the pivot turns to below it
  Vec2 v(1.0f, 2.0f);
  // Multiplying by a Vec2 scales each component on its own: (1*3, 2*0.5).
  v *= Vec2(3.0f, 0.5f);
  EXPECT_EQ(v, Vec2(3.0f, 1.0f));
  EXPECT_TRUE(Vec2(1.0f, 2.0f) != Vec2(1.0f, 3.0f));
}

TEST(GameClock, ConstructionClampsFramesOnly) {
  // Frames above 59 are clamped to 59, while minutes and seconds are stored as given, even 70 and
  // 80.
  const GameClock c(1, 2, 200);
  EXPECT_EQ(c, GameClock(1, 2, 59));
  const GameClock unchecked(70, 80, 10);
  EXPECT_EQ(unchecked.minutes, 70);
  EXPECT_EQ(unchecked.seconds, 80);
}

TEST(GameClock, AdvanceCarriesAndWraps) {
  struct Case {
    GameClock from, to;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 0, 59}, {0, 1, 0}},
      {{0, 59, 59}, {1, 0, 0}},
      {{59, 59, 59}, {0, 0, 0}},
      {{12, 34, 58}, {12, 34, 59}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.from.minutes) << ":" << int(c.from.seconds) << ":"
                                    << int(c.from.frames));
    GameClock clock = c.from;
    // advance changes the clock in place and returns the new value; frames carry at 60 into
    // seconds, seconds at 60 into minutes, and 59:59:59 wraps to 0:0:0.
    EXPECT_EQ(clock.advance(), c.to);
    EXPECT_EQ(clock, c.to);
  }
}

TEST(GameClock, OrderAndHundredths) {
  // Ordering compares minutes, then seconds, then frames.
  EXPECT_LT(GameClock(0, 59, 59), GameClock(1, 0, 0));
  EXPECT_LT(GameClock(1, 0, 0), GameClock(1, 0, 1));
  EXPECT_GE(GameClock(1, 0, 1), GameClock(1, 0, 1));
  EXPECT_FALSE(GameClock(2, 0, 0) < GameClock(1, 59, 59));
  // Every pair fits frames * 100 / 60 truncated: 2 gives 3.33, which becomes 3, and 59 gives 98.3,
  // which becomes 98.
  for (auto [frames, hundredths] : {std::pair{1, 1}, {2, 3}, {59, 98}, {0, 0}, {30, 50}}) {
    EXPECT_EQ(GameClock(3, 4, static_cast<std::uint8_t>(frames)).parts().hundredths, hundredths);
  }
  EXPECT_EQ(GameClock(3, 4, 5).parts().minutes, 3);
  EXPECT_EQ(GameClock(3, 4, 5).parts().seconds, 4);
}

}  // namespace
}  // namespace vk
