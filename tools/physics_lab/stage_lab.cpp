// The stage lab over the stage set-up of this build.
#include "stage_lab.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "assets/archive_parser.h"
#include "characters/character.h"
#include "core/object_heap.h"
#include "render/draw_system.h"
#include "scenes/licence_scene.h"
#include "scenes/stage_setup.h"

namespace vk::lab {

// Rethrows the stored failure so the catch clauses sort it by type: archive load errors report
// their code, bare int codes are matched against the two named set-up failures, other standard
// exceptions give their message, and anything else gets a generic text. The pointer must hold an
// exception.
std::string describeStageFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ArchiveLoadError& e) {
    return "an archive could not be loaded (load failure " + std::to_string(e.code) + ")";
  } catch (int code) {
    if (code == STAGE_INDEX_FAILURE) return "no such stage in this build";
    if (code == UNKNOWN_OBJECT_FAILURE) return "an object kind of the stage has no class here";
    return "an object could not be created (failure " + std::to_string(code) + ")";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "the stage set-up failed";
  }
}

// The platform installed before the session is remembered here, so the destructor and the failure
// path below can reinstall it.
StageLabSession::StageLabSession(const StageLabOptions& options)
    : previousPlatform_(platform::installed() ? &platform::current() : nullptr) {
  platform::install(&os_);
  // The object heap must be reserved before the set-up, because the set-up creates the stage
  // objects in it.
  if (!ObjectHeap::reserve()) throw std::runtime_error("object heap unavailable");
  scratch_.stageIndex = static_cast<std::uint8_t>(options.stageIndex);
  scratch_.sceneFlags = options.sceneFlags;
  try {
    loadProgramFont();  // the score display writes with it
    setUpStage(scratch_, StageVariant::Played, world_, StagePlayers{&player1_, &player2_},
               options.archiveFile.empty() ? nullptr : options.archiveFile.c_str());
  } catch (...) {
    // The reason is taken while the exception is still current. The cleanup then repeats the
    // destructor's, because a constructor that throws never runs its destructor.
    const std::string reason = describeStageFailure(std::current_exception());
    ObjectHeap::clearAll();
    ObjectHeap::release();
    DrawSystem::releaseAllButOverlay();
    platform::install(previousPlatform_);
    throw std::runtime_error("stage " + std::to_string(options.stageIndex) + ": " + reason);
  }
}

StageLabSession::~StageLabSession() {
  ObjectHeap::clearAll();
  ObjectHeap::release();
  DrawSystem::releaseAllButOverlay();
  platform::install(previousPlatform_);
}

// Both controllers take their masks and poll before the update pass, so this tick's pass sees this
// tick's input. The oscillators step after the pass.
void StageLabSession::tick(Buttons player1, Buttons player2) {
  player1_.next = player1;
  player1_.poll();
  player2_.next = player2;
  player2_.poll();
  ++tick_;
  scratch_.sceneTimer += 1;
  scratch_.stageClock = scratch_.stageClock.advance();
  updatePass(&world_.players);
  world_.oscillators.step();
}

std::vector<std::string> StageLabSession::traceLines() const {
  std::vector<std::string> lines;
  // Marks the heap slots that hold characters, so the object loop prints them only as "p" lines.
  bool isPlayer[HEAP_SLOTS] = {};
  for (const PlayerEntry& e : world_.players.entries) {
    if (e.object == nullptr) continue;
    isPlayer[ObjectHeap::indexOf(e.object)] = true;
    // Built with snprintf: GCC 12 at -O3 takes string concatenation here for an overlapping copy.
    const std::string trace =
        LabSession::traceLineOf(tick_, static_cast<const Character&>(*e.object));
    char line[400];
    std::snprintf(line, sizeof(line), "p%d %s", e.index, trace.c_str());
    lines.emplace_back(line);
  }
  // Objects come out in slot order, with free slots skipped: if only slots 0 and 4 hold non-player
  // objects, the lines are "s0 ..." then "s4 ...".
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i) || isPlayer[i]) continue;
    const auto& o = *static_cast<const GameObject*>(ObjectHeap::slot(i));
    char line[160];
    std::snprintf(line, sizeof(line), "s%d %d %.9g %.9g %.9g %.9g %d %d", i, tick_,
                  o.position.x.value(), o.position.y.value(), o.velocity.x.value(),
                  o.velocity.y.value(), o.layer, o.frame);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace vk::lab
