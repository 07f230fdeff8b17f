// Stand-in character archives, or the built ones.
#include "lab_sprites.h"

#include <memory>

#include "assets/graphics_archive.h"
#include "characters/character_constants.h"
#include "characters/rokko.h"
#include "characters/vesko.h"
#include "render/draw_system.h"
#include "stages/bridge.h"
#include "stages/chain_platform.h"
#include "stages/decoration.h"
#include "stages/moving_platform.h"
#include "stages/solid_block.h"
#include "stages/spring.h"

namespace vk::lab {

LabSpriteSet::LabSpriteSet(std::int32_t identifier, std::vector<std::vector<std::int16_t>> scripts,
                           RealVec origin)
    : DeviceResource(RESOURCE_GRAPHICS_ARCHIVE, identifier), scripts_(std::move(scripts)),
      origin_(origin) {
  for (const auto& s : scripts_) {
    sequences_.push_back(AnimationSequence{static_cast<std::uint32_t>(s.size()),
                                           s.empty() ? nullptr : s.data()});
  }
}

const AnimationSequence* LabSpriteSet::sequence(std::uint32_t index) const {
  return index < sequences_.size() ? &sequences_[index] : nullptr;
}

RealVec LabSpriteSet::frameOrigin(std::int16_t) const { return origin_; }

std::vector<std::vector<std::int16_t>> characterScripts() {
  using namespace character;
  std::vector<std::vector<std::int16_t>> s(LAST_ANIMATION + 1);
  auto at = [&s](int animation) -> std::vector<std::int16_t>& {
    return s[static_cast<std::size_t>(animation)];
  };
  at(ANIM_WALK) = {-1, 0, 1, 2, 3, 4, 5, -1};
  at(ANIM_RUN) = {-1, 6, 7, 8, 9, -1};
  at(ANIM_BALL) = {-2, 10, 11, 12, 13, -1};
  at(ANIM_FAST_BALL) = {-2, 14, 15, -1};
  at(ANIM_PUSH) = {-1, 16, 17, 18, 19, -1};
  // Standing: a long idle script, so that the idle rule's script positions are reached.
  at(ANIM_STAND) = {3};
  for (int i = 0; i < 200; ++i) at(ANIM_STAND).push_back(static_cast<std::int16_t>(20 + (i / 40) % 2));
  at(ANIM_STAND).push_back(-2);
  at(ANIM_STAND).push_back(2);
  // Balancing: Rokko starts its script at position ROKKO_BALANCE_START, so the script reaches past
  // it (as the real ones do), with a frame of its own there.
  for (int n : {ANIM_BALANCE, ANIM_BALANCE_FAR, ANIM_BALANCE_BACK, ANIM_BALANCE_BACK_FAR}) {
    at(n) = {7, 22, 23, 22, 23, 40, 41, -1};
  }
  at(ANIM_LOOK_UP) = {3, 24, 25, -2, 1};  // holds its last frame
  at(ANIM_CROUCH) = {3, 26, 27, -2, 1};
  at(ANIM_CHARGE) = {1, 28, 29, -1};
  at(ANIM_GET_UP) = {3, 30, 31, -5, ANIM_WALK};
  at(ANIM_GET_UP_LATE) = {3, 32, 31, -5, ANIM_WALK};
  at(ANIM_SKID) = {3, 33, 34, -2, 1};
  at(ANIM_GLIDE) = {3, 76, 77, -1};
  at(ANIM_DROP) = {3, 87, -2, 1};
  at(ANIM_SUPER_WALK) = {-1, 80, 81, 82, 83, -1};  // colour sets 80.. and 88..
  at(ANIM_SUPER_RUN) = {-1, 84, 85, -1};
  at(ANIM_SUPER_PUSH) = {-1, 86, 87, -1};
  at(ANIM_SUPER_STAND) = {3, 90, 91, -1};  // also Rokko's transformation
  at(ANIM_SUPER_BALANCE) = {7, 92, 93, -1};
  at(ANIM_SUPER_CROUCH) = {3, 94, 95, -2, 1};
  at(ANIM_VESKO_TRANSFORM) = {3, 96, 97, 98, -5, ANIM_BALL};  // then the ball
  return s;
}

namespace {
std::string g_dataRoot;
}  // namespace

void useCharacterArchives(const std::string& dataRoot) { g_dataRoot = dataRoot; }

void registerCharacterSpriteSets() {
  if (!g_dataRoot.empty()) {
    // Both load before either is registered, so a failure leaves nothing half registered.
    auto vesko = std::make_unique<GraphicsArchive>(g_dataRoot + "/" + character::VESKO_ARCHIVE_FILE);
    auto rokko = std::make_unique<GraphicsArchive>(g_dataRoot + "/" + character::ROKKO_ARCHIVE_FILE);
    DrawSystem::registerResource(vesko.release());
    DrawSystem::registerResource(rokko.release());
    return;
  }
  DrawSystem::registerResource(new LabSpriteSet(Vesko::ARCHIVE_ID, characterScripts()));
  DrawSystem::registerResource(new LabSpriteSet(Rokko::ARCHIVE_ID, characterScripts()));
}

void releaseCharacterSpriteSets() {
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Vesko::ARCHIVE_ID);
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Rokko::ARCHIVE_ID);
}

