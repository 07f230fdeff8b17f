// The scene manager's tick and render, the four fades, the overlay rectangle, the standard draw
// functions and the fallback scene.
//
// Order inside a tick: empty the draw lists, pick the scene, step one fade, run the scene, switch
// slots on its result, then queue the overlay (after the scene's own sprites) and the notice of a
// lost game pad.
#include "scenes/scene_manager.h"

#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "assets/archive_parser.h"
#include "audio/sound_system.h"
#include "core/problem_report.h"
#include "input/input_system.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "render/colored_polygon.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "scenes/controller_notice.h"
#include "scenes/stage_notice.h"
#include "scenes/hud_object.h"
#include "scenes/licence_scene.h"
#include "scenes/title_objects.h"
#include "core/engine_hooks.h"

namespace vk {

// The colour of the full-screen rectangle, queued on each tick it is not clear. The white fades
// move it, and save states capture it.
Color overlayColor{0.0f, 0.0f, 0.0f, 0.0f};

namespace {

constexpr Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// Colour steps of the fades, in single precision.
constexpr float kStep16 = 1.0f / 16.0f;
constexpr float kStep64 = 1.0f / 64.0f;
constexpr float kWhiteOutAlphaStep = 0.020833f;

constexpr std::uint32_t kFallbackGreen = 0xFF008000u;

// Every scene and draw slot starts at the fallback, with a null scratch pointer, so a tick before
// startScenes runs the fallback scene.
SceneManager makeInitialManager() {
  return SceneManager{&FallbackScene, &FallbackScene, &FallbackScene,
                      &drawFallback,  &drawFallback,  &drawFallback,
                      nullptr,        0u,             0};
}

SceneManager g_manager = makeInitialManager();

void setPlayersEnabled(bool enabled) {
  for (int i = 0; i < 2; ++i) {
    if (Controller* controller = InputSystem::player(i)) controller->setEnabled(enabled);
  }
}

// Each step function returns true when its fade has completed.

bool stepFadeIn() {
  // Raises blue, then green, then red, by 1/16 per tick. From black that takes 48 steps, and the
  // 49th call finds all three at 1 and reports completion.
  Color& t = globalTint;
  if (t.b < 1.0f) {
    t.b += kStep16;
  } else if (t.g < 1.0f) {
    t.g += kStep16;
  } else if (t.r < 1.0f) {
    t.r += kStep16;
  } else {
    return true;
  }
  return false;
}

// Lowers red, then green, then blue, by 1/16 per tick. From white, the 49th call clears the
// overlay and completes; until then a leftover overlay is multiplied by the current tint each
// tick, so its darkening compounds.
bool stepFadeOut() {
  Color& t = globalTint;
  bool complete = false;
  if (t.r > 0.0f) {
    t.r -= kStep16;
  } else if (t.g > 0.0f) {
    t.g -= kStep16;
  } else if (t.b > 0.0f) {
    t.b -= kStep16;
  } else {
    overlayColor = kClear;
    complete = true;
  }
  // An overlay left by a white-out darkens with the tint.
  if (overlayColor != kClear) overlayColor = Color::modulate(overlayColor, globalTint);
  return complete;
}

bool stepWhiteOut() {
  Color& o = overlayColor;
  // Completion is checked before stepping. Once red, green and blue reach 1, alpha is forced to 1
  // whatever its steps added up to, and the tint becomes opaque white.
  if (o.r >= 1.0f && o.g >= 1.0f && o.b >= 1.0f) {
    o.a = 1.0f;
    globalTint = kOpaqueWhite;
    return true;
  }
  if (o.a < 1.0f) o.a += kWhiteOutAlphaStep;
  if (o.r < 1.0f) {
    o.r += kStep16;
  } else if (o.g < 1.0f) {
    o.g += kStep16;
  } else {
    o.b += kStep16;
  }
  return false;
}

bool stepFadeFromWhite() {
  Color& o = overlayColor;
  // All four channels fall by 1/64 per tick. From opaque white, the 64th call brings them to 0 and
  // reports completion in that same call.
  if (o.r > 0.0f) o.r -= kStep64;
  if (o.g > 0.0f) o.g -= kStep64;
  if (o.b > 0.0f) o.b -= kStep64;
  if (o.a > 0.0f) o.a -= kStep64;
  return o == kClear;
}

void queueOverlay() {
  DeviceResource* overlay = DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_ID);
  if (overlay == nullptr) return;
  DrawCommand command;
  command.resource = overlay;
  command.position = Vec2{SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f};
  command.tintMode = TINT_NONE;
  command.color = Color::fromArgb(overlayColor.toArgb());
  DrawSystem::queue(command, 0);
}

void clearAndFlush(std::uint32_t argb) {
  GraphicsDevice::clearTarget(argb);
  DrawSystem::flush();
}

}  // namespace

