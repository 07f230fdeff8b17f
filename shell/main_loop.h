// The main loop: pumps window events and, while the game is active, runs fixed ticks of 1/60 s
// (one update per tick, one frame unless frame skipping drops it), and shows the frame rate in the
// caption once a second. setActive() is the one switch that pauses and resumes everything.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"
#include "shell/practice_keys.h"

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
  // The ticks tickLimit counts: every tick, except online, where a tick waiting for the other
  // player does not run the stage and is not counted.
  std::uint32_t ticksCounted = 0;
  int exitCode = 0;             // the quit event's, once the loop has ended
  bool failed = false;          // failRun: the program ends with FAILED_RUN_EXIT_CODE
  std::string captionBase;
  PracticeKeyQueue practiceKeys;  // filled from the window's key events, taken by each tick
};

// The exit code of a run that closed normally but failed at what it was asked to do (a frame
// capture, a directly started stage).
inline constexpr int FAILED_RUN_EXIT_CODE = 1;

LoopState& loopState();
void resetLoopState();

// Activation decrements the nesting counter and, below 0, resumes controllers, sound and timer;
// deactivation increments it and pauses them when the game was active. Returns the new `active`.
bool setActive(bool activate);

// Points the host hooks (core/engine_hooks.h) at the shell and the sound system: the activation
// switch, the window's client size, sound pause and resume, and the frame-skip permission.
void installHostHooks();

// Ends the run as failed: the window closes without asking and the exit code is
// FAILED_RUN_EXIT_CODE (unless the quit event carries one of its own).
void failRun();

// One pass of the tick logic after the event queue is empty: frame-skip decision, rendering,
// controller polling, update. Exposed for tests; mainLoopPass calls it.
void runTick(float now);

// One pass of the loop (platform::MainLoop::pass): handles one pending event, or, with none
// pending and the game active, runs a tick once 1/60 s of game time has passed. Ended after the
// quit event, whose code is then loopState().exitCode. While inactive it waits for events where
// the platform can wait.
platform::LoopPass mainLoopPass();

// Runs the loop on the platform's driver until the quit event, then shutdown; returns the quit
// event's exit code. On a host that owns the event loop (the browser) this never returns: the
// platform ends the program with that code after shutdown.
int runMainLoop(void (*shutdown)());

}  // namespace vk
