// SceneManager: the one record that holds the current scene (a pair of plain functions), the
// scenes waiting in the next and back slots, the screen-wide colour fades and the 256-byte scratch
// block through which scenes keep counters and pass choices on.
//
// tick and render serve the engine's update and render hooks; startScenes and stopScenes are
// called by start-up and shutdown. Scenes reach the manager through the reference they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/color.h"
#include "core/game_clock.h"
#include "core/real.h"

namespace vk {

// What a scene's update asks of the manager.
enum class SceneResult : int { Stay = 0, Advance = 1, Back = 2 };

struct SceneManager;
using SceneUpdate = SceneResult (*)(SceneManager& manager);
using SceneDraw = void (*)();

// The block every scene shares. Zeroed once at start and never cleared again, so values survive
// scene changes. Fields stand at fixed offsets (checked below). The staff roll's page and the lap
// game's side bits share one place: the two scenes never run at the same time. The lap fields are
// used only by a stage whose block names the lap game (stages/lap_game.h).
struct SceneScratch {
  std::int32_t sceneTimer;   // countdown of the current step, or the stage's frame counter
  std::uint8_t sceneFlags;   // bit 0 / bit 1: player 1's / 2's character (0 Vesko, 1 Rokko);
                             // bit 7: two players; the staff roll's skip request (0 or 1)
  std::uint8_t reserved5[3];
  union {
    std::int32_t staffPage;  // the staff roll's page
    std::uint32_t lapSides;  // lap game: bit i, PlayerTable entry i last seen left of centre
  };
  std::uint8_t stageMusic;   // stage: low four bits the music number, bits 6-7 the characters'
  std::uint8_t reserved13[3];
  std::int32_t lapBonus;     // lap game: rings the next lap pays
  std::int32_t lapFactor;    // lap game: the bonus's multiplier, 1/256 units
  std::uint8_t stageIndex;   // the stage chosen in the stage menu
  std::uint8_t reserved25[3];
  std::uint32_t ringCount;
  GameClock stageClock;
  std::uint8_t reserved35;
  std::uint32_t score;
  std::int32_t superTicks;
  RealVec stageOrigin;
  std::uint32_t stageArchiveId;
  std::uint8_t spare[256 - 56];  // further fields of the stage
};
static_assert(sizeof(SceneScratch) == 256);
static_assert(offsetof(SceneScratch, sceneTimer) == 0);
static_assert(offsetof(SceneScratch, sceneFlags) == 4);
static_assert(offsetof(SceneScratch, staffPage) == 8);
static_assert(offsetof(SceneScratch, lapSides) == 8);
static_assert(offsetof(SceneScratch, stageMusic) == 12);
static_assert(offsetof(SceneScratch, lapBonus) == 16);
static_assert(offsetof(SceneScratch, lapFactor) == 20);
static_assert(offsetof(SceneScratch, stageIndex) == 24);
static_assert(offsetof(SceneScratch, ringCount) == 28);
static_assert(offsetof(SceneScratch, stageClock) == 32);
static_assert(offsetof(SceneScratch, score) == 36);
static_assert(offsetof(SceneScratch, superTicks) == 40);
static_assert(offsetof(SceneScratch, stageOrigin) == 44);
static_assert(offsetof(SceneScratch, stageArchiveId) == 52);

// sceneFlags bits.
inline constexpr std::uint8_t PLAYER1_ROKKO = 0x01;
inline constexpr std::uint8_t PLAYER2_ROKKO = 0x02;
inline constexpr std::uint8_t TWO_PLAYERS = 0x80;

// Fade flags; no other bits of the flags word are ever set.
namespace fade {
inline constexpr std::uint32_t FROM_WHITE = 0x00000400u;  // overlayColor, white to clear
inline constexpr std::uint32_t IN = 0x00008000u;          // globalTint, black to white
inline constexpr std::uint32_t WHITE_OUT = 0x40000000u;   // overlayColor, clear to white
inline constexpr std::uint32_t OUT = 0x80000000u;         // globalTint, white to black
}  // namespace fade

// The colour of the full-screen additive rectangle drawn over the scene; (0, 0, 0, 0) draws none.
extern Color overlayColor;

// Identifier of the overlay rectangle among the coloured polygons.
inline constexpr std::int32_t OVERLAY_ID = -5;

// Identifier of the program font among the bitmap fonts.
inline constexpr std::int32_t FONT_ID = 0xC58A615;

struct SceneManager {
  SceneUpdate current;
  SceneUpdate next;
  SceneUpdate back;
  SceneDraw currentDraw;
  SceneDraw nextDraw;
  SceneDraw backDraw;
  SceneScratch* scratch;
  std::uint32_t fadeFlags;
  std::uint8_t phase;  // the current scene's step counter; 0 on a scene's first tick

  // The one manager. Before startScenes every slot holds the fallback scene.
  static SceneManager& instance();

  // Allocates and zeroes the scratch, creates and registers the overlay rectangle, enters the
  // licence scene and makes globalTint opaque black. False when an allocation fails.
  static bool startScenes();
  // Frees the scratch; tolerates a manager that never started.
  static void stopScenes();

  static void tick();    // the update hook: one simulation tick
  static void render();  // the render hook: one drawn frame

  // Back to the state before startScenes (fallback in every slot, no scratch, flags 0, phase 0).
  // Frees nothing: stopScenes first.
  static void resetState();

  bool hasStarted() const { return phase != 0; }
  void setNext(SceneUpdate update, SceneDraw draw);
  void setBack(SceneUpdate update, SceneDraw draw);

  // Each returns false and does nothing when its own fade already runs.
  bool startFadeIn();
  bool startFadeOut();
  bool startWhiteOut();
  bool startFadeFromWhite();
  bool isFadingIn() const { return (fadeFlags & fade::IN) != 0; }
  bool isFadingOut() const { return (fadeFlags & fade::OUT) != 0; }
  bool isWhitingOut() const { return (fadeFlags & fade::WHITE_OUT) != 0; }
  bool isFadingFromWhite() const { return (fadeFlags & fade::FROM_WHITE) != 0; }

  // A scene's error handler: the fallback scene goes into back; the caller returns the result.
  // Called from inside a catch block, it reports what was caught (the file and the reason for an
  // archive that cannot be loaded, core/problem_report.h), or the reason the scene gives, then runs
  // the failure action if one is set.
  SceneResult fail(const std::string& reason = {});
};

// What else a scene failure does, once reported (a directly started stage ends the program);
// nullptr: nothing. Returns the previous action.
// What a caught failure says, in words (an archive's path and its failure, a missing resource, an
// exception's text, or the integer a constructor threw).
std::string describeSceneFailure(std::exception_ptr failure);

using SceneFailureAction = void (*)();
SceneFailureAction setSceneFailureAction(SceneFailureAction action);

// One step of the fade that the flags choose (WhiteOut, FadeOut, FadeIn, then FadeFromWhite);
// clears the flag of a fade that completes. Exposed for tests; tick calls it.
void stepFades(SceneManager& manager);

// The standard draw functions.
void drawBlack();
void drawLicence();
void drawRecruiting();
void drawStaffRoll();
void drawFallback();

// The scene shown after a failure: dark green, sound stopped, input disabled.
SceneResult FallbackScene(SceneManager& manager);

}  // namespace vk
