// Turns a character rig into its graphics archive: one frame record per number from 0 to the
// highest frame defined (numbers without a definition hold no image), one animation sequence per
// number from 0 to the highest animation (missing numbers are empty sequences). Before drawing
// anything it checks the scripts and the numbers table, so that a broken source fails the build
// with the line that is wrong. Depends on the rig reader, the rig painter and the archive writer.
#pragma once

#include <string>
#include <vector>

#include "tools/characters/character_rig.h"
#include "tools/kpa/archive_writer.h"

namespace vk::tools {

// Every problem of the scripts and of the numbers table for this character, as "file:line:
// reason" (empty when the rig is sound). Checked per script: every frame entry names a defined
// frame; commands are -1, -2 n (landing on a frame inside the script), -3, -4 and -5 n (an
// existing animation); the last entry cannot run off the end of the script.
std::vector<std::string> checkRig(const CharacterRig& rig,
                                  const std::vector<RigRequirement>& table);

// The archive (throws RigError when checkRig finds anything, or a frame draws nothing).
WriterArchive buildCharacterArchive(const CharacterRig& rig,
                                    const std::vector<RigRequirement>& table);

}  // namespace vk::tools
