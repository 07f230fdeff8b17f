// The front-end chain run tick by tick with scripted input: the licence screen, the title with
// player select, the stage menu, the recruiting screen and the staff roll, with their timings,
// their START rules, and the fallback when an archive is missing.
#include <gtest/gtest.h>

#include "assets/graphics_archive.h"
#include "core/object_heap.h"
#include "render/draw_command.h"
#include "scenes/licence_scene.h"
#include "scenes/recruiting_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/scene_text.h"
#include "scenes/staff_roll_scene.h"
#include "scenes/stage_menu_scene.h"
#include "scenes/stage_scene.h"
#include "scenes/title_objects.h"
#include "scenes/title_scene.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class FrontEndTest : public SceneFixture {
 protected:
  // All front-end archives in place, and the font registered as the licence screen leaves it.
  void withArchives() {
    provideArchives({"vkx_font.kpa", "vkx_license.kpa", "vkx_title.kpa", "vkx_pselect.kpa"});
    loadProgramFont();
  }
  // Every text queued this tick in layer 0, in order.
  static std::vector<std::u16string> queuedTexts(int layer = 0) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < DrawSystem::queuedCount(layer); ++i) {
      const DrawCommand& c = DrawSystem::queued(layer, i);
      if (c.resource->type != RESOURCE_BITMAP_FONT) continue;
      texts.emplace_back(reinterpret_cast<const char16_t*>(c.textPointer));
    }
    return texts;
  }
};

// ---- Licence screen ----

TEST_F(FrontEndTest, LicenceLasts458TicksThenTheTitleStarts) {
  withArchives();
  scratch().sceneFlags = 0x83;
  EXPECT_EQ(ticksUntilLeaving(&LicenceScene, 1000), 458);
  EXPECT_EQ(manager().current, &TitleScene);
  EXPECT_EQ(manager().currentDraw, &drawBlack);
  EXPECT_EQ(scratch().sceneFlags, 0);
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, LICENCE_ARCHIVE_ID), nullptr);
  EXPECT_NE(programFont(), nullptr);
}

TEST_F(FrontEndTest, LicenceDrawsTheFirstPictureWithTintThenTheSecondWithout) {
  withArchives();
  tick();
  ASSERT_EQ(DrawSystem::queuedCount(0), 1);
  EXPECT_EQ(DrawSystem::queued(0, 0).frame, 0);
  EXPECT_EQ(DrawSystem::queued(0, 0).tintMode, TINT_GLOBAL);
  for (int i = 1; i < 400; ++i) tick();  // into the second picture's two seconds
  ASSERT_EQ(manager().phase, 4);
  ASSERT_GE(DrawSystem::queuedCount(0), 1);
  EXPECT_EQ(DrawSystem::queued(0, 0).frame, 1);
  EXPECT_EQ(DrawSystem::queued(0, 0).tintMode, TINT_NONE);
}

TEST_F(FrontEndTest, StartDuringLicenceFadeInFadesOutFromTheCurrentTint) {
  withArchives();
  for (int i = 0; i < 11; ++i) tick();  // phase 0 and ten fade-in steps
  const Color reached = globalTint;
  ASSERT_EQ(reached, (Color{0.0f, 0.0f, 0.625f, 1.0f}));
  tick(button::START);
  EXPECT_EQ(manager().phase, 3);
  EXPECT_TRUE(manager().isFadingOut());
  EXPECT_FALSE(manager().isFadingIn());
  // One more fade-in step ran before the press; the fade-out carries on from there.
  EXPECT_EQ(globalTint, (Color{0.0f, 0.0f, 0.6875f, 1.0f}));
}

TEST_F(FrontEndTest, MissingLicenceOrFontArchiveEndsInTheFallbackScene) {
  for (const char* present : {"vkx_font.kpa", "vkx_license.kpa"}) {
    SCOPED_TRACE(present);
    std::filesystem::remove_all("data");
    provideArchives({present});
    enter(&LicenceScene, &drawLicence);
    tick();
    EXPECT_EQ(manager().current, &FallbackScene);
    tick();
    EXPECT_FALSE(player1.enabled());
    os.videoPort.counters.lastClear = 0;
    SceneManager::render();
    EXPECT_EQ(os.videoPort.counters.lastClear, 0xFF008000u);
  }
}

// ---- Title and player select ----

TEST_F(FrontEndTest, TitleLasts927TicksThenTheDemoStageWhoseFailureShowsTheFallback) {
  withArchives();
  enter(&TitleScene);
  EXPECT_EQ(ticksUntilLeaving(&TitleScene, 2000), 927);
  EXPECT_EQ(manager().current, &DemoStageScene);
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, TITLE_ARCHIVE_ID), nullptr);
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, PSELECT_ARCHIVE_ID), nullptr);
  // Without stage archives in the working directory the demo's set-up fails.
  tick();
  EXPECT_EQ(manager().current, &FallbackScene);
}

