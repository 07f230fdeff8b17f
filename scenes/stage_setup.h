// The stage set-up: counters reset, archives loaded and registered, the object heap cleared, the
// characters, the score display and the stage's own objects created, music started — in that
// order, from the build's tables (stages/stage_info.h). Shared by the stage scene and the lab.
//
// Failures are thrown and left to the caller: the integer STAGE_INDEX_FAILURE for a stage number
// out of range, ArchiveLoadError for a missing or corrupt archive, and what an object's
// constructor throws (the integer 0 when its sprite set is missing). Whatever was created before
// the failure stays for the next scene to clear.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/real.h"
#include "objects/game_object.h"
#include "objects/stage_world.h"
#include "stages/lap_game.h"
#include "stages/stage_info.h"

namespace vk {

class Controller;
struct SceneScratch;

// What the set-up throws for a stage number at or above STAGE_LIMIT or beyond the table.
inline constexpr int STAGE_INDEX_FAILURE = 9;
// What it throws for an object kind this engine cannot create.
inline constexpr int UNKNOWN_OBJECT_FAILURE = 10;

enum class StageVariant { Played, Demo };

// Creates one stage object at a position with its creation parameter: createStageObject<T> for
// every object class; a kind without a class in this engine has none.
using StageObjectCreator = GameObject* (*)(StageWorld& world, RealVec position, std::int32_t param);

template <class T>
GameObject* createStageObject(StageWorld& world, RealVec position, std::int32_t param);

// The creator of each kind (null: the kind has no class in this engine).
StageObjectCreator stageObjectCreator(StageObjectKind kind);
// Replaces the creator of a kind (tools and tests use stand-ins); returns the previous one.
StageObjectCreator setStageObjectCreator(StageObjectKind kind, StageObjectCreator creator);

// The two players' controllers as the set-up hands them to the characters.
struct StagePlayers {
  Controller* player1 = nullptr;
  Controller* player2 = nullptr;
};

// Runs the whole set-up for scratch.stageIndex (forced to the demo's stage for the demo); a played
// stage comes from the stage file in use instead, when one is installed (stages/file_stage.h). The
// world receives the terrain, the players and the counters; characters point at it. The stage lab
// may name another file to load in place of the row's stage archive.
void setUpStage(SceneScratch& scratch, StageVariant variant, StageWorld& world,
                const StagePlayers& players, const char* stageArchiveOverride = nullptr);

// Creates a character of the demo cast or of a player and inserts it into the world's table at
// its player number (an entry already filled keeps its occupant).
GameObject* createStageCharacter(StageWorld& world, DemoCharacterKind kind, RealVec position,
                                 Controller* controller, int playerIndex);

// The row of a stage number in the build's table; throws STAGE_INDEX_FAILURE when there is none.
const StageInfo& stageRow(int stageIndex);
// The block a stage of this variant is set up from: a played stage's comes from the stage file in
// use (stages/file_stage.h), if any; otherwise the build's table's (STAGE_INDEX_FAILURE when none).
StageBlock stageBlock(int stageIndex, StageVariant variant);

// Why the set-up of a stage failed, in words: "stage 3 cannot be set up: ...", the integers the
// set-up and the objects throw named by what they mean.
std::string describeSetUpFailure(std::exception_ptr failure, int stageIndex);

// The lap game's fields in the scratch block.
LapFields lapFields(SceneScratch& scratch);

}  // namespace vk
