#include "core/game_clock.h"

namespace vk {

GameClock GameClock::advance() {
  // Frames never exceed 59; seconds and minutes are stored unchecked, so only the value 59 carries.
  if (frames < 59) {
    ++frames;
    return *this;
  }
  frames = 0;
  if (seconds != 59) {
    ++seconds;
    return *this;
  }
  seconds = 0;
  minutes = minutes != 59 ? static_cast<std::uint8_t>(minutes + 1) : std::uint8_t{0};
  return *this;
}

GameClock::Parts GameClock::parts() const { return {minutes, seconds, frames * 100 / 60}; }

}  // namespace vk