SceneManager& SceneManager::instance() { return g_manager; }

void SceneManager::resetState() {
  g_manager = makeInitialManager();
  overlayColor = kClear;
}

bool SceneManager::startScenes() {
  SceneManager& m = g_manager;
  // Zero-filled memory from the system, like the object heap.
  m.scratch = static_cast<SceneScratch*>(
      platform::current().system().reserveMemory(sizeof(SceneScratch)));
  if (m.scratch == nullptr) return false;
  std::memset(static_cast<void*>(m.scratch), 0, sizeof(SceneScratch));

  auto* overlay = new (std::nothrow)
      ColoredPolygon(OVERLAY_ID, static_cast<float>(SCREEN_WIDTH),
                     static_cast<float>(SCREEN_HEIGHT), FILL_ADDITIVE);
  if (overlay == nullptr) return false;
  // The drawing system owns the rectangle from here on, even when its device objects failed.
  DrawSystem::registerResource(overlay);

  // Play begins at the licence scene with the tint black, so a fade-in starts from black.
  m.current = &LicenceScene;
  m.currentDraw = &drawLicence;
  m.phase = 0;
  globalTint = kOpaqueBlack;
  return true;
}

void SceneManager::stopScenes() {
  SceneManager& m = g_manager;
  // Without a block it returns at once, so a second call does nothing.
  if (m.scratch == nullptr) return;
  platform::current().system().releaseMemory(m.scratch, sizeof(SceneScratch));
  m.scratch = nullptr;
}

void SceneManager::setNext(SceneUpdate update, SceneDraw draw) {
  next = update;
  nextDraw = draw;
}

void SceneManager::setBack(SceneUpdate update, SceneDraw draw) {
  back = update;
  backDraw = draw;
}

bool SceneManager::startFadeIn() {
  // A running fade-out is replaced, so the fade-in continues from its tint; otherwise the tint
  // restarts at black. startFadeOut mirrors this from white, and the two white fades do the same
  // with the overlay.
  if (isFadingIn()) return false;
  if (isFadingOut()) {
    fadeFlags &= ~fade::OUT;  // continue from the tint the fade-out reached
  } else {
    globalTint = kOpaqueBlack;
  }
  fadeFlags |= fade::IN;
  return true;
}

bool SceneManager::startFadeOut() {
  if (isFadingOut()) return false;
  if (isFadingIn()) {
    fadeFlags &= ~fade::IN;
  } else {
    globalTint = kOpaqueWhite;
  }
  fadeFlags |= fade::OUT;
  return true;
}

bool SceneManager::startWhiteOut() {
  if (isWhitingOut()) return false;
  if (isFadingFromWhite()) {
    fadeFlags &= ~fade::FROM_WHITE;
  } else {
    overlayColor = kClear;
  }
  fadeFlags |= fade::WHITE_OUT;
  return true;
}

bool SceneManager::startFadeFromWhite() {
  if (isFadingFromWhite()) return false;
  if (isWhitingOut()) {
    fadeFlags &= ~fade::WHITE_OUT;
  } else {
    overlayColor = kOpaqueWhite;
  }
  fadeFlags |= fade::FROM_WHITE;
  return true;
}

namespace {

SceneFailureAction g_failureAction = nullptr;

}  // namespace

std::string describeSceneFailure(std::exception_ptr caught) {
  if (!caught) return "a scene failed";
  try {
    // Rethrowing is how the exception's type is found; each handler turns one type into a text.
    std::rethrow_exception(caught);
  } catch (const ArchiveLoadError& error) {
    return describeLoadError(error);
  } catch (const ArchiveMissing& missing) {
    return "graphics archive " + std::to_string(missing.identifier) + " is not loaded";
  } catch (const FontMissing&) {
    return "the program font is not loaded";
  } catch (const std::bad_alloc&) {
    return "out of memory or object slots";
  } catch (const std::exception& error) {
    return error.what();
  } catch (int code) {
    return "failure code " + std::to_string(code);
  } catch (...) {
  }
  return "a scene failed";
}

SceneResult SceneManager::fail(const std::string& reason) {
  // With no reason given, the text comes from the exception being handled. Called outside a
  // handler there is none, and the generic text is used.
  reportProblem((reason.empty() ? describeSceneFailure(std::current_exception()) : reason) +
                "; showing the fallback screen");
  // Returning Back makes tick move the back slot into current, so the next tick runs the fallback
  // scene and the failed scene goes to next.
  setBack(&FallbackScene, &drawFallback);
  if (g_failureAction != nullptr) g_failureAction();
  return SceneResult::Back;
}

