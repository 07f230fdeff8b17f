// The stage tables a build supplies: one StageInfo row per stage (its archive, origin, start
// positions and archive identifier), the block of each stage (object archives to load, objects to
// place, music), and the attract demo (stage, cast, recordings, START injection frame).
//
// Engine code reads these through BUILD_STAGES; each build folder defines it as data only
// (builds/showcaseNx/stage_table.cpp). The tables are immutable after start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/real.h"

namespace vk {

struct StageGame;  // stages/lap_game.h

struct StageInfo {
  const char* archivePath;  // frames 0/1: back and front pictures, collision layers 0/1
  RealVec origin;           // where the stage frames are drawn; collision coordinates' origin
  RealVec player1Start;
  RealVec player2Start;
  std::uint32_t archiveId;  // the identifier in the stage archive's header
};

// Every kind of stage object a build's table can name. The set-up creates each through one
// creator per kind (scenes/stage_setup.h).
enum class StageObjectKind : std::uint8_t {
  PathSwitcher,
  RollTrigger,
  MovingPlatform,
  SolidBlock,
  Bridge,
  FlipLauncher,
  Spring,
  ChainPlatform,
  Decoration,
  Count
};

struct StageObjectPlacement {
  StageObjectKind kind;
  RealVec position;  // pixels
  std::uint32_t param;
};

// What a stage loads and creates after the characters and the score display.
struct StageBlock {
  const char* const* objectArchives;  // loaded and registered in this order, before the objects
  int objectArchiveCount;
  const StageObjectPlacement* objects;  // created in this order
  int objectCount;
  std::uint8_t music;      // stageMusic in a played stage
  std::uint8_t demoMusic;  // stageMusic in the demo
  const StageGame* game;   // a game the stage tick runs (stages/lap_game.h), or nullptr
};

enum class DemoCharacterKind : std::uint8_t { Vesko, Rokko };

// One character of the attract demo, driven by static replay controller `replay`.
struct DemoCharacter {
  DemoCharacterKind kind;
  std::uint8_t start;        // 0: the stage's player1Start, 1: its player2Start
  std::uint8_t playerIndex;  // the character's player number and its PlayerTable entry
  std::uint8_t replay;       // index into the static replay controllers
  std::int32_t entryFrame;   // 0: created at set-up; else created when sceneTimer reaches it
};

// One built-in recording (the record format of input/recording.h).
struct DemoRecording {
  const std::uint8_t* data;
  std::size_t size;
};

struct DemoInfo {
  std::uint8_t stageIndex;
  std::int32_t startInjectionFrame;  // sceneTimer at which START is pressed for player 1
  const DemoCharacter* cast;         // in the order of the replay controllers they use
  int castCount;
  const DemoRecording* recordings;  // recordings[i] goes to replay controller i
  int recordingCount;
  // Characters entering later leave their heap slots reserved at set-up: this many placeholder
  // objects are created before the score display and delete themselves at the first update.
  int reservedSlots;
};

struct BuildStages {
  const StageInfo* stages;
  const StageBlock* blocks;  // one per stage
  int stageCount;
  DemoInfo demo;
};

extern const BuildStages BUILD_STAGES;

// The shared archives every stage loads.
inline constexpr const char* BACKGROUNDS_ARCHIVE_PATH = "data/kpa/vkx_backgrounds.kpa";
inline constexpr std::int32_t BACKGROUNDS_ARCHIVE_ID = 55541955;

// Stage numbers at and above this fail the set-up, whatever the build's table holds.
inline constexpr int STAGE_LIMIT = 3;

}  // namespace vk