TEST_F(FrontEndTest, TitlePhasesFollowTheirTimers) {
  withArchives();
  enter(&TitleScene);
  // Tick count at which each phase is first seen after the step.
  const int starts[] = {0, 1, 50, 170, 219, 279, 328, 568, 574, 638, 878};
  int tickNo = 0;
  for (int phase = 1; phase <= 10; ++phase) {
    SCOPED_TRACE(phase);
    while (tickNo < starts[phase]) {
      tick();
      ++tickNo;
    }
    EXPECT_EQ(manager().phase, phase);
    if (phase > 1) {
      // One tick earlier it was still in the phase before.
      EXPECT_EQ(manager().current, &TitleScene);
    }
  }
}

TEST_F(FrontEndTest, TitleFlashesAndShowsTheEmblemAndSelectors) {
  withArchives();
  enter(&TitleScene);
  for (int i = 0; i < 328; ++i) tick();
  ASSERT_EQ(manager().phase, 6);
  EXPECT_EQ(globalTint, kBlack);
  int emblems = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) emblems += ObjectHeap::isFree(i) ? 0 : 1;
  EXPECT_EQ(emblems, 1);
  for (int i = 0; i < 240; ++i) tick();
  ASSERT_EQ(manager().phase, 7);
  EXPECT_EQ(overlayColor, kWhite);
  EXPECT_EQ(globalTint, kWhite);
  // The emblem has settled and made its follower (mode 1).
  emblems = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) emblems += ObjectHeap::isFree(i) ? 0 : 1;
  EXPECT_EQ(emblems, 2);
  for (int i = 0; i < 71; ++i) tick();
  ASSERT_EQ(manager().phase, 9);
  EXPECT_FALSE(ObjectHeap::isFree(PLAYER1_SELECTOR_SLOT));
  EXPECT_TRUE(ObjectHeap::isFree(PLAYER2_SELECTOR_SLOT));
  EXPECT_EQ(overlayColor, kBlack);  // forced every tick of player select
  EXPECT_EQ(globalTint, kWhite);
  const auto texts = queuedTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], TITLE_NOTICE_TEXT);
}

TEST_F(FrontEndTest, StartDuringTheTextCardJumpsToPlayerSelectWith480Ticks) {
  withArchives();
  enter(&TitleScene);
  for (int i = 0; i < 30; ++i) tick();
  tick(button::START);
  EXPECT_EQ(manager().phase, 9);
  EXPECT_EQ(scratch().sceneTimer, 480);
  EXPECT_FALSE(ObjectHeap::isFree(PLAYER1_SELECTOR_SLOT));
  // 480 ticks of player select, then the 49-tick fade-out, then the demo stage.
  EXPECT_EQ(ticksUntilLeaving(&TitleScene, 2000), 480 + 49);
  EXPECT_EQ(manager().current, &DemoStageScene);
}

TEST_F(FrontEndTest, StartDuringPlayerSelectLeadsToTheStageMenuWithInputBlocked) {
  withArchives();
  enter(&TitleScene);
  tick();
  tick(button::START);
  ASSERT_EQ(manager().phase, 9);
  tick(button::START);
  EXPECT_EQ(manager().phase, 10);
  EXPECT_EQ(manager().next, &StageSelectScene);
  tick();
  EXPECT_FALSE(player1.enabled());
  EXPECT_FALSE(player2.enabled());
  EXPECT_EQ(ticksUntilLeaving(&TitleScene, 200), 48);
  EXPECT_EQ(manager().current, &StageSelectScene);
}

TEST_F(FrontEndTest, Player2StartTogglesTwoPlayersUnlessSharingPlayer1sController) {
  withArchives();
  enter(&TitleScene);
  tick();
  tick(button::START);
  ASSERT_EQ(manager().phase, 9);
  tick(0, button::START);
  EXPECT_EQ(scratch().sceneFlags & TWO_PLAYERS, TWO_PLAYERS);
  EXPECT_FALSE(ObjectHeap::isFree(PLAYER2_SELECTOR_SLOT));
  tick(0, button::START);
  EXPECT_EQ(scratch().sceneFlags & TWO_PLAYERS, 0);
  EXPECT_TRUE(ObjectHeap::isFree(PLAYER2_SELECTOR_SLOT));

  InputSystem::setPlayer(1, &player1);
  // Both players on one controller: player 1's START is player 2's, and it means the menu.
  tick(button::START);
  EXPECT_EQ(scratch().sceneFlags & TWO_PLAYERS, 0);
  EXPECT_EQ(manager().phase, 10);
}

// ---- Player selector ----

