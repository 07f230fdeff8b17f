// The wrappers live out of line in their own translation unit so that the compiler sees opaque
// arguments and calls the double-precision library functions at run time in every build type.
#include "core/exact_math.h"

#include <cmath>

namespace vk {

namespace {
// Keeps the argument opaque to the optimiser so a call is never folded with a different rounding.
double opaque(double x) {
  volatile double v = x;
  return v;
}
}  // namespace

float exactSin(float radians) { return static_cast<float>(std::sin(opaque(radians))); }
float exactCos(float radians) { return static_cast<float>(std::cos(opaque(radians))); }
float exactAtan2(float y, float x) { return static_cast<float>(std::atan2(opaque(y), opaque(x))); }
float exactAtan(float x) { return static_cast<float>(std::atan(opaque(x))); }
// A double square root rounded to float is the correctly rounded float square root.
float exactSqrt(float x) { return static_cast<float>(std::sqrt(opaque(x))); }

}  // namespace vk
