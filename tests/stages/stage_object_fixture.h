// A stage for object tests: two characters (set up by one tick, then moved by hand) in a lab
// session without terrain, and the object archives built with the archive writer, each with one
// frame 0 origin, registered under the identifiers the objects look for.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "assets/graphics_archive.h"
#include "characters/character.h"
#include "core/constants.h"
#include "lab_session.h"
#include "render/draw_system.h"
#include "stages/bridge.h"
#include "stages/moving_platform.h"
#include "stages/solid_block.h"
#include "tools/kpa/archive_writer.h"

namespace vk::testing_support {

// Artwork origins of frame 0 (drawn at SCALE / 4): at SCALE 2 a platform is 128 x 32 pixels
// (radius 64, 16), a block 128 x 128 (64, 64) and a bridge log 32 x 16 (16, 8).
inline constexpr float PLATFORM_ORIGIN[2] = {128.0f, 32.0f};
inline constexpr float BLOCK_ORIGIN[2] = {128.0f, 128.0f};
inline constexpr float LOG_ORIGIN[2] = {32.0f, 16.0f};

inline void registerWrittenArchive(std::int32_t identifier, const float origin[2]) {
  tools::WriterArchive a;
  a.identifier = static_cast<std::uint32_t>(identifier);
  a.sequences = {{0, 0, -2, 1}};
  tools::WriterFrame frame;
  frame.originX = origin[0];
  frame.originY = origin[1];
  a.frames = {frame, frame};
  DrawSystem::registerResource(new GraphicsArchive(parseArchive(tools::writeArchive(a))));
}

// An object archive with one frame per origin (artwork pixels) and the given animation scripts.
inline void registerWrittenArchive(std::int32_t identifier,
                                   std::initializer_list<std::array<float, 2>> frameOrigins,
                                   std::vector<std::vector<std::int16_t>> scripts) {
  tools::WriterArchive a;
  a.identifier = static_cast<std::uint32_t>(identifier);
  a.sequences = std::move(scripts);
  for (const auto& origin : frameOrigins) {
    tools::WriterFrame frame;
    frame.originX = origin[0];
    frame.originY = origin[1];
    a.frames.push_back(frame);
  }
  DrawSystem::registerResource(new GraphicsArchive(parseArchive(tools::writeArchive(a))));
}

class StageObjectTest : public ::testing::Test {
 protected:
  explicit StageObjectTest(lab::CharacterChoice choice = lab::CharacterChoice::Vesko)
      : session_(lab::TerrainFile{}, choice, RealVec(100.0f, 100.0f), 2) {
    session_.tick(0);  // phase 0: the characters take their sizes
  }
  void SetUp() override {
    registerWrittenArchive(MovingPlatform::ARCHIVE_ID, PLATFORM_ORIGIN);
    registerWrittenArchive(SolidBlock::ARCHIVE_ID, BLOCK_ORIGIN);
    registerWrittenArchive(Bridge::ARCHIVE_ID, LOG_ORIGIN);
  }
  void TearDown() override {
    for (std::int32_t id : {MovingPlatform::ARCHIVE_ID, SolidBlock::ARCHIVE_ID, Bridge::ARCHIVE_ID}) {
      DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, id);
    }
  }

  StageWorld& world() { return session_.world(); }
  Character& player(int i = 0) { return session_.character(i); }
  const PlayerEntry& entry(int i = 0) { return world().players.entries[i]; }
  PlayerTable* table() { return &world().players; }
  // One tick of the object: the players' per-tick blocked bits are cleared first, as their own
  // tick does.
  void run(GameObject& object) {
    player(0).beginTick();
    player(1).beginTick();
    object.runUpdate(table());
  }
  // One whole tick of the scene: both players read mask, then the update pass runs every object
  // in heap order (the characters first). The oscillators are left to the test.
  void tick(Buttons mask) { session_.tick(mask); }
  // How many "effect N" events the characters have reported so far.
  int effectsPlayed(int effect) const {
    int n = 0;
    const std::string word = " effect " + std::to_string(effect);
    for (const auto& e : session_.events()) {
      if (e.size() >= word.size() && e.compare(e.size() - word.size(), word.size(), word) == 0) ++n;
    }
    return n;
  }

  // Puts player i at (x, y), on the ground or in the air, with the given velocity; no other
  // status bits, not on an object.
  Character& place(int i, float x, float y, bool airborne, RealVec velocity = RealVec()) {
    Character& p = player(i);
    p.position = RealVec(x, y);
    p.status = airborne ? CharacterStatus::AIRBORNE : 0;
    p.velocity = velocity;
    p.groundSpeed = 0.0f;
    p.standingOn = nullptr;
    return p;
  }
  // Moves the second player out of every object's reach.
  void parkSecond() { place(1, 1200.0f, 100.0f, true); }

  static float S(float base) { return base * SCALE; }

 private:
  lab::LabSession session_;
};

}  // namespace vk::testing_support
