// The staff roll's pages and its steps. Timings in ticks: 240 before the licence screen, 360 on
// the title card, 120 on every other page; each fade takes 49 ticks as the scene sees it.
#include "scenes/staff_roll_scene.h"

#include "audio/sound_system.h"
#include "core/object_heap.h"
#include "input/input_system.h"
#include "render/draw_command.h"
#include "scenes/licence_scene.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

// Pages are laid out for face 1 (64-pixel lines): headings on row 320, bodies from row 448.
constexpr float kHeadingY = 320.0f;
constexpr float kBodyY = 448.0f;

// Every page but the title card goes through here, so all headings share row 320 and all bodies
// row 448; the title card is written out with its own row 416 and an empty body.
constexpr StaffPage page(float headingX, const char16_t* heading, float bodyX,
                         const char16_t* body) {
  return StaffPage{headingX, kHeadingY, heading, bodyX, kBodyY, body};
}

constexpr std::uint32_t kHeadingColor = 0xFFEEEE00u;
constexpr std::uint32_t kBodyColor = 0xFFEEEEEEu;

constexpr std::int32_t kTitleCardTicks = 360;
constexpr std::int32_t kPageTicks = 120;
// Used twice: as the first timer value, which phase 1 always replaces, and as the wait after the
// last fade-out before the licence scene returns.
constexpr std::int32_t kClosingTicks = 240;
constexpr int kStaffMusic = 3;

}  // namespace

const StaffPage STAFF_PAGES[STAFF_PAGE_COUNT] = {
    {320.0f, 416.0f, u"   VESKORUN\n     STAFF", 0.0f, 0.0f, u""},
    page(320.0f, u"PRODUCED BY", 320.0f, u"THE VESKORUN\nPROJECT"),
    page(320.0f, u"GAME DESIGN", 320.0f, u"THE VESKORUN\nDESIGN TEAM"),
    page(192.0f, u"ENGINE PROGRAMMING", 320.0f, u"CORE RUNTIME\nOBJECT HEAP\nSCENE FLOW"),
    page(192.0f, u"CHARACTER PHYSICS", 320.0f, u"GROUND AND AIR\nROLLING AND DASH\nGLIDE AND CLIMB"),
    page(192.0f, u"TERRAIN COLLISION", 320.0f, u"SENSORS AND\nTERRAIN RESPONSE"),
    page(320.0f, u"RENDERING", 256.0f, u"DRAWING SYSTEM\nWAVE EFFECT\nOPENGL 3.3 CORE"),
    page(320.0f, u"INPUT", 256.0f, u"CONTROLLERS\nRECORDING AND\nREPLAY"),
    page(256.0f, u"SOUND SYSTEM", 320.0f, u"LIBVORBIS\nLIBOGG"),
    page(320.0f, u"MUSIC", 192.0f, u"SONG TEXTS BY THE\nMUSIC TEAM, PLAYED\nBY OUR OWN SYNTH"),
    page(256.0f, u"CHARACTER ART", 256.0f, u"SVG RIGS BY\nTHE ART TEAM\nLIBRSVG"),
    page(320.0f, u"STAGE ART", 256.0f, u"DRAWN WITH CAIRO\nFROM STAGE TEXTS"),
    page(320.0f, u"FONT DESIGN", 256.0f, u"STROKE GLYPHS BY\nTHE ART TEAM"),
    page(320.0f, u"TOOLS", 256.0f, u"CONTENT PIPELINE\nARCHIVE PACKER\nFONT TOOL"),
    page(320.0f, u"BUILT WITH", 320.0f, u"SDL 2\nDEAR IMGUI\nCMAKE\nGOOGLETEST"),
    page(320.0f, u"TESTING", 192.0f, u"HEADLESS PLATFORM\nGOLDEN TRACES"),
    page(256.0f, u"STAGE DESIGN", 320.0f, u"THE VESKORUN\nSTAGE TEAM"),
    page(256.0f, u"SPECIAL THANKS", 256.0f, u"EVERY PLAYER\nEVERY TESTER\nOPEN SOURCE\nCOMMUNITY"),
    page(320.0f, u"PRESENTED BY", 320.0f, u"THE VESKORUN\nPROJECT"),
};

// Phases: 0 set-up, 1 wait for the fade-in, 2 hold the page, 3 wait for the fade-out then move on,
// 4 closing wait; each page loops through phases 1 to 3.
SceneResult StaffRollScene(SceneManager& m) {
  SceneScratch& s = *m.scratch;
  switch (m.phase) {
    case 0:
      ++m.phase;
      m.startFadeIn();
      s.sceneTimer = kClosingTicks;
      // sceneFlags is shared, so this also clears the character and two-player bits a stage left
      // there.
      s.sceneFlags = 0;  // skip request
      s.staffPage = 0;
      // The Back result of phase 4 thus leads to the licence scene.
      m.setBack(&LicenceScene, &drawLicence);
      ObjectHeap::clearAll();
      SoundSystem::playMusic(kStaffMusic);
      break;
    case 1:
      if (!m.isFadingIn()) {
        ++m.phase;
        // Page 0 gets 360 ticks and every later page 120, since the page is already advanced when
        // phase 1 runs again.
        s.sceneTimer = s.staffPage == 0 ? kTitleCardTicks : kPageTicks;
      }
      break;
    case 2:
      // Pre-decrement: a timer of 120 reaches 0 on the 120th tick of phase 2, which then starts
      // the fade-out.
      if (--s.sceneTimer == 0) {
        ++m.phase;
        m.startFadeOut();
      }
      break;
    case 3:
      if (!m.isFadingOut()) {
        ++s.staffPage;
        // After page 18 the index becomes 19 and the roll closes; a set skip request closes it
        // after any page; returning here skips drawing on that tick.
        if (s.staffPage > STAFF_PAGE_COUNT - 1 || s.sceneFlags != 0) {
          ++m.phase;
          s.sceneTimer = kClosingTicks;
          SoundSystem::fadeOutMusic(2000);
          return SceneResult::Stay;
        }
        // Any other page goes round again from phase 1 with a new fade-in.
        m.phase = 1;
        m.startFadeIn();
      }
      break;
    case 4:
      if (--s.sceneTimer <= 0) return SceneResult::Back;
      break;
    default:
      break;
  }

  // Once the index passes the last page, phase 4 draws no text.
  if (s.staffPage >= 0 && s.staffPage < STAFF_PAGE_COUNT) {
    const StaffPage& p = STAFF_PAGES[s.staffPage];
    DeviceResource* font = programFont();
    queueText(font, Vec2{p.headingX, p.headingY}, p.heading, STAFF_FACE, kHeadingColor, TINT_GLOBAL, 0);
    queueText(font, Vec2{p.bodyX, p.bodyY}, p.body, STAFF_FACE, kBodyColor, TINT_GLOBAL, 0);
  }

  Controller* player1 = InputSystem::player(0);
  // START counts only up to phase 2; jumping to phase 3 with the skip flag set makes phase 3 close
  // the roll once the fade-out ends.
  if (m.phase < 3 && player1 != nullptr && (player1->pressed() & button::START)) {
    m.startFadeOut();
    s.sceneFlags = 1;
    m.phase = 3;
  }
  return SceneResult::Stay;
}

}  // namespace vk
