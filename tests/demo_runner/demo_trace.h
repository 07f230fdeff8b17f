// The attract demo of the linked build, run headless through the real demo stage scene from its
// set-up to the tick on which the injected START ends it, with the state of every character and
// object written down after each tick. Depends on the scene manager, the stage scene and the
// headless platform; the data/ folder is read from the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {
struct SceneManager;
}  // namespace vk

namespace vk::demo {

// One tick of the demo: the readable state lines (the counters first, then one line per heap
// object in slot order) and their 64-bit FNV-1a hash.
struct TickState {
  int tick = 0;  // scene ticks since the demo scene was entered, from 1
  std::vector<std::string> lines;
  std::uint64_t hash = 0;
};

// What the authoring checks look at, per demo character (by replay controller).
struct CastSummary {
  int replay = -1;
  std::uint32_t framesAtStart = 0;  // replay frame when START was injected
  float lastX = 0, lastY = 0;
  int longestStillTicks = 0;  // longest run of ticks that moved the character less than 1 pixel
  int stillFrom = 0;          // demo tick where that run began
  int ticksOffStage = 0;      // ticks below the screen's bottom edge or beyond its sides
  int ticksAlive = 0;
};

struct DemoRun {
  std::vector<TickState> ticks;
  std::vector<CastSummary> cast;
  bool startInjected = false;
};

// Runs the demo; throws std::runtime_error when the set-up fails or START never comes.
DemoRun runDemo(int tickLimit);

std::uint64_t fnv1a(const std::vector<std::string>& lines);

// The state lines of one tick of the running scene: its counters, then every heap object.
std::vector<std::string> stateLines(int tick, const SceneManager& m);

// The demo interrupted and continued: each tick's hash, in the order the states were reached.
struct HashedTick {
  int tick = 0;
  std::uint64_t hash = 0;
};

// Plays the demo to START taking a snapshot after each of the given ticks; then restores each
// snapshot in turn and plays on from it to START again. Returns every tick reached, the first run
// and then each resumed one. Throws std::runtime_error when a resumed run leaves the stage or
// reaches START on another tick than the first run.
std::vector<HashedTick> runDemoResumed(const std::vector<int>& snapshotTicks, int tickLimit);

// Plays the demo to the given tick keeping a rewind buffer, steps back the given number of ticks
// one at a time, then plays on to START. Returns every tick reached in that order (the first run
// up to `at`, each state stepped back to, then the ticks after it). Throws when the buffer cannot
// go back that far or START comes before `at`.
std::vector<HashedTick> runDemoRewound(int at, int back, int tickLimit);

}  // namespace vk::demo
