// GameClock: minutes, seconds and frames (sixtieths of a second) of a stage, three unsigned bytes.
#pragma once

#include <cstdint>

namespace vk {

struct GameClock {
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint8_t frames = 0;

  struct Parts {
    int minutes;
    int seconds;
    int hundredths;
  };

  constexpr GameClock() = default;
  // Frames above 59 are stored as 59; minutes and seconds are stored as given.
  constexpr GameClock(std::uint8_t m, std::uint8_t s, std::uint8_t f)
      : minutes(m), seconds(s), frames(f > 59 ? std::uint8_t{59} : f) {}

  static constexpr GameClock zero() { return {}; }

  // One frame later, carrying into seconds and minutes; 59:59:59 wraps to 00:00:00.
  GameClock advance();
  // Hundredths are floor(frames * 100 / 60).
  Parts parts() const;

  friend constexpr bool operator<(const GameClock& a, const GameClock& b) {
    if (a.minutes != b.minutes) return a.minutes < b.minutes;
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    return a.frames < b.frames;
  }
  friend constexpr bool operator>=(const GameClock& a, const GameClock& b) { return !(a < b); }
  friend constexpr bool operator==(const GameClock&, const GameClock&) = default;
};

}  // namespace vk
