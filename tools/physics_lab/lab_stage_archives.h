// Synthetic stages for the tests, the benchmarks and the stage lab, written with the archive writer
// into the working directory's data/kpa: every stage archive of the build's table (pictures, a
// floor in collision layer 0 and a higher floor in layer 1), the backgrounds, both characters (the
// lab's animation scripts), and the object archives the stage blocks load. And stand-in objects
// for the kinds that have no class in this engine, so that a stage's set-up runs to the end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "characters/character_constants.h"
#include "collision/collision_segment.h"
#include "lab_sprites.h"
#include "objects/game_object.h"
#include "scenes/stage_setup.h"
#include "stages/bridge.h"
#include "stages/moving_platform.h"
#include "stages/solid_block.h"
#include "stages/stage_info.h"
#include "tools/kpa/archive_writer.h"

namespace vk::lab {

// Stage floors, in artwork pixels relative to the stage origin (640, 480).
inline constexpr float STAGE_FLOOR_Y = 300.0f;        // layer 0: screen y 780
inline constexpr float STAGE_UPPER_FLOOR_Y = 100.0f;  // layer 1: screen y 580

inline tools::WriterFrame solidFrame(std::uint32_t width, std::uint32_t height,
                                     std::uint32_t bgra = 0xFF808080u) {
  tools::WriterFrame f;
  f.hasImage = true;
  f.width = width;
  f.height = height;
  // Centred on the drawing point, as the stage pictures are drawn at the stage origin.
  f.originX = static_cast<float>(width / 2);
  f.originY = static_cast<float>(height / 2);
  f.imageX = -f.originX;
  f.imageY = -f.originY;
  f.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < f.pixels.size(); i += 4) {
    f.pixels[i] = static_cast<std::uint8_t>(bgra);
    f.pixels[i + 1] = static_cast<std::uint8_t>(bgra >> 8);
    f.pixels[i + 2] = static_cast<std::uint8_t>(bgra >> 16);
    f.pixels[i + 3] = static_cast<std::uint8_t>(bgra >> 24);
  }
  return f;
}

inline std::vector<tools::WriterPoint> floorLine(float y) {
  using namespace CollisionFlags;
  return {{-640.0f, y, FLOOR}, {640.0f, y, CHAIN_END}};
}

inline void writeKpa(const tools::WriterArchive& archive, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  tools::writeArchiveFile(archive, path);
}

// Picture sizes of the synthetic stages: small by default, full-screen for the drawing benchmark.
struct SyntheticSizes {
  std::uint32_t pictureWidth = 16;
  std::uint32_t pictureHeight = 16;
};

inline void writeStageArchive(const StageInfo& row, SyntheticSizes sizes = {}) {
  tools::WriterArchive a;
  a.identifier = row.archiveId;
  a.frames.push_back(solidFrame(sizes.pictureWidth, sizes.pictureHeight));
  a.frames.back().points = floorLine(STAGE_FLOOR_Y);
  a.frames.push_back(solidFrame(sizes.pictureWidth, sizes.pictureHeight));
  a.frames.back().points = floorLine(STAGE_UPPER_FLOOR_Y);
  writeKpa(a, row.archivePath);
}

inline void writeCharacterArchive(std::int32_t identifier, const char* path) {
  tools::WriterArchive a;
  a.identifier = static_cast<std::uint32_t>(identifier);
  a.sequences = lab::characterScripts();
  a.frames.push_back(solidFrame(4, 4));
  writeKpa(a, path);
}

// A stand-in object archive: one small frame under the identifier its objects look for (by file
// name), for when no built object archives are at hand.
inline void writeObjectArchive(const char* path) {
  const std::string name = std::filesystem::path(path).filename().string();
  tools::WriterArchive a;
  std::int32_t identifier = static_cast<std::int32_t>(std::hash<std::string>{}(name) & 0x7FFFFFFF);
  if (name == "vkx_platforms.kpa") identifier = MovingPlatform::ARCHIVE_ID;
  if (name == "vkx_solids.kpa") identifier = SolidBlock::ARCHIVE_ID;
  if (name == "vkx_bridges.kpa") identifier = Bridge::ARCHIVE_ID;
  a.identifier = static_cast<std::uint32_t>(identifier);
  a.frames.push_back(solidFrame(16, 16));
  writeKpa(a, path);
}

