/*
 * Drives the mixer by hand: openDevice can be told to fail, and each pull mixes the requested
 * frames, or silence when closed or paused, and may record them.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>

namespace vk::platform {

bool HeadlessAudio::openDevice(int) {
  if (failOpen) return false;
  ++openCount;
  return true;
}

bool HeadlessAudio::pullInto(std::int16_t* out, int frames) {
  if (frames <= 0) return false;
  if (!isOpen() || paused()) {
    std::fill_n(out, static_cast<std::size_t>(frames) * 2, std::int16_t{0});
    return false;
  }
  mix(out, frames);
  return true;
}

std::vector<std::int16_t> HeadlessAudio::pull(int frames) {
  // A negative frame count gives an empty vector, and pullInto returns at once without writing.
  std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)) * 2);
  pullInto(out.data(), frames);
  if (keepMixed) mixed.insert(mixed.end(), out.begin(), out.end());
  return out;
}

}  // namespace vk::platform
