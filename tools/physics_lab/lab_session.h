// One physics lab run: a terrain, one character driven by a button mask per tick, and the object
// heap's update pass, headless. Used by the lab tool, the tests and the benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/character_events.h"
#include "collision/stage_collision.h"
#include "lab_terrain.h"
#include "objects/game_object.h"
#include "objects/stage_world.h"
#include "platform/headless/headless_platform.h"

namespace vk::lab {

enum class CharacterChoice { Vesko, Rokko };

// A controller whose next mask the session sets before polling it.
class LabController : public Controller {
 public:
  LabController();
  Buttons next = 0;

  bool poll() override {
    update(next);
    return true;
  }
};

class LabSession {
 public:
  // Places count characters at start (or the terrain's start), runs nothing yet.
  LabSession(const TerrainFile& terrain, CharacterChoice choice, RealVec start, int count = 1);
  ~LabSession();
  LabSession(const LabSession&) = delete;
  LabSession& operator=(const LabSession&) = delete;

  // One tick: every controller is polled with mask, then the update pass runs.
  void tick(Buttons mask);
  int ticksRun() const { return tick_; }

  Character& character(int i = 0) { return *characters_.at(static_cast<std::size_t>(i)); }
  // The run's stage world: terrain, players and the shared counters.
  StageWorld& world() { return world_; }
  // "tick x y vx vy gs angle mode status anim frame layer": floats exact to the bit.
  std::string traceLine() const;
  static std::string traceHeader();
  // Events of the ticks run so far, "tick name [value]".
  const std::vector<std::string>& events() const { return events_; }

 private:
  static void recordEvent(const Character& who, const char* event, int value);

  platform::HeadlessPlatform os_;
  SegmentLayers layers_;
  StageWorld world_;
  std::vector<std::unique_ptr<LabController>> controllers_;
  std::vector<Character*> characters_;
  std::vector<std::string> events_;
  CharacterEventSink savedSink_ = nullptr;
  int tick_ = 0;
};

}  // namespace vk::lab