namespace {

// Animation 0 of every object archive: frame 0, held.
std::vector<std::vector<std::int16_t>> objectScripts() { return {{0, 0, -2, 1}}; }

// The springs: rest and compressed (back to rest after 12 ticks), normal 0/1 and weak 2/3.
std::vector<std::vector<std::int16_t>> springScripts() {
  return {{30, 0, -1}, {5, 1, 1, -5, 0}, {30, 2, -1}, {5, 3, 3, -5, 2}};
}
// The decorations: four looping animations of different lengths and delays.
std::vector<std::vector<std::int16_t>> decorationScripts() {
  return {{7, 0, 1, 2, 1, -1}, {13, 3, 4, -1}, {11, 5, 6, -1}, {23, 7, 7, 7, 8, 7, 8, -1}};
}

constexpr std::int32_t OBJECT_ARCHIVES[] = {MovingPlatform::ARCHIVE_ID, SolidBlock::ARCHIVE_ID,
                                            Bridge::ARCHIVE_ID,         Spring::ARCHIVE_ID,
                                            ChainPlatform::ARCHIVE_ID,  Decoration::ARCHIVE_ID};

}  // namespace

void registerObjectSpriteSets() {
  DrawSystem::registerResource(new LabSpriteSet(
      MovingPlatform::ARCHIVE_ID, objectScripts(), RealVec(LAB_PLATFORM_ORIGIN_X, LAB_PLATFORM_ORIGIN_Y)));
  DrawSystem::registerResource(new LabSpriteSet(
      SolidBlock::ARCHIVE_ID, objectScripts(), RealVec(LAB_BLOCK_ORIGIN_X, LAB_BLOCK_ORIGIN_Y)));
  DrawSystem::registerResource(
      new LabSpriteSet(Bridge::ARCHIVE_ID, objectScripts(), RealVec(LAB_LOG_ORIGIN_X, LAB_LOG_ORIGIN_Y)));
  DrawSystem::registerResource(new LabSpriteSet(
      Spring::ARCHIVE_ID, springScripts(), RealVec(LAB_SPRING_ORIGIN_X, LAB_SPRING_ORIGIN_Y)));
  DrawSystem::registerResource(new LabSpriteSet(
      ChainPlatform::ARCHIVE_ID, objectScripts(), RealVec(LAB_CHAIN_ORIGIN_X, LAB_CHAIN_ORIGIN_Y)));
  DrawSystem::registerResource(new LabSpriteSet(Decoration::ARCHIVE_ID, decorationScripts(),
                                                RealVec(LAB_DECORATION_ORIGIN_X, LAB_DECORATION_ORIGIN_Y)));
}

void releaseObjectSpriteSets() {
  for (std::int32_t id : OBJECT_ARCHIVES) DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, id);
}

}  // namespace vk::lab
