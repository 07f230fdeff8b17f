// Angle: a 32-bit binary angle. 2^32 units make a turn, 0x40000000 is a quarter turn; every
// addition, subtraction and negation wraps modulo 2^32. Comparisons are signed, so the ordered range
// runs from minus a half turn (0x80000000) to just under plus a half turn (0x7FFFFFFF).
#pragma once

#include <cstdint>

#include "core/real.h"

namespace vk {

class Angle {
 public:
  constexpr Angle() = default;
  constexpr explicit Angle(std::int32_t raw) : raw_(raw) {}
  // Hexadecimal landmarks such as 0xC0000000 read naturally as unsigned literals.
  constexpr explicit Angle(std::uint32_t raw) : raw_(static_cast<std::int32_t>(raw)) {}

  static constexpr Angle zero() { return Angle(); }
  // A signed byte shifted into the top 8 bits: 256 steps per turn.
  static constexpr Angle fromByte(std::uint8_t b) {
    return Angle(static_cast<std::uint32_t>(b) << 24);
  }
  // (32768 / PI) * x truncated toward zero, shifted left 16 bits (65536 steps per turn, wrapping).
  static Angle fromRadians(float x);
  // raw * (PI / 2^31) in single precision; -PI .. PI.
  float toRadians() const;

  constexpr std::int32_t raw() const { return raw_; }
  constexpr bool isOne() const { return raw_ == 1; }

  constexpr Angle& operator+=(Angle b) { raw_ = wrap(u() + b.u()); return *this; }
  constexpr Angle& operator-=(Angle b) { raw_ = wrap(u() - b.u()); return *this; }
  friend constexpr Angle operator+(Angle a, std::int32_t n) {
    return Angle(a.u() + static_cast<std::uint32_t>(n));
  }
  friend constexpr Angle operator+(Angle a, Angle b) { return Angle(a.u() + b.u()); }
  friend constexpr Angle operator-(Angle a, Angle b) { return Angle(a.u() - b.u()); }
  constexpr Angle operator-() const { return Angle(0u - u()); }
  // Two's-complement absolute value: the half turn stays the half turn.
  constexpr Angle abs() const { return raw_ < 0 ? -*this : *this; }

  friend constexpr bool operator<(Angle a, Angle b) { return a.raw_ < b.raw_; }
  friend constexpr bool operator<=(Angle a, Angle b) { return a.raw_ <= b.raw_; }
  friend constexpr bool operator>(Angle a, Angle b) { return a.raw_ > b.raw_; }
  friend constexpr bool operator>=(Angle a, Angle b) { return a.raw_ >= b.raw_; }
  friend constexpr bool operator!=(Angle a, Angle b) { return a.raw_ != b.raw_; }
  friend constexpr bool operator==(Angle a, Angle b) { return a.raw_ == b.raw_; }

 private:
  constexpr std::uint32_t u() const { return static_cast<std::uint32_t>(raw_); }
  static constexpr std::int32_t wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
  std::int32_t raw_ = 0;
};

// Trigonometry of the game logic; correctly rounded single precision (core/exact_math.h).
Real sinOf(Angle a);
Real cosOf(Angle a);
// fromRadians(atan2(v.x, v.y)): (0, 1) pointing down is 0, (1, 0) pointing right a quarter turn.
Angle angleOf(RealVec v);

}  // namespace vk
