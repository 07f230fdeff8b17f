// The title's steps by phase. Timings in ticks: text card 120, black pause 60, title picture 240,
// white flash 6, player select 240; the fades take 49 ticks each and the fade from white 64.
#include "scenes/title_scene.h"

#include "assets/graphics_archive.h"
#include "audio/sound_system.h"
#include "core/object_heap.h"
#include "input/input_system.h"
#include "objects/game_object.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/scene_text.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/stage_slots.h"
#include "scenes/title_objects.h"

namespace vk {

const char16_t* const TITLE_CARD_TEXT = u"  *PRESENTED IN\n   *FOUR TIMES\n   *RESOLUTION";
const char16_t* const TITLE_NOTICE_TEXT = u"\u00A9 2026 THE VESKORUN PROJECT";

namespace {

constexpr Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The phase timers count down by one per tick, so a value of 120 keeps its phase for 120 ticks.
constexpr std::int32_t kCardTicks = 120;
constexpr std::int32_t kPauseTicks = 60;
constexpr std::int32_t kPictureTicks = 240;
constexpr std::int32_t kFlashTicks = 6;
constexpr std::int32_t kSelectTicks = 240;
constexpr std::int32_t kStartExtraTicks = 240;
constexpr std::int32_t kEarlyStartTicks = 480;
constexpr int kTitleMusic = 0;

constexpr Vec2 kCentre{640.0f, 480.0f};
constexpr Vec2 kTopBand{0.0f, 0.0f};
constexpr Vec2 kBottomBand{0.0f, 832.0f};
constexpr Vec2 kNotice{640.0f, 896.0f};
const RealVec kEmblemPlace{768.0f, 330.0f};
const RealVec kFollowerPlace{490.0f, 344.0f};
const RealVec kPlayer1Selector{832.0f, 128.0f};
const RealVec kPlayer2Selector{832.0f, 814.0f};

// updatePass is given an empty player table, and the title routines ignore it.
PlayerTable g_noPlayers;

Controller* player(int index) { return InputSystem::player(index); }

Buttons pressedBy(int index) {
  Controller* c = player(index);
  return c != nullptr ? c->pressed() : 0;
}

// Each selector goes into a fixed slot so that removePlayer2Selector can find player 2's again.
void createSelector(SceneScratch& s, int bit) {
  const int slot = bit == 0 ? PLAYER1_SELECTOR_SLOT : PLAYER2_SELECTOR_SLOT;
  new (ObjectHeap::allocateAt(slot))
      PlayerSelector(bit == 0 ? kPlayer1Selector : kPlayer2Selector, player(bit), &s.sceneFlags,
                     bit);
}

void createSelectors(SceneScratch& s) {
  createSelector(s, 0);
  if (s.sceneFlags & TWO_PLAYERS) createSelector(s, 1);
}

void removePlayer2Selector() {
  if (ObjectHeap::isFree(PLAYER2_SELECTOR_SLOT)) return;
  delete static_cast<GameObject*>(ObjectHeap::slot(PLAYER2_SELECTOR_SLOT));
}

void releaseArchives() {
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, TITLE_ARCHIVE_ID);
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, PSELECT_ARCHIVE_ID);
}

// Title objects queue their frames from their update routines. Running this between picture frames
// therefore layers them between those frames.
void runObjects() {
  updatePass(&g_noPlayers);
  drawPass();
}

void drawScene(int phase) {
  DeviceResource* title = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, TITLE_ARCHIVE_ID);
  DeviceResource* font = programFont();
  // Phases 0 to 3 show the text card, phases 4 and 5 the picture, and phases 6 to 8 the picture
  // during the black tint and flash. From phase 9 the heap holds only selectors, so the emblem and
  // follower are drawn here at their final places.
  if (phase <= 3) {
    queueText(font, Vec2{96.0f, 352.0f}, TITLE_CARD_TEXT, TITLE_CARD_FACE, 0xFFEEEEEEu, TINT_GLOBAL, 0);
  } else if (phase <= 5) {
    queueFrame(title, 4, kCentre, 0, TINT_GLOBAL);
    queueFrame(title, 3, kCentre, 0, TINT_GLOBAL);
    runObjects();
    queueFrame(title, 2, kCentre, 0, TINT_GLOBAL);
  } else if (phase <= 8) {
    // The tint is black until the flash: only the tint-free pictures show.
    queueFrame(title, 4, kCentre, 0, TINT_NONE);
    queueFrame(title, 3, kCentre, 0, TINT_NONE);
    runObjects();
    queueFrame(title, 2, kCentre, 0, TINT_NONE);
    queueFrame(title, 1, kBottomBand, 4, TINT_GLOBAL);
    queueFrame(title, 0, kTopBand, 4, TINT_GLOBAL);
    queueText(font, kNotice, TITLE_NOTICE_TEXT, TITLE_NOTICE_FACE, 0xFFEEEEEEu, TINT_NONE, 0);
  } else {
    queueFrame(title, 4, kCentre, 0, TINT_GLOBAL);
    queueFrame(title, 3, kCentre, 0, TINT_GLOBAL);
    const Vec2 emblem{kEmblemPlace.x.value(), kEmblemPlace.y.value()};
    queueFrame(title, 10, emblem, 0, TINT_GLOBAL);
    queueFrame(title, 9, emblem, 0, TINT_GLOBAL);
    queueFrame(title, 11, Vec2{kFollowerPlace.x.value(), kFollowerPlace.y.value()}, 0,
               TINT_GLOBAL);
    runObjects();
    queueFrame(title, 2, kCentre, 0, TINT_GLOBAL);
    queueFrame(title, 1, kBottomBand, 4, TINT_GLOBAL);
    queueFrame(title, 0, kTopBand, 4, TINT_GLOBAL);
    queueText(font, kNotice, TITLE_NOTICE_TEXT, TITLE_NOTICE_FACE, 0xFFEEEEEEu, TINT_GLOBAL, 0);
  }
}