SceneFailureAction setSceneFailureAction(SceneFailureAction action) {
  const SceneFailureAction previous = g_failureAction;
  g_failureAction = action;
  return previous;
}

// When a fade-in and a fade from white are both set, the fade from white waits until the fade-in
// is done.
void stepFades(SceneManager& m) {
  // At most one fade moves per tick; the tint fades and the white-out go before the fade from
  // white.
  if (m.fadeFlags & fade::WHITE_OUT) {
    if (stepWhiteOut()) m.fadeFlags &= ~fade::WHITE_OUT;
  } else if (m.fadeFlags & fade::OUT) {
    if (stepFadeOut()) m.fadeFlags &= ~fade::OUT;
  } else if (m.fadeFlags & fade::IN) {
    if (stepFadeIn()) m.fadeFlags &= ~fade::IN;
  } else if (m.fadeFlags & fade::FROM_WHITE) {
    if (stepFadeFromWhite()) m.fadeFlags &= ~fade::FROM_WHITE;
  }
}

void SceneManager::tick() {
  SceneManager& m = g_manager;
  DrawSystem::clearQueue();
  // A scene's first tick usually loads files: its lag is not made up by skipping frames.
  host::allowFrameSkip(m.hasStarted());

  // The current scene runs; failing that, the back scene, then the next one. With none at all, the
  // tick ends before any fade moves.
  SceneUpdate update = m.current ? m.current : (m.back ? m.back : m.next);
  if (update == nullptr) {
    host::allowFrameSkip(false);
    return;
  }

  stepFades(m);

  const SceneResult result = update(m);
  // Any switch resets the phase, so the scene switched to starts at its phase 0.
  if (result != SceneResult::Stay) m.phase = 0;
  // Advance: current moves to back and next moves to current. Next keeps its value, so two slots
  // name the same scene until setNext.
  if (result == SceneResult::Advance) {
    m.back = m.current;
    m.backDraw = m.currentDraw;
    m.current = m.next;
    m.currentDraw = m.nextDraw;
  } else if (result == SceneResult::Back) {
    // Back: current moves to next and back moves to current. Back keeps its value.
    m.next = m.current;
    m.nextDraw = m.currentDraw;
    m.current = m.back;
    m.currentDraw = m.backDraw;
  }

  if (overlayColor != kClear) queueOverlay();
  queueControllerNotices();
  queueStageNotice();
}

void SceneManager::render() {
  const SceneManager& m = g_manager;
  // Uses the same current, back, next order that tick uses to pick its scene.
  SceneDraw draw = m.currentDraw ? m.currentDraw : (m.backDraw ? m.backDraw : m.nextDraw);
  if (draw != nullptr) {
    draw();
  } else {
    GraphicsDevice::clearTarget(0x00000000u);
  }
}

void drawBlack() {
  // Each standard draw function enables both players again, undoing what the fallback scene turns
  // off, then clears to its colour.
  setPlayersEnabled(true);
  clearAndFlush(0x00000000u);
}

void drawLicence() {
  setPlayersEnabled(true);
  // The licence screen is a plain clear in the tint's colour, so the fades show on it directly.
  clearAndFlush(globalTint.toArgb());
}

void drawRecruiting() {
  setPlayersEnabled(true);
  clearAndFlush(0xFFEEEEEEu);
}

void drawStaffRoll() {
  setPlayersEnabled(true);
  clearAndFlush(0xFF000000u);
}

void drawFallback() { GraphicsDevice::clearTarget(kFallbackGreen); }

SceneResult FallbackScene(SceneManager& m) {
  if (m.phase == 0) {
    ++m.phase;
    // A tint fade ends with the tint at white, and only the fade-out flag is cleared. A fade-in
    // left set then completes on the next stepFades, since every channel is already at 1.
    if (m.fadeFlags & (fade::OUT | fade::IN)) {
      globalTint = kOpaqueWhite;
      m.fadeFlags &= ~fade::OUT;
    }
    // Likewise the overlay is cleared. A fade from white left set then completes at once, as the
    // overlay is already clear.
    if (m.fadeFlags & (fade::WHITE_OUT | fade::FROM_WHITE)) {
      overlayColor = kClear;
      m.fadeFlags &= ~fade::WHITE_OUT;
    }
    SoundSystem::shutdownSound();
  }
  // Every tick keeps the players disabled, and this scene never leaves on its own.
  setPlayersEnabled(false);
  return SceneResult::Stay;
}

}  // namespace vk
