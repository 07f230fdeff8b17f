// The attract demo of the linked build, run headless through the real demo stage scene from its
// set-up to the tick on which the injected START ends it, with the state of every character and
// object written down after each tick. Depends on the scene manager, the stage scene and the
// headless platform; the data/ folder is read from the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace vk::demo
