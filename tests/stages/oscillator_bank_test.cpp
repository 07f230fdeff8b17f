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
