// One stage lab run: a real stage archive of this build loaded with its objects created exactly as
// the stage set-up creates them (same code, same order), the players driven by input tracks, and
// a trace of every character and object tick by tick. How stages are checked by eye and how their
// golden traces are made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab_session.h"
#include "objects/stage_world.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_manager.h"

namespace vk::lab {

struct StageLabOptions {
  int stageIndex = 0;
  std::string archiveFile;          // another stage archive in place of the row's (empty: none)
  std::uint8_t sceneFlags = 0;      // characters and two-player bit, as the title leaves them
};

class StageLabSession {
 public:
  // Loads the font and runs the stage set-up from the current directory (which must hold data/);
  // throws what the set-up throws, as std::runtime_error with the failure named.
  explicit StageLabSession(const StageLabOptions& options);
  ~StageLabSession();
  StageLabSession(const StageLabSession&) = delete;
  StageLabSession& operator=(const StageLabSession&) = delete;

  // One stage tick of play: both controllers take their masks, the clock advances, the update
  // pass and then the oscillator step run.
  void tick(Buttons player1, Buttons player2 = 0);
  int ticksRun() const { return tick_; }
  StageWorld& world() { return world_; }
  const SceneScratch& scratch() const { return scratch_; }

  // The trace of the current tick: one line per character ("p<entry>" and the fields of
  // LabSession::traceHeader), then one per other object ("s<slot> x y vx vy layer frame").
  std::vector<std::string> traceLines() const;

 private:
  platform::HeadlessPlatform os_;
  platform::Platform* previousPlatform_ = nullptr;  // given back when the session ends
  StageWorld world_;
  SceneScratch scratch_{};
  LabController player1_;
  LabController player2_;
  int tick_ = 0;
};

// The set-up's failure as text: "stage index out of range", "archive ... (load failure N)", ...
std::string describeStageFailure(std::exception_ptr failure);

}  // namespace vk::lab
