// The main loop: pumps window events and, while the game is active, runs fixed ticks of 1/60 s
// (one update per tick, one frame unless frame skipping drops it), and shows the frame rate in the
// caption once a second. setActive() is the one switch that pauses and resumes everything.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

struct LoopState {
  bool active = false;
  int deactivationCount = 0;  // nesting counter of setActive; -1 while active
  bool frameSkipAllowed = false;
  float skipLag = 0.0f;        // accumulated lateness in ticks
  float lastTickTime = 0.0f;   // game time of the last tick, in ticks
  float lastCaptionTime = 0.0f;
  std::uint32_t tickCounter = 0;
  int framesThisSecond = 0;
  int shownFps = 0;
  std::uint32_t tickLimit = 0;  // close the window after this many ticks (0: never)
  std::string captionBase;
};

LoopState& loopState();
void resetLoopState();

// Activation decrements the nesting counter and, below 0, resumes controllers, sound and timer;
// deactivation increments it and pauses them when the game was active. Returns the new `active`.
bool setActive(bool activate);

// Points the host hooks (core/engine_hooks.h) at the shell and the sound system: the activation
// switch, the window's client size, sound pause and resume, and the frame-skip permission.
void installHostHooks();

// One pass of the tick logic after the event queue is empty: frame-skip decision, rendering,
// controller polling, update. Exposed for tests; runMainLoop calls it.
void runTick(float now);

// Runs until the quit event; returns its exit code.
int runMainLoop();

}  // namespace vk
