// Input for the physics lab: one button mask per tick, from a recording or an input script.
//
// Recordings are the engine's change lists: 8-byte little-endian records (frame number, held
// mask), frames strictly increasing, the mask 0 before the first record.
// Input scripts hold one command per line ('#' starts a comment): "N BUTTONS" holds BUTTONS for N
// ticks, BUTTONS being names joined by '+' (A B C START X Y Z MODE UP DOWN LEFT RIGHT) or '-'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/controller.h"

namespace vk::lab {

// Masks for ticks 0, 1, ...; after the last entry the mask stays as it was.
struct InputTrack {
  std::vector<Buttons> masks;
  Buttons at(std::size_t tick) const;
};

// Throws std::runtime_error on malformed input (a partial record, frames out of order).
InputTrack parseRecording(const std::vector<std::uint8_t>& bytes);
InputTrack loadRecording(const std::string& path);
InputTrack parseInputScript(const std::string& text);
// The recording of a track: one record per tick on which the mask changes.
std::vector<std::uint8_t> encodeRecording(const InputTrack& track);
InputTrack loadInputScript(const std::string& path);

}  // namespace vk::lab
