/*
 * Drives the game at fixed ticks of 1/60 s from the platform's loop driver. Each pass either
 * handles one pending window event or, once the queue is empty and the game is active, runs
 * runTick when a tick of game time has passed. runTick may draw, then advances online play,
 * practice or the plain update. All of this shares the single LoopState g_loop, which setActive
 * switches between paused and running and failRun marks as failed. runMainLoop's finish turns a
 * failed run that would exit with 0 into FAILED_RUN_EXIT_CODE.
 */
#include "shell/main_loop.h"

#include <cmath>
#include <cstdio>

#include "audio/sound_system.h"
#include "core/problem_report.h"
#include "input/config_files.h"
#include "input/input_system.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "render/graphics_device.h"
#include "core/engine_hooks.h"
#include "shell/frame_capture.h"
#include "shell/frame_skip.h"
#include "shell/frame_timer.h"
#include "shell/main_window.h"
#include "shell/online_play.h"
#include "shell/practice.h"
#include "shell/stage_file_watch.h"

namespace vk {

using platform::LoopPass;

namespace {

LoopState g_loop;

// Refreshes at most once per second of absolute time, so shownFps is the number of frames drawn
// since the last refresh; a skipLag of 2.7 shows as SKIPPED 2.
void updateCaption() {
  const float t = FrameTimer::absoluteSeconds();
  if (t - g_loop.lastCaptionTime < 1.0f) return;
  g_loop.lastCaptionTime = t;
  g_loop.shownFps = g_loop.framesThisSecond;
  g_loop.framesThisSecond = 0;
  char text[256];
  if (g_loop.skipLag >= 1.0f) {
    std::snprintf(text, sizeof(text), "%s - FPS %d/60 - SKIPPED %d", g_loop.captionBase.c_str(),
                  g_loop.shownFps, static_cast<int>(g_loop.skipLag));
  } else {
    std::snprintf(text, sizeof(text), "%s - FPS %d/60", g_loop.captionBase.c_str(),
                  g_loop.shownFps);
  }
  platform::current().display().setCaption(text);
}

void renderFailed() {
  platform::MessageBoxRequest box;
  box.caption = "Render Error!";
  box.text = "Failed to render the frame! The program will terminate.";
  box.icon = platform::BoxIcon::Error;
  box.ownedByMainWindow = true;
  platform::current().system().showMessageBox(box);
  // Clearing both hooks stops later ticks from drawing or updating before the close request is
  // handled.
  engineHooks().render = nullptr;
  engineHooks().update = nullptr;
  requestClose();
}

// The practice keys come from the window's key events, so that a tap between two ticks counts.
void notePracticeKeys(const platform::Event& event) {
  switch (event.type) {
    case platform::EventType::KeyDown: g_loop.practiceKeys.keyDown(event.code); break;
    case platform::EventType::KeyUp: g_loop.practiceKeys.keyUp(event.code); break;
    case platform::EventType::FocusLost:
    case platform::EventType::Minimized: g_loop.practiceKeys.releaseAll(); break;
    default: break;
  }
}

}  // namespace

LoopState& loopState() { return g_loop; }

void resetLoopState() { g_loop = LoopState{}; }

void installHostHooks() {
  HostHooks& hooks = hostHooks();
  hooks.setActive = &setActive;
  hooks.setClientSize = &setClientSize;
  hooks.pauseSound = &SoundSystem::pauseAll;
  hooks.resumeSound = &SoundSystem::resumeAll;
  hooks.allowFrameSkip = [](bool allowed) { loopState().frameSkipAllowed = allowed; };
}

void failRun() {
  if (g_loop.failed) return;
  g_loop.failed = true;
  requestClose();
}

// The counter starts at 0, so the first activation takes it to -1 and resumes. Two deactivations
// take it -1 to 0 to 1, and only the first pauses. Two activations are then needed (1 to 0, 0 to
// -1) before anything resumes; the clamp keeps extra activations from going below -1.
bool setActive(bool activate) {
  if (activate) {
    if (--g_loop.deactivationCount < 0) {
      g_loop.deactivationCount = -1;
      InputSystem::acquirePlayers();
      SoundSystem::resumeAll();
      FrameTimer::resume();
      g_loop.active = true;
    }
  } else {
    if (g_loop.deactivationCount++ == -1) {
      InputSystem::unacquirePlayers();
      FrameTimer::pause();
      SoundSystem::pauseAll();
      g_loop.active = false;
    }
  }
  return g_loop.active;
}

void runTick(float now) {
  // now and lastTickTime are in ticks: with lastTickTime 10 and now 11.4, d is 1.4 and skipLag
  // grows by 0.4.
  const float d = now - g_loop.lastTickTime;
  // The fraction of a tick by which d exceeds 1 is not carried over; it becomes lateness.
  g_loop.lastTickTime = now;
  if (g_loop.frameSkipAllowed) {
    g_loop.skipLag = g_loop.skipLag + (d - 1.0f);
  } else {
    g_loop.skipLag = 0.0f;
  }

  // A frame asked for by a capture is drawn even when frame skipping would drop it.
  const bool capture = frameCaptureDue(g_loop.tickCounter);
  if (!capture && !frameSkipDraws(g_loop.skipLag, g_loop.tickCounter)) {
    // A dropped frame pays back one tick of the accumulated lateness.
    g_loop.skipLag = g_loop.skipLag - 1.0f;
  } else if (engineHooks().render) {
    if (GraphicsDevice::renderFrame()) {
      ++g_loop.framesThisSecond;
      if (capture && !captureFrame(g_loop.tickCounter)) failRun();
    } else {
      renderFailed();
    }
  }

  stageFileWatchTick();
  // The presses are taken even with practice off, so that none waits for a later tick.
  const PracticeKeys keys = g_loop.practiceKeys.take();
  bool counted = true;
  if (onlineActive()) {
    // A tick that waits for the other player returns 0 and is not counted towards tickLimit.
    counted = onlineTick(keys) != 0;
  } else if (practiceEnabled()) {
    practiceTick(keys);
  } else {
    InputSystem::pollPlayers();
    if (engineHooks().update) engineHooks().update();
  }

  ++g_loop.tickCounter;
  if (counted) ++g_loop.ticksCounted;
  if (g_loop.tickLimit != 0 && counted && g_loop.ticksCounted == g_loop.tickLimit) requestClose();
}

LoopPass mainLoopPass() {
  platform::Display& display = platform::current().display();
  platform::Event event;
  // While inactive the pass blocks on the next event instead of polling.
  const bool got = g_loop.active ? display.pollEvent(event) : display.waitEvent(event);
  if (got) {
    if (event.type == platform::EventType::Quit) {
      g_loop.exitCode = event.code;
      return LoopPass::Ended;
    }
    notePracticeKeys(event);
    handleWindowEvent(event);
    return LoopPass::Busy;  // every pending event is handled before a tick runs
  }
  if (GraphicsDevice::state().deviceLost) {
    platform::current().system().sleepMilliseconds(100);
    // The lag is cleared so the time spent waiting for the device is not counted as lateness to
    // skip.
    g_loop.skipLag = 0.0f;
  }
  if (!g_loop.active) return LoopPass::Idle;
  updateCaption();
  // Game time in ticks: 2.5 s of game time is tick 150.
  const float now = FrameTimer::gameSeconds() * 60.0f;
  if (now - g_loop.lastTickTime < 1.0f) return LoopPass::Idle;  // poll again; never sleep here
  runTick(now);
  return LoopPass::Idle;
}

int runMainLoop(void (*shutdown)()) {
  // Static: on a host that owns the event loop, runLoop never returns to this frame.
  static struct : platform::MainLoop {
    void (*shutdown)() = nullptr;
    LoopPass pass() override { return mainLoopPass(); }
    int finish() override {
      // Each requested capture that was never drawn marks the run as failed.
      for (const FrameCaptureRequest& r : capturesNotTaken()) {
        reportProblem("capture after tick " + std::to_string(r.tick) + " failed: the run ended after " +
                      std::to_string(g_loop.tickCounter) + " ticks without drawing it");
        g_loop.failed = true;
      }
      if (shutdown != nullptr) shutdown();
      // A nonzero code from the quit event takes precedence over the failure code.
      if (g_loop.exitCode == 0 && g_loop.failed) return FAILED_RUN_EXIT_CODE;
      return g_loop.exitCode;
    }
    void persist() override { savePlayerFiles(); }
  } loop;
  loop.shutdown = shutdown;
  return platform::current().system().runLoop(loop);
}

}  // namespace vk
