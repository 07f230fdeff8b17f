// Stand-in archives for the physics lab and the tests: animation scripts and a frame 0 origin
// only, under the identifiers the characters and the stage objects look for, so that animation
// numbers, timing, frames and object sizes run as they do with the real archives.
// The golden traces keep to the stand-in scripts (their frame numbers and the standing script's
// length are part of the traces); a run can load the built character archives instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/device_resource.h"

namespace vk::lab {

class LabSpriteSet : public DeviceResource {
 public:
  // Scripts indexed by animation number; an empty script means "no such animation".
  LabSpriteSet(std::int32_t identifier, std::vector<std::vector<std::int16_t>> scripts,
               RealVec origin = RealVec());
  const AnimationSequence* sequence(std::uint32_t index) const override;
  // Every frame has the one origin (artwork pixels).
  RealVec frameOrigin(std::int16_t key) const override;

 private:
  std::vector<std::vector<std::int16_t>> scripts_;
  RealVec origin_;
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

// Stand-in archives of the moving platform, the solid block, the bridge, the spring, the chain
// platform and the decorations (one origin for every frame, in artwork pixels, drawn at SCALE / 4:
// at SCALE 2 a platform is 128 x 32, a block 128 x 128, a log 32 x 16, a spring 64 x 32 and a
// chain platform 112 x 24 pixels). The spring's and the decorations' animation scripts are those
// of the real archives (tools/object_art).
inline constexpr float LAB_PLATFORM_ORIGIN_X = 128.0f, LAB_PLATFORM_ORIGIN_Y = 32.0f;
inline constexpr float LAB_BLOCK_ORIGIN_X = 128.0f, LAB_BLOCK_ORIGIN_Y = 128.0f;
inline constexpr float LAB_LOG_ORIGIN_X = 32.0f, LAB_LOG_ORIGIN_Y = 16.0f;
inline constexpr float LAB_SPRING_ORIGIN_X = 64.0f, LAB_SPRING_ORIGIN_Y = 32.0f;
inline constexpr float LAB_CHAIN_ORIGIN_X = 112.0f, LAB_CHAIN_ORIGIN_Y = 24.0f;
inline constexpr float LAB_DECORATION_ORIGIN_X = 48.0f, LAB_DECORATION_ORIGIN_Y = 96.0f;
void registerObjectSpriteSets();
void releaseObjectSpriteSets();

}  // namespace vk::lab