TEST_F(FrontEndTest, SelectorTurnsHalfATurnPerPressAndIgnoresPressesWhileTurning) {
  withArchives();
  DrawSystem::registerResource(new GraphicsArchive("data/kpa/vkx_pselect.kpa"));
  std::uint8_t flags = 0;
  auto* selector = new (ObjectHeap::allocateAt(PLAYER1_SELECTOR_SLOT))
      PlayerSelector(RealVec{832.0f, 128.0f}, &player1, &flags, 0);
  PlayerTable none;
  const auto run = [&](Buttons presses) {
    DrawSystem::clearQueue();
    player1.setPressed(presses);
    updatePass(&none);
    player1.setPressed(0);
  };
  // At rest on Vesko: frame 0 up and to the left, frame 5 down and to the right.
  run(0);
  EXPECT_NEAR(selector->pictureOffset.x.value(), -16.63f, 0.01f);
  EXPECT_NEAR(selector->pictureOffset.y.value(), -11.11f, 0.01f);
  ASSERT_EQ(DrawSystem::queuedCount(0), 2);
  EXPECT_EQ(DrawSystem::queued(0, 0).frame, 0);
  EXPECT_EQ(DrawSystem::queued(0, 1).frame, 5);
  EXPECT_LT(DrawSystem::queued(0, 0).position.x, DrawSystem::queued(0, 1).position.x);

  run(button::UP);
  EXPECT_EQ(flags, 1);  // the choice changes at the press
  EXPECT_EQ(selector->angle.raw(), -0x10000000);  // two steps in the tick of the press
  run(button::UP);      // ignored while turning
  EXPECT_EQ(flags, 1);
  for (int i = 0; i < 13; ++i) run(0);
  EXPECT_EQ(selector->angle, Angle(PlayerSelector::HALF_TURN));
  run(0);
  EXPECT_EQ(selector->angle, Angle(PlayerSelector::HALF_TURN));  // at rest
  EXPECT_NEAR(selector->pictureOffset.x.value(), 16.63f, 0.01f);
  EXPECT_NEAR(selector->pictureOffset.y.value(), 11.11f, 0.01f);
  ASSERT_EQ(DrawSystem::queuedCount(0), 2);
  EXPECT_EQ(DrawSystem::queued(0, 0).frame, 4);
  EXPECT_EQ(DrawSystem::queued(0, 1).frame, 1);
  EXPECT_LT(DrawSystem::queued(0, 0).position.x, DrawSystem::queued(0, 1).position.x);

  // A new selector for a player whose bit is set starts on Rokko.
  auto* second = new (ObjectHeap::allocateAt(PLAYER2_SELECTOR_SLOT))
      PlayerSelector(RealVec{832.0f, 814.0f}, &player2, &flags, 0);
  EXPECT_EQ(second->angle, Angle(PlayerSelector::HALF_TURN));
}

TEST_F(FrontEndTest, SelectorNeedsThePlayerSelectArchive) {
  std::uint8_t flags = 0;
  EXPECT_THROW(createObject<PlayerSelector>(RealVec{}, &player1, &flags, 0), ArchiveMissing);
  EXPECT_TRUE(ObjectHeap::isFree(0));
}

// ---- Stage menu ----

class StageMenuTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    saved_ = stageMenuTable();
  }
  void TearDown() override {
    stageMenuTable() = saved_;
    FrontEndTest::TearDown();
  }
  // Runs the menu to its input phase, presses the script, then START; returns the stage chosen.
  int choose(std::initializer_list<Buttons> presses) {
    enter(&StageSelectScene);
    scratch().stageIndex = 99;
    for (int i = 0; i < 50; ++i) tick();
    EXPECT_EQ(manager().phase, 2);
    for (Buttons b : presses) tick(b);
    tick(button::START);
    EXPECT_EQ(ticksUntilLeaving(&StageSelectScene, 100), 49);
    EXPECT_EQ(manager().current, &StageScene);
    return scratch().stageIndex;
  }
  StageMenuTable saved_{};
};

