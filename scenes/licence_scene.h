// LicenceScene: the first scene after start-up and the one after the staff roll. Releases what
// earlier scenes left registered, loads the program font and the licence pictures, shows the first
// picture with a fade in and out and the second for two seconds, then hands over to the title.
#pragma once

#include <cstdint>

#include "scenes/scene_manager.h"

namespace vk {

inline constexpr const char* FONT_ARCHIVE_PATH = "data/kpa/vkx_font.kpa";
inline constexpr const char* LICENCE_ARCHIVE_PATH = "data/kpa/vkx_license.kpa";
inline constexpr std::int32_t LICENCE_ARCHIVE_ID = 3427918;

// Loads the program font and registers it. Throws when the archive cannot be loaded.
void loadProgramFont();

SceneResult LicenceScene(SceneManager& manager);

}  // namespace vk
