#include <gtest/gtest.h>

#include <bit>

#include "shell/frame_skip.h"

namespace vk {
namespace {

TEST(FrameSkip, RowKDrawsThirtyTwoMinusKTicks) {
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(std::popcount(FRAME_SKIP_TABLE[static_cast<std::size_t>(k)]), 32 - k) << "row " << k;
  }
}

TEST(FrameSkip, RowSevenSpreadsItsGapsEvenly) {
  // Seven skipped ticks in 32, never two in a row and never more than five draws apart.
  const std::uint32_t row = FRAME_SKIP_TABLE[7];
  int lastGap = -1, widest = 0;
  for (int bit = 0; bit < 64; ++bit) {
    if ((row >> (bit % 32) & 1u) == 0) {
      if (lastGap >= 0) {
        EXPECT_GT(bit - lastGap, 1);
        widest = std::max(widest, bit - lastGap);
      }
      lastGap = bit;
    }
  }
  EXPECT_LE(widest, 5);
}

TEST(FrameSkip, LevelIsWholeLagClampedTo31) {
  struct Case {
    float lag;
    int level;
  } cases[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {1.5f, 1}, {7.9f, 7}, {31.0f, 31}, {40.0f, 31}};
  for (const Case& c : cases) EXPECT_EQ(frameSkipLevel(c.lag), c.level) << c.lag;
}

TEST(FrameSkip, RowOneSkipsOnlyMultiplesOf32) {
  EXPECT_FALSE(frameSkipDraws(1.5f, 0));
  EXPECT_FALSE(frameSkipDraws(1.5f, 64));
  for (std::uint32_t t = 1; t < 32; ++t) EXPECT_TRUE(frameSkipDraws(1.5f, t)) << t;
  // A lag of 40 uses row 31: one tick in 32 draws (bit 31).
  EXPECT_TRUE(frameSkipDraws(40.0f, 31));
  EXPECT_FALSE(frameSkipDraws(40.0f, 30));
}

}  // namespace
}  // namespace vk
