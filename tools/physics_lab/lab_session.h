// One physics lab run: a terrain with its stage objects, characters driven by a button mask per
// tick, the object heap's update pass and the oscillator step, headless. Used by the lab tool, the
// tests and the benchmarks.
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

  // One tick: scheduled gravity flips of this tick are applied, every controller is polled with
  // mask, then the update pass runs; then, when a platform or block follows the oscillators, the
  // oscillator step (as in a stage's play phase).
  void tick(Buttons mask);
  // Toggles every character's reversed gravity at the start of tick number t (1 is the first),
  // as a stage's own logic would between two update passes; recorded as the event "gravity 0|1".
  void flipGravityAt(int t) { gravityFlips_.push_back(t); }
  // The stage counters the characters share.
  void setRings(std::uint32_t rings) { *world_.counters.ringCount = rings; }
  void setStageMusic(std::uint8_t music) { *world_.counters.stageMusic = music; }
  int ticksRun() const { return tick_; }

  Character& character(int i = 0) { return *characters_.at(static_cast<std::size_t>(i)); }
  // The run's stage world: terrain, players and the shared counters.
  StageWorld& world() { return world_; }
  // "tick x y vx vy gs angle mode status anim frame layer": floats exact to the bit.
  std::string traceLine() const;
  // The same fields for any character at a given tick.
  static std::string traceLineOf(int tick, const Character& c);
  static std::string traceHeader();
  // The terrain's stage objects, in creation order (a bridge's logs are reached through it).
  const std::vector<GameObject*>& objects() const { return objects_; }
  // "tick objects osc V1 V6 V7 | KIND x y status [...] | ... | on S0 S1 ...": oscillators 1, 6
  // and 7, each object (a bridge adds its peak depth, the players' depths and its log heights; a
  // spring or decoration its animation and frame; a chain platform oscillator 4 and its links'
  // positions), and each player's standingOn as an index into objects() (-1: none).
  std::string objectTraceLine() const;
  // Events of the ticks run so far, "tick name [value]".
  const std::vector<std::string>& events() const { return events_; }

 private:
  static void recordEvent(const Character& who, const char* event, int value);

  platform::HeadlessPlatform os_;
  SegmentLayers layers_;
  StageWorld world_;
  std::vector<std::unique_ptr<LabController>> controllers_;
  std::vector<Character*> characters_;
  std::vector<GameObject*> objects_;
  std::vector<ObjectKind> objectKinds_;
  bool objectArchives_ = false;
  bool stepOscillators_ = false;
  std::vector<std::string> events_;
  std::vector<int> gravityFlips_;
  CharacterEventSink savedSink_ = nullptr;
  int tick_ = 0;
};

}  // namespace vk::lab
