// Prints the raw bits of the game logic's trigonometry over a spread of inputs, including inputs
// written as literals (which an optimiser could fold at compile time). Built at two optimisation
// levels; the outputs must be identical.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/angle.h"
#include "core/constants.h"
#include "core/exact_math.h"

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

int main() {
  using namespace vk;
  // Literal inputs first.
  std::printf("%08x %08x %08x %08x\n", bitsOf(exactSin(0.5f)), bitsOf(exactCos(0.5f)),
              bitsOf(exactAtan2(1.0f, 3.0f)), bitsOf(exactSqrt(2.0f)));
  std::printf("%08x %08x\n", static_cast<std::uint32_t>(Angle::fromRadians(1.0f).raw()),
              bitsOf(PI()));
  // Angles across the whole turn in uneven steps.
  std::uint32_t raw = 0x12345;
  for (int i = 0; i < 4096; ++i) {
    raw = raw * 1664525u + 1013904223u;
    const Angle a(raw);
    std::printf("%08x %08x %08x\n", raw, bitsOf(sinOf(a).value()), bitsOf(cosOf(a).value()));
  }
  // Vectors through angleOf, and plain radians through the wrappers.
  for (int i = -64; i < 64; ++i) {
    for (int j = -16; j < 16; ++j) {
      const float x = static_cast<float>(i) * 0.37f;
      const float y = static_cast<float>(j) * 1.91f;
      std::printf("%08x %08x %08x\n", static_cast<std::uint32_t>(angleOf({x, y}).raw()),
                  bitsOf(exactSin(x * y)), bitsOf(exactSqrt(x * x + y * y)));
    }
  }
  return 0;
}
