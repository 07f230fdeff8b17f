// The scene manager: start state, slot switching on Advance and Back, the four fades with their
// colour steps and precedence, the overlay rule, frame-skip permission and the fallback scene.
#include <gtest/gtest.h>

#include <vector>

#include "render/colored_polygon.h"
#include "render/draw_command.h"
#include "scenes/licence_scene.h"
#include "shell/main_loop.h"
#include "scenes/scene_fixture.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

// Colours the tests compare tint and overlay against; kClear is transparent black, the overlay
// value that the tests expect once a fade-out or a fade from white has settled.
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// Scenes for driving the manager: each records its calls and answers from a script.
std::vector<char> g_calls;
// What sceneA returns on its next tick. SetUp resets it to Stay because globals outlive each test.
SceneResult g_answer = SceneResult::Stay;

// sceneA logs 'A' and answers from the script. sceneB logs 'B' and always stays, so once sceneB is
// current the slots stop rotating.
SceneResult sceneA(SceneManager&) {
  g_calls.push_back('A');
  return g_answer;
}
SceneResult sceneB(SceneManager&) {
  g_calls.push_back('B');
  return SceneResult::Stay;
}
// Empty draw functions whose only use is their distinct addresses, so the tests can check that
// each draw pointer moves together with its update pointer.
void drawA() {}
void drawB() {}

class SceneManagerTest : public SceneFixture {
 protected:
  // The base SetUp runs first, so the scene system is started before the recorded calls and the
  // answer are cleared.
  void SetUp() override {
    SceneFixture::SetUp();
    g_calls.clear();
    g_answer = SceneResult::Stay;
  }
  // Runs the fade steps alone, as tick would, until the flags are clear; returns the steps taken.
  int stepsUntilSettled(int limit = 500) {
    // The count includes the step that cleared the flags. For example, a white-out's last colour
    // phase takes 16 steps, so it reports 17.
    for (int n = 1; n <= limit; ++n) {
      stepFades(manager());
      if (manager().fadeFlags == 0) return n;
    }
    return -1;
  }
};

TEST_F(SceneManagerTest, StartEntersLicenceWithZeroScratchBlackTintAndOverlayRectangle) {
  SceneManager& m = manager();
  EXPECT_EQ(m.current, &LicenceScene);
  EXPECT_EQ(m.currentDraw, &drawLicence);
  EXPECT_EQ(m.phase, 0);
  EXPECT_EQ(m.fadeFlags, 0u);
  // The scratch area must start as 256 zero bytes.
  const auto* bytes = reinterpret_cast<const unsigned char*>(m.scratch);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(globalTint, kBlack);
  auto* overlay = dynamic_cast<ColoredPolygon*>(
      DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_ID));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->fillMode(), FILL_ADDITIVE);
  ASSERT_EQ(overlay->points().size(), 4u);
  EXPECT_EQ(overlay->points()[0].x, -640.0f);
  EXPECT_EQ(overlay->points()[2].y, 480.0f);
  // The one resource that releasing all others keeps.
  DrawSystem::releaseAllButOverlay();
  EXPECT_NE(DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_ID), nullptr);
}

TEST_F(SceneManagerTest, BeforeStartEverySlotHoldsTheFallbackScene) {
  // Resetting without starting again shows the pre-start state: the fallback in all three slots
  // and no scratch.
  SceneManager::stopScenes();
  SceneManager::resetState();
  const SceneManager& m = manager();
  for (SceneUpdate u : {m.current, m.next, m.back}) EXPECT_EQ(u, &FallbackScene);
  for (SceneDraw d : {m.currentDraw, m.nextDraw, m.backDraw}) EXPECT_EQ(d, &drawFallback);
  EXPECT_EQ(m.scratch, nullptr);
}

TEST_F(SceneManagerTest, StartFailsWhenTheScratchCannotBeAllocated) {
  SceneManager::stopScenes();
  SceneManager::resetState();
  // Only this start attempt sees the allocation fail; the flag is cleared again straight after it.
  os.systemPort.failMemory = true;
  EXPECT_FALSE(SceneManager::startScenes());
  os.systemPort.failMemory = false;
}

