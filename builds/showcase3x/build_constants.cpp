// showcase3x: artwork drawn at 3x its base size; build 5944.
#include "core/build_info.h"
#include "core/constants.h"

namespace vk {

const float SCALE = 3.0f;

const BuildInfo BUILD = {"showcase3x", 5944, "Input Record 3X %s.VKR"};

}  // namespace vk
