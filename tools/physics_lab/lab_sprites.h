// A stand-in character archive for the physics lab and the tests: animation scripts only, under
// the identifiers the characters look for, so that animation numbers, timing and frames run as
// they do with the real archives. The golden traces keep to the stand-ins (their frame numbers
// and the standing script's length are part of the traces); a run can load the real archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/device_resource.h"

namespace vk::lab {

class LabSpriteSet : public DeviceResource {
 public:
  // Scripts indexed by animation number; an empty script means "no such animation".
  LabSpriteSet(std::int32_t identifier, std::vector<std::vector<std::int16_t>> scripts);
  const AnimationSequence* sequence(std::uint32_t index) const override;

 private:
  std::vector<std::vector<std::int16_t>> scripts_;
  std::vector<AnimationSequence> sequences_;
};

// The scripts of a character archive: every animation number the characters request, with
// walking (delay -1) and rolling (delay -2) timing and a long standing script.
std::vector<std::vector<std::int16_t>> characterScripts();

// Registers archives for both characters with the drawing system (which owns them): the
// stand-ins, or the built archives (data/kpa/vkx_player_*.kpa) below the folder that
// useCharacterArchives names. Throws ArchiveLoadError when those cannot be loaded.
void registerCharacterSpriteSets();
// The folder holding the built data/ (a build tree, build/<preset>); empty (the default) means
// the stand-ins.
void useCharacterArchives(const std::string& dataRoot);
void releaseCharacterSpriteSets();

}  // namespace vk::lab
