/*
 * setWholePart splits off the fraction of the absolute value with modf; zero() returns one static
 * vector.
 */
#include "core/real.h"

namespace vk {

Real Real::setWholePart(Real b) {
  float whole = 0.0f;
  const float fraction = std::modf(std::fabs(v_), &whole);
  v_ = std::floor(b.v_) + fraction;
  return *this;
}

const RealVec& RealVec::zero() {
  static const RealVec z;
  return z;
}

}  // namespace vk
