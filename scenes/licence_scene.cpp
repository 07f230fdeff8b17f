// The licence screen's steps. Timings in ticks: picture 0 held 240 between its fades, picture 1
// shown 120 (the first of them shares its tick with the end of the fade-out).
#include "scenes/licence_scene.h"

#include "assets/bitmap_font.h"
#include "assets/font_faces.h"
#include "assets/graphics_archive.h"
#include "audio/sound_system.h"
#include "core/object_heap.h"
#include "input/input_system.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/scene_text.h"
#include "scenes/title_scene.h"

namespace vk {

namespace {

constexpr std::int32_t kHoldTicks = 240;
constexpr std::int32_t kSecondPictureTicks = 120;
constexpr Vec2 kCentre{640.0f, 480.0f};

void loadScene() {
  DrawSystem::releaseAllButOverlay();
  loadProgramFont();
  DrawSystem::registerResource(new GraphicsArchive(LICENCE_ARCHIVE_PATH));
}

}  // namespace

void loadProgramFont() {
  const auto& faces = programFontFaces();
  DrawSystem::registerResource(
      new BitmapFont(FONT_ARCHIVE_PATH, faces.data(), static_cast<int>(faces.size())));
}

SceneResult LicenceScene(SceneManager& m) {
  SceneScratch& s = *m.scratch;
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.startFadeIn();
      // Picture 0 is held 240 ticks in phase 2, which alone counts this down; the fade-in of phase
      // 1 leaves it untouched.
      s.sceneTimer = kHoldTicks;
      s.sceneFlags = 0;
      try {
        // Loading releases the earlier scenes' resources first; any exception from it ends the
        // scene through m.fail().
        loadScene();
      } catch (...) {
        return m.fail();
      }
      ObjectHeap::clearAll();
      SoundSystem::stopMusic();
      m.setNext(&TitleScene, &drawBlack);
      break;
    case 1:
      if (!m.isFadingIn()) ++m.phase;
      break;
    case 2:
      // When the hold ends the fade-out starts; phase 3 waits for it to finish.
      if (--s.sceneTimer == 0) {
        ++m.phase;
        m.startFadeOut();
      }
      break;
    case 3:
      if (m.isFadingOut()) break;
      ++m.phase;
      s.sceneTimer = kSecondPictureTicks;
      // Falling through makes the first of the 120 ticks the tick the fade-out ends, so picture 1
      // appears that same tick.
      [[fallthrough]];
    case 4:
      if (--s.sceneTimer <= 0) {
        // Only the licence archive is released; the font stays registered.
        DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, LICENCE_ARCHIVE_ID);
        return SceneResult::Advance;
      }
      break;
    default:
      break;
  }

  if (DeviceResource* pictures =
          DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, LICENCE_ARCHIVE_ID)) {
    // Phases up to 3 show picture 0 under the global tint, so the fades act on it; picture 1 draws
    // untinted.
    if (m.phase <= 3) {
      queueFrame(pictures, 0, kCentre, 0, TINT_GLOBAL);
    } else {
      queueFrame(pictures, 1, kCentre, 0, TINT_NONE);
    }
  }

  Controller* player1 = InputSystem::player(0);
  // START skips to the fade-out only before phase 3; later presses change nothing.
  if (m.phase < 3 && player1 != nullptr && (player1->pressed() & button::START)) {
    m.startFadeOut();
    m.phase = 3;
  }
  return SceneResult::Stay;
}

}  // namespace vk
