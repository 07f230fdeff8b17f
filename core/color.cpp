#include "core/color.h"

namespace vk {

namespace {
constexpr float kByteToUnit = 0.003921569f;

std::uint32_t channelByte(float c) {
  if (c >= 1.0f) return 255;
  // NaN fails both tests above and below; it packs as 0 rather than converting an undefined value.
  if (!(c > 0.0f)) return 0;
  return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
}
}  // namespace

Color Color::fromArgb(std::uint32_t packed) {
  auto unit = [](std::uint32_t byte) { return static_cast<float>(byte & 0xFFu) * kByteToUnit; };
  return {unit(packed >> 16), unit(packed >> 8), unit(packed), unit(packed >> 24)};
}

std::uint32_t Color::toArgb() const {
  return channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
}

Color Color::modulate(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

}  // namespace vk
