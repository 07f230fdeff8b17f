// The stage set-up in its fixed order. Object classes are created through one creator per kind, so
// that adding a class is one line in kCreators.
#include "scenes/stage_setup.h"

#include "assets/archive_parser.h"
#include "assets/graphics_archive.h"
#include "audio/sound_system.h"
#include "characters/rokko.h"
#include "characters/vesko.h"
#include "core/object_heap.h"
#include "input/replay_controller.h"
#include "render/draw_system.h"
#include "scenes/hud_object.h"
#include "scenes/scene_manager.h"
#include "stages/bridge.h"
#include "stages/chain_platform.h"
#include "stages/decoration.h"
#include "stages/file_stage.h"
#include "stages/flip_launcher.h"
#include "stages/moving_platform.h"
#include "stages/object_sprites.h"
#include "stages/path_switcher.h"
#include "stages/roll_trigger.h"
#include "stages/solid_block.h"
#include "stages/spring.h"

namespace vk {

// Passes the world, position and parameter to createObject<T> unchanged. Each class listed in
// g_creators must therefore be constructible that way.
template <class T>
GameObject* createStageObject(StageWorld& world, RealVec position, std::int32_t param) {
  return createObject<T>(world, position, param);
}

namespace {

// g_creators is sized by the enum's Count entry. A kind added to the enum without a matching
// initializer gets a null creator through aggregate initialization, so it reports having no class.
constexpr int kKindCount = static_cast<int>(StageObjectKind::Count);

// One creator per kind, in the order of StageObjectKind.
StageObjectCreator g_creators[kKindCount] = {
    &createStageObject<PathSwitcher>,    // PathSwitcher
    &createStageObject<RollTrigger>,     // RollTrigger
    &createStageObject<MovingPlatform>,  // MovingPlatform
    &createStageObject<SolidBlock>,      // SolidBlock
    &createStageObject<Bridge>,          // Bridge
    &createStageObject<FlipLauncher>,    // FlipLauncher
    &createStageObject<Spring>,          // Spring
    &createStageObject<ChainPlatform>,   // ChainPlatform
    &createStageObject<Decoration>,      // Decoration
};

const RealVec kHudPosition{48.0f, 36.0f};
constexpr int kHudParam = 0;
// Characters are created with this value (their creation parameter).
constexpr int kCharacterParam = 1;

// The archive is registered with the draw system as soon as it exists, so it stays registered even
// if a later step of the set-up throws. Callers may ignore the returned pointer.
DeviceResource* loadArchive(const char* path) {
  auto* archive = new GraphicsArchive(path);
  DrawSystem::registerResource(archive);
  return archive;
}

// These fields are zeroed before setUpStage points the world at ringCount and stageMusic, so the
// world starts from zero.
void resetCounters(SceneScratch& s) {
  s.sceneTimer = 0;
  s.ringCount = 0;
  s.stageClock = GameClock::zero();
  s.score = 0;
  s.stageMusic = 0;
}

// Each built-in recording goes to its static replay controller by way of a temporary one, which
// checks that the data is there; the copy is skipped while either plays.
void handOverRecordings(const DemoInfo& demo) {
  auto& replays = replayControllers();
  // The loop stops at the smaller of the demo's recording count and the number of static
  // controllers, so extra recordings are ignored.
  for (int i = 0; i < demo.recordingCount && i < static_cast<int>(replays.size()); ++i) {
    const ReplayController recording(demo.recordings[i].data, demo.recordings[i].size);
    replays[static_cast<std::size_t>(i)].takeDataFrom(recording);
  }
}

void createPlayers(const SceneScratch& s, const StageInfo& row, StageWorld& world,
                   const StagePlayers& players) {
  // A set flag bit picks Rokko and a clear one picks Vesko. For example, with PLAYER1_ROKKO clear,
  // player 1 is a Vesko at player1Start.
  const auto kindOf = [&](std::uint8_t bit) {
    return (s.sceneFlags & bit) != 0 ? DemoCharacterKind::Rokko : DemoCharacterKind::Vesko;
  };
  createStageCharacter(world, kindOf(PLAYER1_ROKKO), row.player1Start, players.player1, 0);
  if ((s.sceneFlags & TWO_PLAYERS) != 0) {
    createStageCharacter(world, kindOf(PLAYER2_ROKKO), row.player2Start, players.player2, 1);
  }
}

void createDemoCast(const DemoInfo& demo, const StageInfo& row, StageWorld& world) {
  auto& replays = replayControllers();
  for (int i = 0; i < demo.castCount; ++i) {
    const DemoCharacter& c = demo.cast[i];
    if (c.entryFrame != 0) continue;  // enters later, from the stage tick
    // at() checks the cast member's replay index. startRecording is called only after the
    // character holding that controller exists.
    ReplayController& replay = replays.at(c.replay);
    createStageCharacter(world, c.kind, c.start == 0 ? row.player1Start : row.player2Start,
                         &replay, c.playerIndex);
    replay.startRecording();
  }
  // Placeholders keep the lowest slots for the characters that enter later.
  for (int i = 0; i < demo.reservedSlots; ++i) createObject<GameObject>();
}

// Every archive the block lists is loaded before any object is created, because a constructor
// whose sprite archive is absent fails with FAILURE_OBJECT_ARCHIVE. Objects are then created in
// block order.
void createStageObjects(const StageBlock& block, StageWorld& world) {
  for (int i = 0; i < block.objectArchiveCount; ++i) loadArchive(block.objectArchives[i]);
  for (int i = 0; i < block.objectCount; ++i) {
    const StageObjectPlacement& o = block.objects[i];
    const StageObjectCreator create = stageObjectCreator(o.kind);
    // A kind outside the table, or one whose creator is null, stops the whole set-up. Objects
    // created before it stay on the heap.
    if (create == nullptr) throw UNKNOWN_OBJECT_FAILURE;
    create(world, o.position, static_cast<std::int32_t>(o.param));
  }
}

}  // namespace

StageObjectCreator stageObjectCreator(StageObjectKind kind) {
  const int i = static_cast<int>(kind);
  // An out-of-range kind gives null, the same answer as a kind without a class, so callers need
  // only one null check.
  return i >= 0 && i < kKindCount ? g_creators[i] : nullptr;
}

StageObjectCreator setStageObjectCreator(StageObjectKind kind, StageObjectCreator creator) {
  const int i = static_cast<int>(kind);
  // An out-of-range kind changes nothing and returns null, which looks the same as a previous
  // creator that was null.
  if (i < 0 || i >= kKindCount) return nullptr;
  const StageObjectCreator previous = g_creators[i];
  g_creators[i] = creator;
  return previous;
}

// The stored exception is rethrown to recover its type. Integer codes are matched against the
// failure constants, and anything else goes to describeSceneFailure. For example, stage 4 with
// UNKNOWN_OBJECT_FAILURE gives "stage 4 cannot be set up: an object kind of the stage has no class
// in this engine".
std::string describeSetUpFailure(std::exception_ptr failure, int stageIndex) {
  std::string why;
  try {
    std::rethrow_exception(failure);
  } catch (int code) {
    if (code == STAGE_INDEX_FAILURE) {
      why = "this program's stage table has " + std::to_string(BUILD_STAGES.stageCount) +
            " stage(s), and stage numbers from " + std::to_string(STAGE_LIMIT) + " up never play";
    } else if (code == UNKNOWN_OBJECT_FAILURE) {
      why = "an object kind of the stage has no class in this engine";
    } else if (code == FAILURE_OBJECT_ARCHIVE) {
      why = "a stage object's sprite archive is not loaded (the block does not list it)";
    } else if (code == FAILURE_BRIDGE_TOO_SHORT || code == FAILURE_CHAIN_TOO_SHORT) {
      why = "a Bridge or ChainPlatform has fewer than 2 logs or links in its parameter";
    } else {
      why = "failure code " + std::to_string(code);
    }
  } catch (...) {
    why = describeSceneFailure(failure);
  }
  return "stage " + std::to_string(stageIndex) + " cannot be set up: " + why;
}

// The pointers aim into the scratch block, so they are valid only while it lives.
LapFields lapFields(SceneScratch& s) { return LapFields{&s.lapSides, &s.lapBonus, &s.lapFactor}; }

StageBlock stageBlock(int stageIndex, StageVariant variant) {
  if (variant == StageVariant::Played && fileStage() != nullptr) return fileStage()->block();
  // stageRow is called only for its range check, so it throws before blocks is indexed with a bad
  // number.
  stageRow(stageIndex);
  return BUILD_STAGES.blocks[stageIndex];
}

const StageInfo& stageRow(int stageIndex) {
  // Both bounds apply: with 5 stages in the table, index 5 throws, and any index at or above
  // STAGE_LIMIT throws even when the table is longer.
  if (stageIndex < 0 || stageIndex >= STAGE_LIMIT || stageIndex >= BUILD_STAGES.stageCount) {
    throw STAGE_INDEX_FAILURE;
  }
  return BUILD_STAGES.stages[stageIndex];
}

GameObject* createStageCharacter(StageWorld& world, DemoCharacterKind kind, RealVec position,
                                 Controller* controller, int playerIndex) {
  Character* c = nullptr;
  if (kind == DemoCharacterKind::Vesko) {
    c = createObject<Vesko>(position, kCharacterParam, controller, playerIndex);
  } else {
    c = createObject<Rokko>(position, kCharacterParam, controller, playerIndex);
  }
  // The world pointer is set after construction, so a character's constructor cannot rely on it.
  c->world = &world;
  world.players.insert(playerIndex, c);
  return c;
}

void setUpStage(SceneScratch& s, StageVariant variant, StageWorld& world,
                const StagePlayers& players, const char* stageArchiveOverride) {
  const bool demo = variant == StageVariant::Demo;
  const DemoInfo& demoInfo = BUILD_STAGES.demo;

  // 1-2: counters; the demo's stage and recordings.
  resetCounters(s);
  // The demo replaces the stage number before the row is looked up, so the row, the block and the
  // recordings all belong to the demo's stage.
  if (demo) {
    s.stageIndex = demoInfo.stageIndex;
    handOverRecordings(demoInfo);
  }
  // 3-4: the row (a stage from a file has its own).
  const FileStage* file = demo ? nullptr : fileStage();
  const StageInfo& row = file != nullptr ? file->row : stageRow(s.stageIndex);
  s.stageOrigin = row.origin;
  s.stageArchiveId = row.archiveId;
  world.archiveId = static_cast<std::int32_t>(row.archiveId);
  // Collision is emptied before any archive loads, so a load that throws leaves no collision from
  // the previous stage. It is filled once the stage archive exists.
  world.collision = StageCollision{};
  world.useCounters(&s.ringCount, &s.stageMusic, &s.superTicks);

  // 5: the stage, backgrounds and character archives, each registered as soon as it exists.
  GraphicsArchive* stageArchive = nullptr;
  // A lab override wins over both the file's own archive and the row's path.
  if (file != nullptr && stageArchiveOverride == nullptr) {
    stageArchive = new GraphicsArchive(parseArchive(file->archive));
    DrawSystem::registerResource(stageArchive);
  } else {
    stageArchive = static_cast<GraphicsArchive*>(
        loadArchive(stageArchiveOverride != nullptr ? stageArchiveOverride : row.archivePath));
  }
  world.collision = StageCollision{stageArchive, row.origin};
  loadArchive(BACKGROUNDS_ARCHIVE_PATH);
  loadArchive(character::VESKO_ARCHIVE_FILE);
  loadArchive(character::ROKKO_ARCHIVE_FILE);

  // 6: a clean heap and an empty player table.
  ObjectHeap::clearAll();
  world.players = PlayerTable{};

  // 7-9: characters, score display, the stage's own objects.
  if (demo) {
    createDemoCast(demoInfo, row, world);
  } else {
    createPlayers(s, row, world, players);
  }
  createObject<HudObject>(kHudPosition, kHudParam);
  // The block follows the same rules as the row: the demo's stage number, or the installed file
  // for a played stage.
  const StageBlock block = stageBlock(s.stageIndex, variant);
  createStageObjects(block, world);
  if (block.game != nullptr) block.game->setUp(lapFields(s));
  s.stageMusic = demo ? block.demoMusic : block.music;

  // 10-11: music; the oscillators start from their rest.
  SoundSystem::playMusic(s.stageMusic & 0x0F);
  world.oscillators.reset();
}

}  // namespace vk
