// Color: four floats (red, green, blue, alpha), nominally 0..1, with the packed form 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace vk {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

  // Each byte times 1/255 in single precision.
  static Color fromArgb(std::uint32_t packed);
  // Each channel: 255 at or above 1.0, 0 at or below 0.0 (and for NaN), otherwise
  // channel * 255 + 0.5 truncated.
  std::uint32_t toArgb() const;
  // Pairwise product of the four channels.
  static Color modulate(const Color& x, const Color& y);

  friend constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

}  // namespace vk
