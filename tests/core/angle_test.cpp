/*
 * Checks that Angle behaves as a 32-bit turn stored in an integer: addition and subtraction wrap
 * modulo 2^32, comparisons treat the bits as signed, and conversions come from a byte, from
 * radians and from a vector, with sin and cos rounded once. Every check goes through bits() so
 * that the expected values can be written as unsigned hex whatever signed type raw() returns.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/angle.h"
#include "core/constants.h"

namespace vk {
namespace {

// Casting raw() to uint32 lets a half turn be written as 0x80000000u rather than as a negative
// number.
std::uint32_t bits(Angle a) { return static_cast<std::uint32_t>(a.raw()); }

TEST(Angle, ArithmeticWrapsModulo2To32) {
  const Angle max(0x7FFFFFFF);
  // 0x7FFFFFFF + 1 wraps to 0x80000000, the most negative value when read as signed.
  const Angle wrapped = max + Angle(1);
  EXPECT_EQ(bits(wrapped), 0x80000000u);
  // The half turn compares less than every other angle.
  for (std::uint32_t other : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000001u}) {
    // Signed comparison makes 0x80000000 the minimum, so even 0xFFFFFFFF (read as -1) is greater.
    EXPECT_LT(wrapped, Angle(other)) << std::hex << other;
  }
  Angle a(0xC0000000u);
  // 0xC0000000 + 0x80000000 = 0x140000000, and dropping bit 32 leaves 0x40000000.
  a += Angle(0x80000000u);
  EXPECT_EQ(bits(a), 0x40000000u);
  a -= Angle(0x80000000u);
  EXPECT_EQ(bits(a), 0xC0000000u);
  EXPECT_EQ(bits(Angle(0) - Angle(1)), 0xFFFFFFFFu);
  // Negating the half turn wraps back to itself, because +0x80000000 cannot be held as a positive
  // signed value.
  EXPECT_EQ(bits(-Angle(0x80000000u)), 0x80000000u);
  EXPECT_EQ(bits(Angle(5) + 7), 12u);
}

TEST(Angle, AbsKeepsTheHalfTurn) {
  // The half turn has no positive counterpart, so abs returns it unchanged; 0xC0000000 (signed
  // -0x40000000) becomes 0x40000000.
  EXPECT_EQ(bits(Angle(0x80000000u).abs()), 0x80000000u);
  EXPECT_EQ(bits(Angle(0xC0000000u).abs()), 0x40000000u);
  EXPECT_EQ(bits(Angle(0x40000000u).abs()), 0x40000000u);
}

TEST(Angle, FromByteIsSignedTopByte) {
  // The byte becomes the top 8 bits of the angle, so 0xC0 comes out negative and sorts below zero.
  EXPECT_EQ(bits(Angle::fromByte(0x80)), 0x80000000u);
  EXPECT_EQ(bits(Angle::fromByte(0x40)), 0x40000000u);
  EXPECT_EQ(bits(Angle::fromByte(0xC0)), 0xC0000000u);
  EXPECT_LT(Angle::fromByte(0xC0), Angle::zero());
}

TEST(Angle, FromRadiansTruncatesAndWraps) {
  struct Case {
    float radians;
    std::uint32_t expected;
  } cases[] = {
      {PI(), 0x80000000u},            // product exactly 32768: wraps to the half turn
      {PI() / 2.0f, 0x40000000u},
      {-0.0001f, 0xFFFF0000u},        // -1.043 truncates to -1
      {-0.00005f, 0u},                // -0.52 truncates to 0
      {0.0f, 0u},
      {-PI(), 0x80000000u},
      {2.0f * PI(), 0u},              // a whole turn
      {3.0f * PI() / 2.0f, 0xC0000000u},
      {1e30f, 0u},                    // outside the integer range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radians " << c.radians);
    // Radians are scaled so that pi maps to 32768, truncated toward zero and placed in the upper
    // 16 bits: -0.0001 gives -1, which is 0xFFFF0000.
    EXPECT_EQ(bits(Angle::fromRadians(c.radians)), c.expected);
  }
}

TEST(Angle, ToRadiansCoversMinusPiToPi) {
  // The range runs from -pi at 0x80000000 to pi at 0x7FFFFFFF, where the float result rounds to pi
  // exactly.
  EXPECT_EQ(Angle(0x7FFFFFFF).toRadians(), PI());
  EXPECT_EQ(Angle(0x80000000u).toRadians(), -PI());
  EXPECT_EQ(Angle(0x40000000u).toRadians(), HALF_PI());
  EXPECT_EQ(Angle(0).toRadians(), 0.0f);
}

TEST(Angle, AngleOfPointsDownAsZero) {
  struct Case {
    float x, y;
    std::uint32_t expected;
  } cases[] = {
      {0.0f, 1.0f, 0u},
      {1.0f, 0.0f, 0x40000000u},
      {-1.0f, 0.0f, 0xC0000000u},
      {0.0f, -1.0f, 0x80000000u},
      {1.0f, 1.0f, 0x20000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    // Straight down (+y) is zero and the angle grows toward +x: (1,0) is a quarter turn, (-1,0)
    // minus a quarter, (1,1) an eighth.
    EXPECT_EQ(bits(angleOf(RealVec(Real(c.x), Real(c.y)))), c.expected);
  }
}

TEST(Angle, SinAndCosAreCorrectlyRounded) {
  EXPECT_EQ(sinOf(Angle(0x40000000u)).value(), 1.0f);
  EXPECT_EQ(cosOf(Angle(0)).value(), 1.0f);
  EXPECT_EQ(sinOf(Angle(0)).value(), 0.0f);
  // sin(pi_f / 4) rounded once from double: compare with the exact double result.
  const float quarter = Angle(0x20000000u).toRadians();
  // The reference is sin evaluated in double on the float radians and rounded to float once.
  EXPECT_EQ(sinOf(Angle(0x20000000u)).value(), static_cast<float>(std::sin(double{quarter})));
}

TEST(Angle, ComparisonsAreSigned) {
  EXPECT_LT(Angle(0xC0000000u), Angle(0x40000000u));
  EXPECT_GE(Angle(1), Angle(1));
  EXPECT_TRUE(Angle(1).isOne());
  EXPECT_FALSE(Angle(2).isOne());
  EXPECT_NE(Angle(1), Angle(2));
}

}  // namespace
}  // namespace vk