// Everything the build's stages load, except what is named in `leaveOut` (an archive path). The
// object archives are copied from `objectArchives` (a folder of built ones) when it is given.
inline void writeStageArchives(const std::string& leaveOut = "", const std::string& objectArchives = "") {
  const auto write = [&](const char* path, auto&& writer) {
    if (leaveOut != path) writer();
  };
  for (int i = 0; i < BUILD_STAGES.stageCount; ++i) {
    const StageInfo& row = BUILD_STAGES.stages[i];
    write(row.archivePath, [&] { writeStageArchive(row); });
    const StageBlock& block = BUILD_STAGES.blocks[i];
    for (int k = 0; k < block.objectArchiveCount; ++k) {
      write(block.objectArchives[k], [&] {
        const std::filesystem::path built =
            std::filesystem::path(objectArchives) / std::filesystem::path(block.objectArchives[k]).filename();
        if (!objectArchives.empty() && std::filesystem::exists(built)) {
          std::filesystem::copy_file(built, block.objectArchives[k],
                                     std::filesystem::copy_options::overwrite_existing);
        } else {
          writeObjectArchive(block.objectArchives[k]);
        }
      });
    }
  }
  write(BACKGROUNDS_ARCHIVE_PATH, [] {
    tools::WriterArchive a;
    a.identifier = BACKGROUNDS_ARCHIVE_ID;
    a.frames.push_back(solidFrame(32, 24));
    a.frames.back().originX = 0.0f;
    a.frames.back().originY = 0.0f;
    a.frames.back().imageX = 0.0f;
    a.frames.back().imageY = 0.0f;
    writeKpa(a, BACKGROUNDS_ARCHIVE_PATH);
  });
  write(character::VESKO_ARCHIVE_FILE,
        [] { writeCharacterArchive(character::VESKO_ARCHIVE_ID, character::VESKO_ARCHIVE_FILE); });
  write(character::ROKKO_ARCHIVE_FILE,
        [] { writeCharacterArchive(character::ROKKO_ARCHIVE_ID, character::ROKKO_ARCHIVE_FILE); });
}

// A stage object standing in for a class this engine does not have: moves one pixel right per
// update and counts its updates; draws nothing.
class StandIn : public GameObject {
 public:
  StandIn(RealVec at, std::int32_t p) {
    position = at;
    param = p;
    updateRoutine = [](GameObject& o, PlayerTable*) {
      auto& s = static_cast<StandIn&>(o);
      ++s.updates;
      s.position.x = s.position.x + Real(1.0f);
    };
  }
  int updates = 0;
};

inline GameObject* createStandIn(StageWorld&, RealVec at, std::int32_t param) {
  return createObject<StandIn>(at, param);
}

// Installs stand-ins for every kind without a creator while it lives; restores them after.
class StandInCreators {
 public:
  StandInCreators() {
    for (int k = 0; k < kCount; ++k) {
      const auto kind = static_cast<StageObjectKind>(k);
      saved_[k] = stageObjectCreator(kind);
      if (saved_[k] == nullptr) setStageObjectCreator(kind, &createStandIn);
    }
  }
  ~StandInCreators() {
    for (int k = 0; k < kCount; ++k) setStageObjectCreator(static_cast<StageObjectKind>(k), saved_[k]);
  }
  StandInCreators(const StandInCreators&) = delete;
  StandInCreators& operator=(const StandInCreators&) = delete;

 private:
  static constexpr int kCount = static_cast<int>(StageObjectKind::Count);
  StageObjectCreator saved_[kCount] = {};
};

}  // namespace vk::lab
