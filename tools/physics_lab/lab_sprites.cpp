// Stand-in character archives, or the built ones.
#include "lab_sprites.h"

#include "assets/graphics_archive.h"
#include "characters/rokko.h"
#include "characters/vesko.h"
#include "render/draw_system.h"

namespace vk::lab {

LabSpriteSet::LabSpriteSet(std::int32_t identifier, std::vector<std::vector<std::int16_t>> scripts)
    : DeviceResource(RESOURCE_GRAPHICS_ARCHIVE, identifier), scripts_(std::move(scripts)) {
  for (const auto& s : scripts_) {
    sequences_.push_back(AnimationSequence{static_cast<std::uint32_t>(s.size()),
                                           s.empty() ? nullptr : s.data()});
  }
}

const AnimationSequence* LabSpriteSet::sequence(std::uint32_t index) const {
  return index < sequences_.size() ? &sequences_[index] : nullptr;
}

std::vector<std::vector<std::int16_t>> characterScripts() {
  std::vector<std::vector<std::int16_t>> s(40);
  s[0] = {-1, 0, 1, 2, 3, 4, 5, -1};        // walking
  s[1] = {-1, 6, 7, 8, 9, -1};              // running
  s[2] = {-2, 10, 11, 12, 13, -1};          // ball
  s[3] = {-2, 14, 15, -1};                  // fast ball
  s[4] = {-1, 16, 17, 18, 19, -1};          // pushing
  // Standing: a long idle script, so that the idle rule (script position 30 and 172) is reached.
  s[5] = {3};
  for (int i = 0; i < 200; ++i) s[5].push_back(static_cast<std::int16_t>(20 + (i / 40) % 2));
  s[5].push_back(-2);
  s[5].push_back(2);
  for (int n : {6, 12, 29, 30}) s[static_cast<std::size_t>(n)] = {7, 22, 23, -1};  // balancing
  s[7] = {3, 24, 25, -2, 1};                // looking up, holds its last frame
  s[8] = {3, 26, 27, -2, 1};                // crouching
  s[9] = {1, 28, 29, -1};                   // charging
  s[10] = {3, 30, 31, -5, 0};               // getting up, then walking
  s[11] = {3, 32, 31, -5, 0};
  s[13] = {3, 33, 34, -2, 1};               // skidding
  s[31] = {3, 76, 77, -1};                  // gliding
  s[32] = {3, 87, -2, 1};                   // dropping
  s[33] = {-1, 80, 81, 82, 83, -1};         // super walking (colour sets 80.. and 88..)
  s[34] = {-1, 84, 85, -1};                 // super running
  s[35] = {-1, 86, 87, -1};                 // super pushing
  s[36] = {3, 90, 91, -1};                  // super standing; Rokko's transformation
  s[37] = {7, 92, 93, -1};                  // super balancing
  s[38] = {3, 94, 95, -2, 1};               // super crouching
  s[39] = {3, 96, 97, 98, -5, 2};           // transformation, then the ball
  return s;
}

namespace {
std::string g_archiveDir;
}  // namespace

void useCharacterArchives(const std::string& kpaDir) { g_archiveDir = kpaDir; }

void registerCharacterSpriteSets() {
  if (!g_archiveDir.empty()) {
    DrawSystem::registerResource(new GraphicsArchive(g_archiveDir + "/vkx_player_vesko_v1_6.kpa"));
    DrawSystem::registerResource(new GraphicsArchive(g_archiveDir + "/vkx_player_rokko.kpa"));
    return;
  }
  DrawSystem::registerResource(new LabSpriteSet(Vesko::ARCHIVE_ID, characterScripts()));
  DrawSystem::registerResource(new LabSpriteSet(Rokko::ARCHIVE_ID, characterScripts()));
}

void releaseCharacterSpriteSets() {
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Vesko::ARCHIVE_ID);
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Rokko::ARCHIVE_ID);
}

}  // namespace vk::lab
