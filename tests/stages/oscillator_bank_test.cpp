// The oscillator bank: the start table, the swing of oscillator 6 and the reset.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "objects/oscillator_bank.h"

namespace vk {
namespace {

TEST(OscillatorBank, SixReachesCentreOnStep64PeaksAndComesBack) {
  OscillatorBank bank;
  const float s = SCALE;
  EXPECT_EQ(bank.value(6).value(), 0.5f * s);
  int centreStep = 0;
  float peak = 0.0f;
  int peakStep = 0;
  int backStep = 0;
  for (int step = 1; step <= 400 && backStep == 0; ++step) {
    bank.step();
    if (centreStep == 0 && (bank.directions() & (1u << 6)) != 0) centreStep = step;
    if (bank.value(6).value() > peak) {
      peak = bank.value(6).value();
      peakStep = step;
    }
    if (centreStep != 0 && (bank.directions() & (1u << 6)) == 0) backStep = step;
  }
  EXPECT_EQ(centreStep, 64);
  EXPECT_EQ(peak, 128.5f * s);
  EXPECT_EQ(peakStep, 127);
  // Back below the centre on the way down; the low turn comes back to the start value.
  ASSERT_NE(backStep, 0);
  float low = peak;
  for (int step = backStep; step < backStep + 128; ++step) {
    bank.step();
    if (bank.value(6).value() < low) low = bank.value(6).value();
  }
  EXPECT_EQ(low, 0.5f * s);
}

TEST(OscillatorBank, OneAndSevenSwingFromTheirStartToTheirOvershootAndBackInAFixedPeriod) {
  // From rest at 0.5 x SCALE with acceleration a, the value after n steps is 0.5 x SCALE +
  // a n (n + 1) / 2. At SCALE 2: oscillator 1 (a 1/64, centre 48) first reaches its centre at
  // n = 78 (78 x 79 / 128 = 48.140625 over the start), oscillator 7 (a 1/32, centre 128) at
  // n = 90 (90 x 91 / 64 = 127.96875 over it). The speed then falls by a per step and is 0 at
  // 2n, where the value peaks at the start plus a n^2; the way down mirrors the way up, so the
  // value is back at the start, at rest and rising again, after 4n steps.
  ASSERT_EQ(SCALE, 2.0f);
  const struct {
    int index;
    int centreStep;
    float peak;
    int period;
  } cases[] = {
      {1, 78, 1.0f + 6084.0f / 64.0f, 312},   // 96.0625: 48.03125 base pixels
      {7, 90, 1.0f + 8100.0f / 32.0f, 360},   // 254.125: 127.0625 base pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    OscillatorBank bank;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << c.index);
    int centreStep = 0;
    float peak = 0.0f;
    int peakStep = 0;
    float low = 1000.0f;
    for (int step = 1; step <= c.period; ++step) {
      bank.step();
      const float v = bank.value(c.index).value();
      if (centreStep == 0 && (bank.directions() & bit) != 0) centreStep = step;
      if (v > peak) {
        peak = v;
        peakStep = step;
      }
      low = v < low ? v : low;
    }
    EXPECT_EQ(centreStep, c.centreStep);
    EXPECT_EQ(peak, c.peak);
    EXPECT_EQ(peakStep, 2 * c.centreStep - 1);  // the last rising step; the next one adds 0
    EXPECT_EQ(low, 1.0f);
    // One period brings back the start exactly: value, speed and direction.
    EXPECT_EQ(bank.value(c.index).value(), 1.0f);
    EXPECT_EQ(bank.velocity(c.index).value(), 0.0f);
    EXPECT_EQ(bank.directions() & bit, 0);
    bank.step();
    EXPECT_GT(bank.value(c.index).value(), 1.0f);
  }
}

TEST(OscillatorBank, ResetRestoresStartValuesAndDirections) {
  OscillatorBank bank;
  EXPECT_EQ(bank.directions(), 0xBE00);
  struct Case {
    int index;
    float value;
    float velocity;
    float centre;
  };
  const float s = SCALE;
  // Oscillator 4 is the same in every build; the others scale.
  const Case cases[] = {{0, 0.5f * s, 0.0f, 16.0f * s},
                        {4, 0.0f, 0.0f, 64.0f},
                        {9, 56.28125f * s, 0.9296875f * s, 56.0f * s},
                        {15, 64.0f * s, 0.9921875f * s, 64.0f * s}};
  for (int i = 0; i < 100; ++i) bank.step();
  EXPECT_NE(bank.value(9).value(), 56.28125f * s);
  bank.reset();
  EXPECT_EQ(bank.directions(), 0xBE00);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(bank.value(c.index).value(), c.value);
    EXPECT_EQ(bank.velocity(c.index).value(), c.velocity);
    EXPECT_EQ(bank.centre(c.index).value(), c.centre);
  }
}

}  // namespace
}  // namespace vk
