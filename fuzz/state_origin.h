// The program, build and stage the state fuzzer's reader expects, shared with its seed writer.
#pragma once

#include "scenes/save_state_file.h"

namespace vk::fuzzing {

inline constexpr StateOrigin STATE_ORIGIN{"showcase2x", 5943, 1};

}  // namespace vk::fuzzing
