#include "shell/startup.h"

#include <cstdio>

#include "audio/sound_system.h"
#include "core/build_info.h"
#include "core/object_heap.h"
#include "core/problem_report.h"
#include "input/input_system.h"
#include "input/settings_dialogs.h"
#include "input/config_files.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/scene_manager.h"
#include "core/engine_hooks.h"
#include "shell/frame_timer.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/online_play.h"
#include "scenes/direct_start.h"
#include "stages/collision_view.h"

namespace vk {

namespace {

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 0;

struct ErrorText {
  const char* caption;
  const char* text;
};

// Box caption and text per StartupError code; code 0 (settings cancelled) shows none.
constexpr ErrorText kStartupErrors[] = {
    {nullptr, nullptr},
    {"Fatal Error!", "Failed to initialize object heap."},
    {"Main Error!", "Couldn't initialize DirectInput."},
    {"Main Error!", "Couldn't find the default game controller."},
    {"Main Error!", "Couldn't create the main window."},
    {"Main Error!", "Couldn't initialize Direct3D."},
    {"Fatal Error!", "Failed to initialize scene heap."},
};

void showBox(const char* caption, const char* text, platform::BoxIcon icon) {
  platform::MessageBoxRequest box;
  box.caption = caption;
  box.text = text;
  box.icon = icon;
  platform::current().system().showMessageBox(box);
}

// Steps 1-5 of the normal shutdown; each tolerates a subsystem that never started.
void shutdownSubsystems() {
  stopOnline();
  setStageLeaveAction(nullptr);
  setSceneFailureAction(nullptr);
  enableCollisionView(false);
  SceneManager::stopScenes();
  SoundSystem::shutdownSound();
  savePlayerFiles();
  InputSystem::stop();
  ObjectHeap::release();
}

// Leaving a directly started stage ends the program; the line says so for the one who runs it (a
// bug report names the tick at which the run ended).
void leaveDirectStart() {
  // The loop counts a tick once its update has returned: this one is the counter's next.
  std::printf("stage left after %u ticks\n", static_cast<unsigned>(loopState().tickCounter + 1));
  std::fflush(stdout);
  requestClose();
}

// A directly started stage that fails (its set-up, typically a missing or corrupt archive) ends
// the run as failed rather than leaving it on the fallback screen for ever: nobody is there to
// close it.
void endFailedDirectStart() {
  reportProblem("the stage failed; the run ends");
  failRun();
}

void installHooks() {
  EngineHooks& hooks = engineHooks();
  DrawSystem::installDeviceHooks();
  hooks.update = &SceneManager::tick;
  hooks.render = &SceneManager::render;
  installHostHooks();
}

void startUp(const GameOptions& options) {
  platform::Platform& os = platform::current();

  if (!ObjectHeap::reserve()) throw StartupError{1};

  if (!InputSystem::start()) throw StartupError{2};
  loadPlayerFiles();

  if (InputSystem::player(0) == nullptr) {
    Controller* keyboard = InputSystem::firstOfKind(ControllerKind::Keyboard);
    if (keyboard == nullptr) throw StartupError{3};
    InputSystem::setPlayer(0, keyboard);
  }
  if (InputSystem::player(1) == nullptr) {
    Controller* none = InputSystem::firstOfKind(ControllerKind::None);
    if (none == nullptr) throw StartupError{3};
    InputSystem::setPlayer(1, none);
  }

  switch (options.settings) {
    case SettingsChoice::Ask:
      if (!runStartupDialog(GraphicsDevice::state().windowed)) throw StartupError{0};
      break;
    case SettingsChoice::Window: GraphicsDevice::state().windowed = true; break;
    case SettingsChoice::FullScreen: GraphicsDevice::state().windowed = false; break;
  }
  if (!options.replay.empty()) InputSystem::replayForPlayer(0, options.replay);
  if (!options.replay2.empty()) InputSystem::replayForPlayer(1, options.replay2);

  if (!createMainWindow()) throw StartupError{4};

  if (!SoundSystem::startSound()) {
    showBox("Warning!", "Sound driver failed.", platform::BoxIcon::Error);
  }

  os.display().setCaption(loopState().captionBase);
  InputSystem::bindToWindow();
  installHooks();

  if (!GraphicsDevice::initGraphics()) {
    os.display().destroyWindow();
    throw StartupError{5};
  }

  if (!SceneManager::startScenes()) throw StartupError{6};
  enableCollisionView(options.showCollision);
  if (options.stage >= 0) {
    setSceneFailureAction(&endFailedDirectStart);
    enterStageDirectly(SceneManager::instance(), options.stage, options.twoPlayers, &leaveDirectStart);
  }
}

void resetProcessState(const GameOptions& options) {
  engineHooks() = EngineHooks{};
  hostHooks() = HostHooks{};
  resetLoopState();
  FrameTimer::reset();
  GraphicsDevice::resetState();
  loopState().tickLimit = options.tickLimit;
  requestFrameCaptures(options.captures);
  loopState().captionBase = captionBaseText();
}

}  // namespace

std::string captionBaseText() {
  char text[64];
  std::snprintf(text, sizeof(text), "Veskorun   Version %d.%02d Build %04d", kMajorVersion,
                kMinorVersion, BUILD.buildNumber);
  return text;
}

int runGame(const GameOptions& options) {
  resetProcessState(options);
  try {
    startUp(options);
  } catch (const StartupError& error) {
    const ErrorText& message = kStartupErrors[error.code];
    if (message.caption != nullptr) {
      showBox(message.caption, message.text, platform::BoxIcon::Error);
    }
    switch (error.code) {
      case 1: break;
      case 2:
        // Only the heap is given back; the half-started input system is released without
        // writing any player file.
        ObjectHeap::release();
        InputSystem::stop();
        break;
      default:
        shutdownSubsystems();
        break;
    }
    // A window that exists after a failure closes without asking.
    if (platform::current().display().hasWindow()) {
      GraphicsDevice::releaseDevice();
      platform::current().display().destroyWindow();
    }
    return -1;
  }

  return runMainLoop(&shutdownSubsystems);
}

}  // namespace vk