TEST_F(StageMenuTest, ThreeRowBuildMapsRowsToItsStageNumbers) {
  ASSERT_EQ(stageMenuTable().count, 3);
  struct Case {
    std::initializer_list<Buttons> presses;
    int stage;
  };
  const Case cases[] = {
      {{}, 1},
      {{button::DOWN}, 0},
      {{button::DOWN, button::DOWN}, 2},
      {{button::DOWN, button::DOWN, button::DOWN}, 2},  // no wrap-around
      {{button::UP}, 1},
      {{button::DOWN, button::UP | button::DOWN}, 1},   // UP wins
      {{button::DOWN, button::DOWN, button::UP}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(choose(c.presses), c.stage);
  }
}

TEST_F(StageMenuTest, OneRowBuildIgnoresUpAndDown) {
  static const StageMenuRow kOne[] = {{u"TEST STAGE 1X SIZE", 0}};
  stageMenuTable() = StageMenuTable{kOne, 1};
  EXPECT_EQ(choose({button::DOWN, button::UP, button::DOWN}), 0);
}

TEST_F(StageMenuTest, DrawsHeadingAndRowsWithTheCursorInYellow) {
  withArchives();
  enter(&StageSelectScene);
  for (int i = 0; i < 50; ++i) tick();
  tick(button::DOWN);
  ASSERT_EQ(DrawSystem::queuedCount(0), 4);
  const DrawCommand& heading = DrawSystem::queued(0, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(heading.textPointer)),
            u"STAGE SELECT");
  EXPECT_EQ(heading.position, (Vec2{384.0f, 32.0f}));
  EXPECT_EQ(heading.frame, 0);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const DrawCommand& c = DrawSystem::queued(0, 1 + row);
    EXPECT_EQ(c.position, (Vec2{192.0f, 192.0f + 128.0f * row}));
    EXPECT_EQ(c.frame, 3);
    EXPECT_EQ(c.color.toArgb(), row == 1 ? 0xFFEEEE00u : 0xFFEEEEEEu);
  }
}

// ---- Recruiting screen and staff roll ----

TEST_F(FrontEndTest, RecruitingWaitsForStartThenReturnsToTheTitleFromBlack) {
  withArchives();
  overlayColor = kWhite;
  enter(&RecruitingScene, &drawRecruiting);
  for (int i = 0; i < 3000; ++i) tick();
  EXPECT_EQ(manager().current, &RecruitingScene);
  EXPECT_EQ(queuedTexts(), (std::vector<std::u16string>{RECRUITING_HEADING, RECRUITING_PARAGRAPH}));
  // The texts lie under the white overlay's submission, which comes last.
  EXPECT_EQ(DrawSystem::queued(0, DrawSystem::queuedCount(0) - 1).resource->identifier,
            OVERLAY_ID);
  tick(button::START);
  EXPECT_EQ(manager().current, &TitleScene);
  EXPECT_EQ(globalTint, kBlack);
  EXPECT_EQ(overlayColor, kBlack);
}

TEST_F(FrontEndTest, StaffRollLasts4623TicksThenTheLicence) {
  withArchives();
  enter(&StaffRollScene, &drawStaffRoll);
  EXPECT_EQ(ticksUntilLeaving(&StaffRollScene, 6000), 4623);
  EXPECT_EQ(manager().current, &LicenceScene);
  EXPECT_EQ(manager().currentDraw, &drawLicence);
}

TEST_F(FrontEndTest, StartDuringTheTitleCardSkipsTheWholeRoll) {
  withArchives();
  enter(&StaffRollScene, &drawStaffRoll);
  for (int i = 0; i < 100; ++i) tick();
  ASSERT_EQ(manager().phase, 2);
  tick(button::START);
  EXPECT_EQ(scratch().sceneFlags, 1);
  // The page fades out (49), then 240 ticks with the music fading, then the licence screen.
  EXPECT_EQ(ticksUntilLeaving(&StaffRollScene, 1000), 49 + 240);
  EXPECT_EQ(manager().current, &LicenceScene);
}

TEST_F(FrontEndTest, StaffPagesFitTheFontAndTheTableShape) {
  EXPECT_EQ(STAFF_PAGES[0].headingX, 320.0f);
  EXPECT_EQ(STAFF_PAGES[0].headingY, 416.0f);
  EXPECT_EQ(std::u16string(STAFF_PAGES[0].body), u"");
  const auto drawable = [](const char16_t* text, int maxLines) {
    int lines = 1;
    for (const char16_t* p = text; *p; ++p) {
      const char16_t c = *p;
      if (c == u'\n') {
        ++lines;
        continue;
      }
      const bool ok = c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                      std::u16string_view(u"\"'()*,-.:;\u00A9").find(c) != std::u16string_view::npos;
      if (!ok) return false;
    }
    return lines <= maxLines;
  };
  for (int i = 1; i < STAFF_PAGE_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(drawable(STAFF_PAGES[i].heading, 1));
    EXPECT_TRUE(drawable(STAFF_PAGES[i].body, 4));
    EXPECT_NE(STAFF_PAGES[i].body[0], u'\0');
  }
  EXPECT_TRUE(drawable(RECRUITING_HEADING, 1));
  EXPECT_TRUE(drawable(RECRUITING_PARAGRAPH, 10));
  EXPECT_TRUE(drawable(TITLE_NOTICE_TEXT, 1));
  int lines = 1;
  for (const char16_t* p = RECRUITING_PARAGRAPH; *p; ++p) lines += *p == u'\n';
  EXPECT_EQ(lines, 10);
}

}  // namespace
}  // namespace vk