TEST_F(SceneManagerTest, AdvanceAndBackRotateTheSlotsAndResetPhase) {
  SceneManager& m = manager();
  enter(&sceneA, &drawA);
  m.setNext(&sceneB, &drawB);
  m.phase = 5;
  // Advance moves next into current and the old current into back, and resets phase to 0.
  g_answer = SceneResult::Advance;
  tick();
  EXPECT_EQ(m.current, &sceneB);
  EXPECT_EQ(m.currentDraw, &drawB);
  EXPECT_EQ(m.back, &sceneA);
  EXPECT_EQ(m.backDraw, &drawA);
  EXPECT_EQ(m.phase, 0);

  // Back: next takes current, current takes back.
  m.current = &sceneA;
  m.currentDraw = &drawA;
  m.setBack(&sceneB, &drawB);
  m.phase = 3;
  tick();  // sceneA answers Advance again: current <- next (sceneB)
  // The Advance tick rotated the slots again, so current and back are set once more before Back is
  // scripted.
  m.current = &sceneA;
  m.currentDraw = &drawA;
  m.setBack(&sceneB, &drawB);
  g_answer = SceneResult::Back;
  tick();
  // Back also resets phase. sceneB is now current and always answers Stay, so later ticks do not
  // rotate the slots.
  EXPECT_EQ(m.current, &sceneB);
  EXPECT_EQ(m.next, &sceneA);
  EXPECT_EQ(m.nextDraw, &drawA);
  EXPECT_EQ(m.phase, 0);

  // Stay keeps the scene's phase.
  m.phase = 7;
  tick();
  EXPECT_EQ(m.phase, 7);
}

TEST_F(SceneManagerTest, AdvanceWithEmptyNextRunsTheSceneJustLeft) {
  SceneManager& m = manager();
  enter(&sceneA, &drawA);
  g_answer = SceneResult::Advance;
  tick();
  // With next empty, Advance leaves current null. The two later ticks still log 'A', so the scene
  // in back runs.
  EXPECT_EQ(m.current, nullptr);
  EXPECT_EQ(m.back, &sceneA);
  g_answer = SceneResult::Stay;
  g_calls.clear();
  tick();
  tick();
  EXPECT_EQ(g_calls, (std::vector<char>{'A', 'A'}));
}

TEST_F(SceneManagerTest, FrameSkipFollowsPhaseAndIsRefusedWithoutAnyScene) {
  SceneManager& m = manager();
  enter(&sceneB);
  // The flag is set true first, so the assertion sees the tick write false rather than a leftover
  // value.
  loopState().frameSkipAllowed = true;
  tick();
  EXPECT_FALSE(loopState().frameSkipAllowed);  // phase 0: the scene's first tick
  m.phase = 1;
  tick();
  EXPECT_TRUE(loopState().frameSkipAllowed);
  // With every slot empty the tick refuses frame skip, even though phase is 1.
  m.current = m.next = m.back = nullptr;
  tick();
  EXPECT_FALSE(loopState().frameSkipAllowed);
}

