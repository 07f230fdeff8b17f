/*
 * Checks that Real is a single-precision float in which each operation rounds once (no fused
 * multiply-add), that NaN is unequal and unordered, that setWholePart keeps a value's fraction
 * while replacing its whole part, that RealVec works component-wise, and that the linked constants
 * have this build's values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/constants.h"
#include "core/real.h"

namespace vk {
namespace {

TEST(Real, ArithmeticIsSingleRoundedSinglePrecision) {
  // 0.1f + 0.2f in single precision is 0.3000000119, not the double 0.30000000000000004.
  EXPECT_EQ((Real(0.1f) + Real(0.2f)).value(), 0.1f + 0.2f);
  EXPECT_EQ((Real(1.0f) / Real(3.0f)).value(), 1.0f / 3.0f);
  // a * b + c is two roundings: with a fused multiply-add this would differ.
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24 rounds to 1 + 2^-11 (a tie, to even).
  const float a = 1.0f + 0x1p-12f, b = a, c = -(1.0f + 0x1p-11f);
  // Rounded separately, a * b becomes 1 + 2^-11 and adding c gives 0; a fused multiply-add would
  // keep the 2^-24 term.
  EXPECT_EQ((Real(a) * Real(b) + Real(c)).value(), 0.0f);
  Real r(2.0f);
  r += Real(1.0f);
  r *= Real(4.0f);
  r -= Real(2.0f);
  r /= Real(5.0f);
  // ((2 + 1) * 4 - 2) / 5 = 2.
  EXPECT_EQ(r.value(), 2.0f);
  EXPECT_EQ((-Real(3.0f)).value(), -3.0f);
  EXPECT_EQ(Real().value(), 0.0f);
}

TEST(Real, NaNComparesUnequalAndUnordered) {
  const Real nan(std::numeric_limits<float>::quiet_NaN());
  const Real one(1.0f);
  for (const auto& [a, b] : {std::pair{nan, one}, std::pair{one, nan}, std::pair{nan, nan}}) {
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a <= b);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a >= b);
  }
}

TEST(Real, SetWholePartKeepsFractionOfAbsoluteValue) {
  struct Case {
    float old, b, expected;
  } cases[] = {
      {3.25f, 10.7f, 10.25f},   {-3.25f, 10.7f, 10.25f}, {5.0f, 7.9f, 7.0f},
      {0.5f, -3.5f, -3.5f},     {-0.75f, -3.0f, -2.25f}, {3.25f, -0.1f, -0.75f},
      {123.125f, 0.0f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "old " << c.old << " b " << c.b);
    Real r(c.old);
    // Every case fits floor(b) plus the fraction of |old|: b = -0.1 floors to -1, and 3.25
    // contributes 0.25, giving -0.75. The call also returns the updated value.
    EXPECT_EQ(r.setWholePart(Real(c.b)).value(), c.expected);
    EXPECT_EQ(r.value(), c.expected);
  }
}

TEST(Real, AbsAndFloor) {
  EXPECT_EQ(Real(-2.5f).abs().value(), 2.5f);
  EXPECT_EQ(Real(-2.5f).floor().value(), -3.0f);
  EXPECT_EQ(Real(2.5f).floor().value(), 2.0f);
}

TEST(RealVec, ComponentWiseOperations) {
  RealVec a(Real(1.0f), Real(2.0f));
  const RealVec b(Real(0.5f), Real(-4.0f));
  EXPECT_EQ((a + b).x.value(), 1.5f);
  EXPECT_EQ((a - b).y.value(), 6.0f);
  EXPECT_EQ((a * Real(3.0f)).y.value(), 6.0f);
  a += b;
  EXPECT_EQ(a.x.value(), 1.5f);
  EXPECT_EQ(a.y.value(), -2.0f);
  EXPECT_EQ(RealVec::zero().x.value(), 0.0f);
  // zero() returns a reference to the same object on every call.
  EXPECT_EQ(&RealVec::zero(), &RealVec::zero());
}

TEST(Constants, ValuesForThisBuild) {
  EXPECT_EQ(PI(), 3.14159274f);
  EXPECT_EQ(HALF_PI(), 1.57079637f);
  EXPECT_EQ(DEG_TO_RAD(), PI() / 180.0f);
  EXPECT_EQ(RAD_TO_DEG(), 180.0f / PI());
  // The tests link showcase2x's constants.
  EXPECT_EQ(SCALE, 2.0f);
  EXPECT_EQ(GRAVITY().value(), 0.4375f);
  // The gravity step and the sensor range are compared exactly, so any change to either constant
  // shows here.
  EXPECT_EQ(SENSOR_RANGE().value(), 48.0f);
}

}  // namespace
}  // namespace vk
