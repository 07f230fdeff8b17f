// showcase4x: artwork drawn at 4x its base size; build 5945.
#include "core/build_info.h"
#include "core/constants.h"

namespace vk {

const float SCALE = 4.0f;

const BuildInfo BUILD = {"showcase4x", 5945, "Input Record 4X %s.VKR"};

}  // namespace vk
