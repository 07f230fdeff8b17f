// Real and RealVec: the single-precision scalar and vector of all game logic.
//
// Every operation is one IEEE-754 single-precision operation, round-to-nearest-even, nothing fused
// (the project builds with -ffp-contract=off). x grows to the right, y downwards.
#pragma once

#include <cmath>

namespace vk {

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(float v) : v_(v) {}  // NOLINT: implicit on purpose, Reals are written as literals

  constexpr float value() const { return v_; }

  friend constexpr Real operator+(Real a, Real b) { return Real(a.v_ + b.v_); }
  friend constexpr Real operator-(Real a, Real b) { return Real(a.v_ - b.v_); }
  friend constexpr Real operator*(Real a, Real b) { return Real(a.v_ * b.v_); }
  friend constexpr Real operator/(Real a, Real b) { return Real(a.v_ / b.v_); }
  constexpr Real& operator+=(Real b) { v_ = v_ + b.v_; return *this; }
  constexpr Real& operator-=(Real b) { v_ = v_ - b.v_; return *this; }
  constexpr Real& operator*=(Real b) { v_ = v_ * b.v_; return *this; }
  constexpr Real& operator/=(Real b) { v_ = v_ / b.v_; return *this; }
  constexpr Real operator-() const { return Real(-v_); }

  // IEEE comparisons: with a NaN operand only != is true.
  friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
  friend constexpr bool operator!=(Real a, Real b) { return a.v_ != b.v_; }
  friend constexpr bool operator<(Real a, Real b) { return a.v_ < b.v_; }
  friend constexpr bool operator<=(Real a, Real b) { return a.v_ <= b.v_; }
  friend constexpr bool operator>(Real a, Real b) { return a.v_ > b.v_; }
  friend constexpr bool operator>=(Real a, Real b) { return a.v_ >= b.v_; }

  Real abs() const { return Real(std::fabs(v_)); }
  Real floor() const { return Real(std::floor(v_)); }

  // Moves to the whole number floor(b) keeping the sub-pixel fraction of |old value|:
  // 3.25 -> setWholePart(10.7) -> 10.25, and -3.25 -> 10.25 as well.
  Real setWholePart(Real b);

 private:
  float v_ = 0.0f;
};

struct RealVec {
  Real x;
  Real y;

  constexpr RealVec() = default;
  constexpr RealVec(Real x_, Real y_) : x(x_), y(y_) {}

  friend constexpr RealVec operator+(RealVec a, RealVec b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr RealVec operator-(RealVec a, RealVec b) { return {a.x - b.x, a.y - b.y}; }
  constexpr RealVec& operator+=(RealVec b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  friend constexpr RealVec operator*(RealVec a, Real s) { return {a.x * s, a.y * s}; }

  // The one shared zero vector.
  static const RealVec& zero();
};

}  // namespace vk
