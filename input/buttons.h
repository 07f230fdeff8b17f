// The fourteen console-style buttons every controller reduces its device to, and the Binding
// words that map a device input (a key, an axis direction, a button, a hat direction) to them.
#pragma once

#include <cstdint>

namespace vk {

// Only bits 0..13 are ever set.
using Buttons = std::uint32_t;

namespace button {
inline constexpr Buttons A = 0x0001;
inline constexpr Buttons B = 0x0002;
inline constexpr Buttons C = 0x0004;
inline constexpr Buttons START = 0x0008;
inline constexpr Buttons X = 0x0010;
inline constexpr Buttons Y = 0x0020;
inline constexpr Buttons Z = 0x0040;
inline constexpr Buttons MODE = 0x0080;
inline constexpr Buttons UP = 0x0100;
inline constexpr Buttons DOWN = 0x0200;
inline constexpr Buttons LEFT = 0x0400;
inline constexpr Buttons RIGHT = 0x0800;
inline constexpr Buttons EXTRA1 = 0x1000;
inline constexpr Buttons EXTRA2 = 0x2000;
}  // namespace button

// Bits 0..7: the input object index (keyboard: scan code; joystick: object-table index; 0 is
// "no input"). Bits 26..31: at most one qualifier. Bits 8..25 are always 0.
using Binding = std::uint32_t;

namespace qualifier {
inline constexpr Binding AXIS_POSITIVE = 0x04000000;
inline constexpr Binding AXIS_NEGATIVE = 0x08000000;
inline constexpr Binding HAT_UP = 0x10000000;
inline constexpr Binding HAT_DOWN = 0x20000000;
inline constexpr Binding HAT_LEFT = 0x40000000;
inline constexpr Binding HAT_RIGHT = 0x80000000;
}  // namespace qualifier

// Slots 0..7 feed A..MODE, 8..11 and again 12..15 the four directions, 16 and 17 the extras.
inline constexpr int BINDING_SLOTS = 18;

constexpr Buttons slotBit(int slot) {
  if (slot < 0 || slot >= BINDING_SLOTS) return 0;
  return slot < 12 ? Buttons{1} << slot : Buttons{1} << (slot - 4);
}
static_assert(slotBit(8) == button::UP && slotBit(12) == button::UP);
static_assert(slotBit(15) == button::RIGHT && slotBit(16) == button::EXTRA1);
static_assert(slotBit(17) == button::EXTRA2);

constexpr int bindingIndex(Binding b) { return static_cast<int>(b & 0xFF); }

}  // namespace vk
