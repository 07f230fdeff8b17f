// showcase2x: artwork drawn at 2x its base size; build 5943.
#include "core/build_info.h"
#include "core/constants.h"

namespace vk {

const float SCALE = 2.0f;

const BuildInfo BUILD = {"showcase2x", 5943, "Input Record 2X %s.VKR"};

}  // namespace vk