// Returns true when the scene has finished and must return Advance.
bool step(SceneManager& m, SceneScratch& s) {
  // Each phase either waits for a fade to end or counts sceneTimer down to 0, then sets up the
  // next phase.
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.startFadeIn();
      // Both archives are registered on every entry and released by identifier in phase 10.
      DrawSystem::registerResource(new GraphicsArchive(TITLE_ARCHIVE_PATH));
      DrawSystem::registerResource(new GraphicsArchive(PSELECT_ARCHIVE_PATH));
      ObjectHeap::clearAll();
      SoundSystem::stopMusic();
      // The demo stage is the next scene unless player 1 presses START in phase 9, which replaces
      // it with the stage select.
      m.setNext(&DemoStageScene, &drawBlack);
      break;
    case 1:
      if (!m.isFadingIn()) {
        ++m.phase;
        s.sceneTimer = kCardTicks;
      }
      break;
    case 2:
      if (--s.sceneTimer == 0) {
        ++m.phase;
        m.startFadeOut();
      }
      break;
    case 3:
      if (!m.isFadingOut()) {
        ++m.phase;
        s.sceneTimer = kPauseTicks;
      }
      break;
    case 4:
      if (--s.sceneTimer == 0) {
        ++m.phase;
        m.startFadeIn();
        SoundSystem::playMusic(kTitleMusic);
      }
      break;
    case 5:
      if (!m.isFadingIn()) {
        ++m.phase;
        s.sceneTimer = kPictureTicks;
        // The emblem is created when the black tint starts, so only the tint-free pictures and the
        // emblem show.
        globalTint = kOpaqueBlack;
        createObject<TitleEmblem>(kEmblemPlace, 0);
      }
      break;
    case 6:
      if (--s.sceneTimer == 0) {
        ++m.phase;
        s.sceneTimer = kFlashTicks;
        overlayColor = kOpaqueWhite;
        globalTint = kOpaqueWhite;
      }
      break;
    case 7:
      if (--s.sceneTimer == 0) {
        ++m.phase;
        m.startFadeFromWhite();
      }
      break;
    case 8:
      if (!m.isFadingFromWhite()) {
        ++m.phase;
        s.sceneTimer = kSelectTicks;
        // Clearing the heap removes the emblem and follower before the selectors take their slots.
        ObjectHeap::clearAll();
        createSelectors(s);
      }
      break;
    case 9:
      // In phase 9, each tick reapplies a black overlay and white tint. When the timer reaches 0,
      // the scene fades out.
      if (--s.sceneTimer > 0) {
        overlayColor = kOpaqueBlack;
        globalTint = kOpaqueWhite;
      } else {
        ++m.phase;
        m.startFadeOut();
        SoundSystem::fadeOutMusic(1000);
      }
      break;
    case 10:
      if (!m.isFadingOut()) {
        // True is returned only after the closing fade has finished, so TitleScene answers Advance
        // one tick after it ends.
        releaseArchives();
        SoundSystem::stopMusic();
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

// An early START skips to player select. For example, in phase 6 with 100 ticks left, the select
// lasts 340 ticks. Before phase 5 the timer is set to 480 instead, and the music that phase 4
// would have started is started here. A second START in phase 9 chooses the stage select. Player
// 2's START in phase 9 toggles two-player mode, but only when player 2 has its own controller.
void handleStart(SceneManager& m, SceneScratch& s) {
  const Buttons player1 = pressedBy(0);
  if ((player1 & button::START) && m.phase < 9) {
    s.sceneTimer += kStartExtraTicks;
    ObjectHeap::clearAll();
    createSelectors(s);
    if (m.phase < 5) {
      SoundSystem::playMusic(kTitleMusic);
      s.sceneTimer = kEarlyStartTicks;
    }
    m.phase = 9;
  } else if ((player1 & button::START) && m.phase == 9) {
    m.setNext(&StageSelectScene, &drawBlack);
    m.phase = 10;
    m.startFadeOut();
    SoundSystem::fadeOutMusic(1000);
  } else if (m.phase == 9 && (pressedBy(1) & button::START) && player(1) != player(0)) {
    s.sceneFlags = static_cast<std::uint8_t>(s.sceneFlags ^ TWO_PLAYERS);
    if (s.sceneFlags & TWO_PLAYERS) {
      createSelector(s, 1);
    } else {
      removePlayer2Selector();
    }
  }
}

}  // namespace

// Each tick runs step, then drawing, then START handling. A phase change made by START is drawn on
// the next tick. Any exception, such as ArchiveMissing from a selector, makes the scene fail.
SceneResult TitleScene(SceneManager& m) {
  SceneScratch& s = *m.scratch;
  try {
    if (step(m, s)) return SceneResult::Advance;
    // Both controllers are disabled for the closing fade of phase 10.
    if (m.phase > 9) {
      for (int i = 0; i < 2; ++i) {
        if (Controller* c = player(i)) c->setEnabled(false);
      }
    }
    drawScene(m.phase);
    handleStart(m, s);
  } catch (...) {
    return m.fail();
  }
  return SceneResult::Stay;
}

}  // namespace vk
