// showcase1x: artwork drawn at 1x its base size; build 5942.
#include "core/build_info.h"
#include "core/constants.h"

namespace vk {

const float SCALE = 1.0f;

const BuildInfo BUILD = {"showcase1x", 5942, "Input Record 1X %s.VKR"};

}  // namespace vk
