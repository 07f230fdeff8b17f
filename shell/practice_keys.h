// The practice keys as the main window's key events report them. A key that goes down and up
// again between two ticks still counts on the next tick, once; a key pressed several times
// between two ticks counts on that many ticks in a row. Reading the keyboard's state on each tick
// instead would miss a tap that falls between two reads, which at a quarter of the speed or while
// paused is a long time.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace vk {

// What one tick sees of the keys (set-1 scan codes).
struct PracticeKeys {
  std::bitset<256> pressed;  // went down since the tick before (one press per tick)
  std::bitset<256> held;     // down now, or pressed since the tick before and let go already

  bool wasPressed(int code) const { return code >= 0 && code < 256 && pressed.test(code); }
  bool isHeld(int code) const { return code >= 0 && code < 256 && held.test(code); }
};

class PracticeKeyQueue {
 public:
  // Presses of one key kept for later ticks beyond the one taken next.
  static constexpr int MAX_WAITING_PRESSES = 4;

  void keyDown(int code);
  void keyUp(int code);
  // The window lost the keyboard: its keys' releases will not be reported.
  void releaseAll();
  // The keys for the tick about to run; the presses it takes are used up.
  PracticeKeys take();

 private:
  std::array<std::uint8_t, 256> presses_{};  // presses not taken yet
  std::bitset<256> down_;
};

}  // namespace vk