TEST_F(SceneManagerTest, FadeInGoesBlackBlueCyanWhiteAndEndsOneStepAfterItsLastChange) {
  SceneManager& m = manager();
  // The tint starts white, so the test can see that a fade-in started from idle resets it to
  // black.
  globalTint = kWhite;
  ASSERT_TRUE(m.startFadeIn());
  EXPECT_EQ(globalTint, kBlack);
  EXPECT_FALSE(m.startFadeIn());  // already running
  struct Seen {
    int step;
    Color tint;
  };
  // The fade-in raises blue in steps of 1/16 (0.0625 after one step, full at 16), then green (0.5
  // at 24, full at 32), then red (full at 48). The flag is still set at step 48.
  const Seen table[] = {
      {1, {0.0f, 0.0f, 0.0625f, 1.0f}},
      {16, {0.0f, 0.0f, 1.0f, 1.0f}},
      {24, {0.0f, 0.5f, 1.0f, 1.0f}},
      {32, {0.0f, 1.0f, 1.0f, 1.0f}},
      {48, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  int done = 0;
  for (const Seen& s : table) {
    SCOPED_TRACE(s.step);
    while (done < s.step) {
      stepFades(m);
      ++done;
    }
    EXPECT_EQ(globalTint, s.tint);
    EXPECT_TRUE(m.isFadingIn());
  }
  // Step 49 changes no colour and only clears the flag.
  stepFades(m);
  EXPECT_FALSE(m.isFadingIn());
}

TEST_F(SceneManagerTest, FadeOutGoesWhiteCyanBlueBlackAndClearsTheOverlay) {
  SceneManager& m = manager();
  // A grey overlay shows that the fade-out darkens the overlay as well as the tint.
  overlayColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
  ASSERT_TRUE(m.startFadeOut());
  EXPECT_EQ(globalTint, kWhite);
  // The fade-out runs the channels in the reverse order of the fade-in: 16 steps take red from 1
  // to 0 and leave cyan.
  for (int i = 0; i < 16; ++i) stepFades(m);
  EXPECT_EQ(globalTint, (Color{0.0f, 1.0f, 1.0f, 1.0f}));
  // The overlay darkens with the tint on every step: its red went to 0 with the tint's.
  EXPECT_EQ(overlayColor.r, 0.0f);
  // 32 more steps take green and then blue down, 48 in all. One further step clears both the flag
  // and the overlay.
  for (int i = 0; i < 32; ++i) stepFades(m);
  EXPECT_EQ(globalTint, kBlack);
  EXPECT_TRUE(m.isFadingOut());
  stepFades(m);
  EXPECT_FALSE(m.isFadingOut());
  EXPECT_EQ(overlayColor, kClear);
}

TEST_F(SceneManagerTest, TintFadesStartedDuringTheOtherContinueFromTheCurrentTint) {
  SceneManager& m = manager();
  m.startFadeOut();
  // 16 steps empty red; 4 more take green from 1 to 0.75 (4 × 0.0625).
  for (int i = 0; i < 20; ++i) stepFades(m);  // red 0, green 0.75
  const Color reached = globalTint;
  ASSERT_EQ(reached, (Color{0.0f, 0.75f, 1.0f, 1.0f}));
  // Unlike a fade-in started from idle, which resets the tint to black, this cancels the running
  // fade-out and keeps the tint it reached.
  ASSERT_TRUE(m.startFadeIn());
  EXPECT_FALSE(m.isFadingOut());
  EXPECT_EQ(globalTint, reached);
  stepFades(m);  // blue is full: green rises
  // 0.75 + 0.0625 = 0.8125.
  EXPECT_EQ(globalTint, (Color{0.0f, 0.8125f, 1.0f, 1.0f}));

  // The same holds in reverse: a fade-out started during a fade-in does not reset the tint to
  // white.
  ASSERT_TRUE(m.startFadeOut());
  EXPECT_FALSE(m.isFadingIn());
  EXPECT_EQ(globalTint, (Color{0.0f, 0.8125f, 1.0f, 1.0f}));
  stepFades(m);  // red is 0: green falls
  EXPECT_EQ(globalTint, (Color{0.0f, 0.75f, 1.0f, 1.0f}));
}

TEST_F(SceneManagerTest, FadeInTogetherWithFadeFromWhiteRunsTheTintFirst) {
  SceneManager& m = manager();
  // The fade from white sets the overlay to white at once. It stays white through all 49 steps of
  // the tint's fade-in, and only then takes 64 more steps to reach clear.
  m.startFadeIn();
  m.startFadeFromWhite();
  EXPECT_EQ(overlayColor, kWhite);
  for (int i = 0; i < 49; ++i) {
    stepFades(m);
    ASSERT_EQ(overlayColor, kWhite) << i;
  }
  EXPECT_FALSE(m.isFadingIn());
  EXPECT_EQ(globalTint, kWhite);
  EXPECT_EQ(stepsUntilSettled(), 64);
  EXPECT_EQ(overlayColor, kClear);
}

TEST_F(SceneManagerTest, WhiteOutGoesBlackRedYellowWhiteThenFadeFromWhiteTakesOver) {
  SceneManager& m = manager();
  globalTint = kBlack;
  // From a clear overlay, the white-out raises red over 16 steps, then green over 16, then blue.
  // It ends with both overlay and tint white.
  ASSERT_TRUE(m.startWhiteOut());
  EXPECT_EQ(overlayColor, kClear);
  for (int i = 0; i < 16; ++i) stepFades(m);
  EXPECT_EQ(overlayColor.r, 1.0f);
  EXPECT_EQ(overlayColor.g, 0.0f);
  for (int i = 0; i < 16; ++i) stepFades(m);
  EXPECT_EQ(overlayColor.g, 1.0f);
  EXPECT_EQ(overlayColor.b, 0.0f);
  EXPECT_EQ(stepsUntilSettled(), 17);  // 16 blue steps and the completing one
  EXPECT_EQ(overlayColor, kWhite);
  EXPECT_EQ(globalTint, kWhite);

  // A white-out interrupted by a fade from white keeps the overlay it reached.
  m.startWhiteOut();
  overlayColor = Color{0.5f, 0.0f, 0.0f, 0.25f};
  ASSERT_TRUE(m.startFadeFromWhite());
  EXPECT_FALSE(m.isWhitingOut());
  EXPECT_EQ(overlayColor, (Color{0.5f, 0.0f, 0.0f, 0.25f}));
  EXPECT_EQ(stepsUntilSettled(), 32);
  EXPECT_EQ(overlayColor, kClear);
}

TEST_F(SceneManagerTest, WhiteOutAndFadeOutTakePrecedenceOverFadeIn) {
  SceneManager& m = manager();
  // The flags are set directly. One step moves the overlay's red by 1/16 while the black tint
  // stays put.
  m.fadeFlags = fade::IN | fade::WHITE_OUT;
  globalTint = kBlack;
  overlayColor = kClear;
  stepFades(m);
  EXPECT_EQ(globalTint, kBlack);  // the fade-in waited
  EXPECT_EQ(overlayColor.r, 0.0625f);
}

TEST_F(SceneManagerTest, OverlayIsQueuedOnlyWhenNotExactlyClear) {
  SceneManager& m = manager();
  enter(&sceneB);
  struct Case {
    Color overlay;
    bool drawn;
  };
  // Only an overlay with all four components at zero is skipped. Opaque black and an alpha of
  // 0.001 are both queued, so the test is exact equality rather than a threshold.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, 0.0f, 1.0f}, true},
      {{1.0f, 1.0f, 1.0f, 1.0f}, true},
      {{0.0f, 0.0f, 0.0f, 0.001f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlay.a);
    overlayColor = c.overlay;
    tick();
    // sceneB queues nothing, so a single command in queue 0 can only be the overlay.
    const bool found = DrawSystem::queuedCount(0) == 1;
    EXPECT_EQ(found, c.drawn);
    if (!found) continue;
    const DrawCommand& command = DrawSystem::queued(0, 0);
    EXPECT_EQ(command.resource->identifier, OVERLAY_ID);
    EXPECT_EQ(command.position, (Vec2{640.0f, 480.0f}));
    EXPECT_EQ(command.tintMode, TINT_NONE);
    EXPECT_EQ(command.color.toArgb(), c.overlay.toArgb());
  }
  (void)m;
}

// Frame 77 marks this command, so it can be told apart from the overlay command that the manager
// queues with the same resource.
SceneResult queuesOneSprite(SceneManager&) {
  DrawCommand command;
  command.resource = DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_ID);
  command.frame = 77;
  DrawSystem::queue(command, 0);
  return SceneResult::Stay;
}

TEST_F(SceneManagerTest, OverlayIsQueuedAfterTheScenesOwnSprites) {
  enter(&queuesOneSprite);
  overlayColor = kWhite;
  tick();
  // The scene's command is at index 0 and the overlay's at index 1, so the overlay is queued after
  // the scene's own sprites.
  ASSERT_EQ(DrawSystem::queuedCount(0), 2);
  EXPECT_EQ(DrawSystem::queued(0, 0).frame, 77);
  EXPECT_EQ(DrawSystem::queued(0, 1).resource->identifier, OVERLAY_ID);
}

// The scene returns whatever fail() answers, and with that the manager switches to the fallback on
// this same tick.
SceneResult failingScene(SceneManager& m) { return m.fail(); }

TEST_F(SceneManagerTest, FailShowsFallbackThatStopsFadesAndDisablesInput) {
  SceneManager& m = manager();
  enter(&failingScene);
  // Fades are started before the failure to show that the fallback stops them.
  m.startFadeIn();
  m.startWhiteOut();
  tick();
  EXPECT_EQ(m.current, &FallbackScene);
  EXPECT_EQ(m.currentDraw, &drawFallback);
  // The fallback's first tick sets phase to 1, the tint to white and the overlay to clear, ends
  // the white-out and disables both controllers.
  tick();  // the fallback's first tick
  EXPECT_EQ(m.phase, 1);
  EXPECT_EQ(globalTint, kWhite);
  EXPECT_EQ(overlayColor, kClear);
  EXPECT_FALSE(m.isWhitingOut());
  EXPECT_FALSE(player1.enabled());
  EXPECT_FALSE(player2.enabled());

  // Drawing shows dark green only and does not enable the controllers again.
  os.videoPort.counters.clears = 0;
  SceneManager::render();
  EXPECT_EQ(os.videoPort.counters.lastClear, 0xFF008000u);
  EXPECT_FALSE(player1.enabled());
  // Ten ticks with START pressed still do not leave the fallback.
  for (int i = 0; i < 10; ++i) tick(button::START);
  EXPECT_EQ(m.current, &FallbackScene);
}

TEST_F(SceneManagerTest, StandardDrawFunctionsClearToTheirColoursAndEnableInput) {
  struct Case {
    SceneDraw draw;
    std::uint32_t clear;
  };
  // Each draw function is called directly, outside a tick, with a blue tint set beforehand.
  globalTint = Color{0.0f, 0.0f, 1.0f, 1.0f};
  const Case cases[] = {
      {&drawBlack, 0x00000000u},
      {&drawLicence, 0xFF0000FFu},
      {&drawRecruiting, 0xFFEEEEEEu},
      {&drawStaffRoll, 0xFF000000u},
  };
  for (const Case& c : cases) {
    // Before each call the controllers are disabled and the last clear is set to a marker, so each
    // case must itself clear the screen and enable input.
    player1.setEnabled(false);
    player2.setEnabled(false);
    os.videoPort.counters.lastClear = 0x12345678u;
    c.draw();
    EXPECT_EQ(os.videoPort.counters.lastClear, c.clear);
    EXPECT_TRUE(player1.enabled());
    EXPECT_TRUE(player2.enabled());
  }
}

}  // namespace
}  // namespace vk
