// The stage scenes run tick by tick over synthetic stage archives: the set-up's order and its
// failures, the players each variant creates, the phases (what is frozen in which), the pictures
// and the wave parameter, START, leaving, the demo's forced stage and replays, and the direct start.
// Object kinds without a class in this engine are created as stand-ins that count their updates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "assets/graphics_archive.h"
#include "characters/rokko.h"
#include "characters/vesko.h"
#include "core/object_heap.h"
#include "input/replay_controller.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/hud_object.h"
#include "scenes/licence_scene.h"
#include "scenes/recruiting_scene.h"
#include "scenes/scene_fixture.h"
#include "scenes/staff_roll_scene.h"
#include "stages/collision_view.h"
#include "scenes/demo_step.h"
#include "scenes/direct_start.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_setup.h"
#include "stages/chain_platform.h"
#include "lab_stage_archives.h"

namespace vk {
namespace {

using testing_support::SceneFixture;

using lab::StandIn;

::testing::AssertionResult samePoint(RealVec a, RealVec b) {
  // Both coordinates are compared exactly, without a tolerance; on failure both points are printed
  // by value, so the coordinate that differs shows in the message.
  if (a.x == b.x && a.y == b.y) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x.value() << ", " << a.y.value() << ") is not ("
                                       << b.x.value() << ", " << b.y.value() << ")";
}

// A creator that throws an int instead of returning an object, so one object kind fails in the
// middle of the stage set-up.
GameObject* failToCreate(StageWorld&, RealVec, std::int32_t) { throw 0; }

GameObject* heapObject(int slot) {
  // A free slot gives null, so the tests can read the heap's layout slot by slot and find where
  // the created objects end.
  return ObjectHeap::isFree(slot) ? nullptr : static_cast<GameObject*>(ObjectHeap::slot(slot));
}

// The build's stage archives made up for the tests, with the built object archives.
void writeArchives(const std::string& leaveOut = "") {
  // Called again after a case deletes an archive, so the next case finds every archive on disk
  // once more.
  lab::writeStageArchives(leaveOut, std::string(VESKORUN_DATA_DIR) + "/kpa");
}

// Every test enters a stage through the scratch fields and drives it with tick(); heap slots, draw
// queues and resources are then inspected directly.
class StageSceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The font archive is provided and loaded before the stage archives are written, so the
    // program font is in place before any stage is entered.
    provideArchives({"vkx_font.kpa"});
    loadProgramFont();
    writeArchives();
    standIns_ = std::make_unique<lab::StandInCreators>();
  }
  void TearDown() override {
    standIns_.reset();
    stopDemoReplays();
    setStageLeaveAction(nullptr);
    SceneFixture::TearDown();
  }

  // The set-up runs on the first tick after enter and reads the stage index and flags from the
  // scratch there, so both are written before entering; the index is narrowed to one byte, which
  // is why the failure test can pass 255.
  void enterStage(int stageIndex, std::uint8_t flags = 0, SceneUpdate scene = &StageScene) {
    scratch().stageIndex = static_cast<std::uint8_t>(stageIndex);
    scratch().sceneFlags = flags;
    enter(scene);
  }

  // Ticks until the phase is reached; the number of ticks, or -1 after limit.
  int ticksUntilPhase(int phase, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      tick();
      if (manager().phase == phase) return n;
    }
    return -1;
  }

  // The entry is cast without a check; an empty entry, such as player 2 in a one-player start,
  // comes back as null.
  Character* player(int index) {
    return static_cast<Character*>(stageWorld().players.entries[index].object);
  }

  StandIn* firstStandIn() {
    for (int i = 0; i < HEAP_SLOTS; ++i) {
      if (auto* s = dynamic_cast<StandIn*>(heapObject(i))) return s;
    }
    return nullptr;
  }

  std::unique_ptr<lab::StandInCreators> standIns_;
};

TEST_F(StageSceneTest, SetUpResetsCountersAndCreatesPlayersScoreDisplayAndObjectsInOrder) {
  // Non-zero values are written first, so the resets checked below can be seen.
  scratch().sceneTimer = 77;
  scratch().ringCount = 5;
  scratch().score = 900;
  scratch().stageClock = GameClock(1, 2, 3);
  enterStage(1);
  tick();
  const SceneScratch& s = scratch();
  EXPECT_EQ(manager().phase, 1);
  EXPECT_TRUE(manager().isFadingIn());
  EXPECT_EQ(s.sceneTimer, 0);
  EXPECT_EQ(s.ringCount, 0u);
  EXPECT_EQ(s.score, 0u);
  EXPECT_EQ(s.stageClock, GameClock::zero());
  EXPECT_EQ(s.stageMusic, 1);
  EXPECT_TRUE(samePoint(s.stageOrigin, RealVec(640.0f, 480.0f)));
  EXPECT_EQ(s.stageArchiveId, 0x0126EED9u);
  DeviceResource* stage = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, 0x0126EED9);
  ASSERT_NE(stage, nullptr);
  // The stage's collision reads from the stage's own graphics archive resource, not from a copy.
  EXPECT_EQ(stageWorld().collision.source, dynamic_cast<CollisionSource*>(stage));
  for (std::int32_t id : {BACKGROUNDS_ARCHIVE_ID, character::VESKO_ARCHIVE_ID,
                          character::ROKKO_ARCHIVE_ID}) {
    EXPECT_NE(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, id), nullptr) << id;
  }

  // Slot 0 player 1, slot 1 the score display, then the stage's objects in table order.
  ASSERT_NE(dynamic_cast<Vesko*>(heapObject(0)), nullptr);
  EXPECT_EQ(player(0), heapObject(0));
  EXPECT_EQ(player(0)->world, &stageWorld());
  EXPECT_EQ(player(0)->controller, &player1);
  EXPECT_NE(dynamic_cast<HudObject*>(heapObject(1)), nullptr);
  EXPECT_TRUE(samePoint(heapObject(1)->position, RealVec(48.0f, 36.0f)));
  // Stage 1's objects fill slots from 2 in table order, each carrying its table parameter; the
  // slot after the last one is free, so the set-up creates nothing else.
  const StageBlock& block = BUILD_STAGES.blocks[1];
  for (int i = 0; i < block.objectCount; ++i) {
    SCOPED_TRACE(i);
    GameObject* o = heapObject(2 + i);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(o->param), block.objects[i].param);
  }
  EXPECT_EQ(heapObject(2 + block.objectCount), nullptr);
}

TEST_F(StageSceneTest, EveryFailureOfTheSetUpEndsInTheFallbackScene) {
  struct Case {
    const char* name;
    int stageIndex;
    std::string missingArchive;
    StageObjectKind classless;  // made a kind without a class; Count: none
  };
  // Count in the last field means that no kind loses its class; these indexes, the deleted
  // archives and the classless kind must each send the scene to FallbackScene.
  const Case cases[] = {
      {"stage index 3", 3, "", StageObjectKind::Count},
      {"stage index 255", 255, "", StageObjectKind::Count},
      {"missing stage archive", 1, BUILD_STAGES.stages[1].archivePath, StageObjectKind::Count},
      {"missing backgrounds", 2, BACKGROUNDS_ARCHIVE_PATH, StageObjectKind::Count},
      {"missing Rokko", 0, character::ROKKO_ARCHIVE_FILE, StageObjectKind::Count},
      {"missing object archive", 1, "data/kpa/vkx_solids.kpa", StageObjectKind::Count},
      {"object kind without a class", 1, "", StageObjectKind::FlipLauncher},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.missingArchive.empty()) std::filesystem::remove(c.missingArchive);
    StageObjectCreator saved = nullptr;
    // The previous creator is returned and kept, then put back after the case, so later cases and
    // tests get the class again.
    if (c.classless != StageObjectKind::Count) saved = setStageObjectCreator(c.classless, nullptr);
    enterStage(c.stageIndex);
    tick();
    EXPECT_EQ(manager().current, &FallbackScene);
    if (c.classless != StageObjectKind::Count) setStageObjectCreator(c.classless, saved);
    // Each case is undone in full: archives rewritten, every draw resource but the overlay
    // released, and the font reloaded, so the next case starts from the same state.
    writeArchives();
    DrawSystem::releaseAllButOverlay();
    loadProgramFont();
  }
}

// A chain platform of a given parameter in place of the stage's flip launcher.
std::int32_t g_chainParam = 0;
// The parameter passed in is ignored and g_chainParam is used instead, so each case can choose the
// chain's parameter.
GameObject* createChain(StageWorld& world, RealVec position, std::int32_t) {
  return createStageObject<ChainPlatform>(world, position, g_chainParam);
}

TEST_F(StageSceneTest, AChainPlatformOfFewerThanTwoLinksFailsTheStage) {
  const std::string chains = std::string(VESKORUN_DATA_DIR) + "/kpa/vkx_chains.kpa";
  const StageObjectCreator launcher =
      setStageObjectCreator(StageObjectKind::FlipLauncher, &createChain);
  struct Case {
    std::uint32_t param;
    bool fails;
  };
  // Parameters 0 and 1 fail and 2 passes, and the same holds with the top bit set: 0x80000001
  // fails and 0x80000002 passes.
  const Case cases[] = {{0, true}, {1, true}, {0x80000001u, true}, {2, false}, {0x80000002u, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    // The chain archive is registered again for each case because releaseAllButOverlay at the end
    // of the case drops it.
    DrawSystem::registerResource(new GraphicsArchive(chains.c_str()));
    g_chainParam = static_cast<std::int32_t>(c.param);
    enterStage(1);
    tick();
    EXPECT_EQ(manager().current, c.fails ? &FallbackScene : &StageScene);
    DrawSystem::releaseAllButOverlay();
    // The heap is cleared so each case's objects start again from slot 0.
    ObjectHeap::clearAll();
    loadProgramFont();
  }
  setStageObjectCreator(StageObjectKind::FlipLauncher, launcher);
}

TEST_F(StageSceneTest, AFailingObjectLeavesTheObjectsCreatedBeforeIt) {
  // The launcher is the eighth object of stage 1's table, so slots 2 to 8 are filled before the
  // throw and slot 9 stays free.
  setStageObjectCreator(StageObjectKind::FlipLauncher, &failToCreate);
  enterStage(1);
  tick();
  EXPECT_EQ(manager().current, &FallbackScene);
  // Player 1, the score display and the seven objects before the launcher stay in the heap.
  EXPECT_NE(dynamic_cast<Vesko*>(heapObject(0)), nullptr);
  EXPECT_NE(dynamic_cast<HudObject*>(heapObject(1)), nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_NE(heapObject(2 + i), nullptr) << i;
  EXPECT_EQ(heapObject(9), nullptr);
}

TEST_F(StageSceneTest, PlayersFollowTheSceneFlagsAndPlayer2NeedsBit7) {
  struct Case {
    std::uint8_t flags;
    bool player1Rokko;
    bool hasPlayer2;
    bool player2Rokko;
  };
  // Bit 0 makes player 1 Rokko, bit 1 makes player 2 Rokko, and only bit 7 creates player 2 at
  // all; 0x02 alone still gives a single Vesko.
  const Case cases[] = {
      {0x00, false, false, false}, {0x01, true, false, false}, {0x02, false, false, false},
      {0x03, true, false, false},  {0x80, false, true, false}, {0x81, true, true, false},
      {0x82, false, true, true},   {0x83, true, true, true},
  };
  const StageInfo& row = BUILD_STAGES.stages[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    enterStage(2, c.flags);
    tick();
    ASSERT_EQ(manager().current, &StageScene);
    ASSERT_NE(player(0), nullptr);
    EXPECT_EQ(dynamic_cast<Rokko*>(player(0)) != nullptr, c.player1Rokko);
    EXPECT_EQ(player(0)->playerIndex, 0);
    EXPECT_EQ(player(0)->controller, &player1);
    EXPECT_TRUE(samePoint(player(0)->position, row.player1Start));
    ASSERT_EQ(player(1) != nullptr, c.hasPlayer2);
    if (c.hasPlayer2) {
      EXPECT_EQ(dynamic_cast<Rokko*>(player(1)) != nullptr, c.player2Rokko);
      EXPECT_EQ(player(1)->playerIndex, 1);
      EXPECT_EQ(player(1)->controller, &player2);
      EXPECT_TRUE(samePoint(player(1)->position, row.player2Start));
      EXPECT_EQ(player(1)->world, &stageWorld());
    }
  }
}

TEST_F(StageSceneTest, StartOnTheSetUpTickLeavesAtOnceByTheVariantsFade) {
  struct Case {
    SceneUpdate scene;
    bool whiteOut;
  };
  for (const Case& c : {Case{&StageScene, true}, Case{&DemoStageScene, false}}) {
    SCOPED_TRACE(c.whiteOut ? "stage" : "demo");
    // Fade flags are cleared so a fade left by the previous case cannot satisfy the checks below.
    manager().fadeFlags = 0;
    enterStage(0, 0, c.scene);
    // START on the set-up tick goes straight to phase 3: the normal stage whites out, while the
    // demo fades out.
    tick(button::START);
    EXPECT_EQ(manager().phase, 3);
    EXPECT_EQ(manager().isWhitingOut(), c.whiteOut);
    EXPECT_EQ(manager().isFadingOut(), !c.whiteOut);
  }
}

TEST_F(StageSceneTest, ClockAndOscillatorsRunOnlyInPlayWhileObjectsMoveInEveryPhase) {
  // The launcher's place holds an object that moves by itself every update.
  const StageObjectCreator launcher =
      setStageObjectCreator(StageObjectKind::FlipLauncher, &lab::createStandIn);
  const OscillatorBank& oscillators = stageWorld().oscillators;
  enterStage(1);
  tick();
  setStageObjectCreator(StageObjectKind::FlipLauncher, launcher);
  StandIn* object = firstStandIn();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->updates, 1);  // the set-up tick runs the update pass
  const Real atRest = oscillators.value(1);

  // Fade-in: 49 ticks in phase 1, the clock and the oscillators frozen, the objects moving.
  EXPECT_EQ(ticksUntilPhase(2), 49);
  EXPECT_EQ(scratch().sceneTimer, 0);
  EXPECT_EQ(scratch().stageClock, GameClock::zero());
  EXPECT_EQ(oscillators.value(1), atRest);
  // Updates so far: 1 on the set-up tick plus 49 in the fade-in makes 50.
  EXPECT_EQ(object->updates, 50);

  for (int i = 0; i < 61; ++i) tick();
  EXPECT_EQ(scratch().sceneTimer, 61);
  // 61 play ticks raise the timer by 61 and give the clock GameClock(0, 1, 1); updates reach 50 +
  // 61 = 111.
  EXPECT_EQ(scratch().stageClock, GameClock(0, 1, 1));
  EXPECT_NE(oscillators.value(1), atRest);
  EXPECT_EQ(object->updates, 111);

  // After START the clock and the oscillators stop; the objects go on until the white-out ends.
  tick(button::START);
  EXPECT_EQ(manager().phase, 3);
  // The START tick itself still counts, so the timer stops at 62 and stays there while leaving.
  EXPECT_EQ(scratch().sceneTimer, 62);
  const Real stopped = oscillators.value(1);
  tick();
  // 111 + the START tick + one more tick = 113: objects keep updating in phase 3.
  EXPECT_EQ(object->updates, 113);
  const int leaving = ticksUntilLeaving(&StageScene, 200);
  // More than one tick shows that the white-out lasts several ticks before the scene changes.
  EXPECT_GT(leaving, 1);
  EXPECT_EQ(scratch().sceneTimer, 62);
  EXPECT_EQ(oscillators.value(1), stopped);
  EXPECT_EQ(manager().current, &RecruitingScene);
  EXPECT_EQ(manager().currentDraw, &drawRecruiting);
}

TEST_F(StageSceneTest, ASecondStageStartBeginsWithEveryOscillatorAtItsStart) {
  const OscillatorBank& oscillators = stageWorld().oscillators;
  enterStage(1);
  // 50, not 49, because no set-up tick was run separately before counting.
  ASSERT_EQ(ticksUntilPhase(2), 50);
  for (int i = 0; i < 100; ++i) tick();
  tick(button::START);
  ASSERT_GT(ticksUntilLeaving(&StageScene, 200), 0);
  // 101 steps: oscillator 6 has passed its centre and swings back.
  ASSERT_NE(oscillators.directions(), 0xBE00);
  ASSERT_NE(oscillators.value(0).value(), 1.0f);

  enterStage(1);
  tick();  // the set-up tick: reset last, and no step before phase 2
  // SCALE 2: the start table doubled, except oscillator 4.
  const struct {
    float value;
    float velocity;
  } start[16] = {{1, 0},       {1, 0},          {1, 0},          {1, 0},
                 {0, 0},       {1, 0},          {1, 0},          {1, 0},
                 {1, 0},       {112.5625f, 1.859375f},           {65, 1.40625f},
                 {97, 3.515625f},               {161, 4.921875f}, {225, 4.921875f},
                 {1, 0},       {128, 1.984375f}};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(oscillators.value(i).value(), start[i].value);
    EXPECT_EQ(oscillators.velocity(i).value(), start[i].velocity);
  }
  // Oscillators 9 to 13 and 15 start beyond their centres, swinging back.
  EXPECT_EQ(oscillators.directions(), 0xBE00);
}

TEST_F(StageSceneTest, LeavingReleasesTheStageAndKeepsOnlyTheFont) {
  int leaveActions = 0;
  static int* counter = nullptr;
  // The lambda captures nothing, so it reaches the local count through a static pointer.
  counter = &leaveActions;
  setStageLeaveAction([] { ++*counter; });
  enterStage(0);
  tick(button::START);
  ASSERT_GT(ticksUntilLeaving(&StageScene, 200), 0);
  // The leave action runs exactly once for one leave.
  EXPECT_EQ(leaveActions, 1);
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, BUILD_STAGES.stages[0].archiveId),
            nullptr);
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, BACKGROUNDS_ARCHIVE_ID), nullptr);
  EXPECT_NE(DrawSystem::findResource(RESOURCE_BITMAP_FONT, FONT_ID), nullptr);
  EXPECT_NE(DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_ID), nullptr);
  // After leaving, only the font and the overlay polygon remain registered: 2 resources.
  EXPECT_EQ(DrawSystem::resourceCount(), 2u);
}

TEST_F(StageSceneTest, PicturesGoToTheirLayersAndTheWaveFollowsTheFrameCounter) {
  enterStage(1);
  ASSERT_EQ(ticksUntilPhase(2), 50);
  for (int i = 0; i < 30; ++i) tick();
  // Returns the first command on the layer that draws the stage archive or the backgrounds
  // archive, so font and HUD draws on the same layer are ignored.
  const auto only = [](int layer) -> const DrawCommand* {
    for (int i = 0; i < DrawSystem::queuedCount(layer); ++i) {
      const DrawCommand& c = DrawSystem::queued(layer, i);
      if (c.resource->type == RESOURCE_GRAPHICS_ARCHIVE &&
          (c.resource->identifier == static_cast<std::int32_t>(0x0126EED9) ||
           c.resource->identifier == BACKGROUNDS_ARCHIVE_ID)) {
        return &c;
      }
    }
    return nullptr;
  };
  struct Case {
    int layer;
    std::int32_t archive;
    int frame;
    int effectPass;
    Vec2 at;
  };
  // Stage archive frame 0 goes on layer 6 and frame 1 on layer 2, both at the stage origin (640,
  // 480); the backgrounds go on layer 7 at (0, 0) with effect pass 0.
  for (const Case& c : {Case{6, 0x0126EED9, 0, -1, {640.0f, 480.0f}},
                        Case{2, 0x0126EED9, 1, -1, {640.0f, 480.0f}},
                        Case{7, BACKGROUNDS_ARCHIVE_ID, 0, 0, {0.0f, 0.0f}}}) {
    SCOPED_TRACE(c.layer);
    const DrawCommand* d = only(c.layer);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->resource->identifier, c.archive);
    EXPECT_EQ(d->frame, c.frame);
    EXPECT_EQ(d->effectPass, c.effectPass);
    EXPECT_EQ(d->position, c.at);
    EXPECT_EQ(d->tintMode, TINT_GLOBAL);
    EXPECT_EQ(d->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
  }

  // The wave the background is drawn with is minus the frame counter, frozen after START.
  const auto drawnWave = [this]() {
    os.videoPort.draws.clear();
    SceneManager::render();
    for (const auto& d : os.videoPort.draws) {
      if (d.state.waveEffect) return d.wave;
    }
    return 1.0f;  // no wave draw: never a value the stage sets while playing
  };
  // After 30 play ticks the wave is -30; each tick lowers it by one.
  EXPECT_EQ(drawnWave(), -30.0f);
  tick();
  EXPECT_EQ(drawnWave(), -31.0f);
  tick(button::START);
  // The START tick still advanced the counter, to 32; from then on it stays frozen.
  EXPECT_EQ(drawnWave(), -32.0f);
  tick();
  EXPECT_EQ(drawnWave(), -32.0f);
}

TEST_F(StageSceneTest, DemoForcesItsStageAndReplaysOneRokkoUntilTheInjectedStart) {
  // The flags ask for two Rokkos on stage 2, but the demo replaces the stage with 1 and creates a
  // single Rokko driven by replay controller 0.
  enterStage(2, TWO_PLAYERS | PLAYER1_ROKKO | PLAYER2_ROKKO, &DemoStageScene);
  scratch().stageIndex = 2;
  tick();
  EXPECT_EQ(scratch().stageIndex, 1);
  ASSERT_NE(player(0), nullptr);
  EXPECT_NE(dynamic_cast<Rokko*>(player(0)), nullptr);
  EXPECT_EQ(player(1), nullptr);
  ReplayController& replay = replayControllers()[0];
  EXPECT_EQ(player(0)->controller, &replay);
  EXPECT_TRUE(replay.playing());
  EXPECT_TRUE(samePoint(player(0)->position, BUILD_STAGES.stages[1].player1Start));

  // Set-up 1, fade-in 49, then START is injected when the frame counter is 1680 and the fade-out
  // takes 49 more.
  EXPECT_EQ(ticksUntilLeaving(&DemoStageScene, 3000), 1780 - 1);
  EXPECT_EQ(manager().current, &StaffRollScene);
  EXPECT_EQ(manager().currentDraw, &drawStaffRoll);
  EXPECT_EQ(scratch().stageIndex, 1);
  // The timer ends at 1681 because the tick that injects START is counted too.
  EXPECT_EQ(scratch().sceneTimer, 1681);
  EXPECT_FALSE(replay.playing());
}

TEST_F(StageSceneTest, DemoStepsOnlyTheCastsReplaysAndStopsThemWhenItLeaves) {
  // Controller 1 is not in this build's cast: give it data and start it; the demo leaves it alone.
  static const std::uint8_t kRecord[] = {0, 0, 0, 0, 8, 0, 0, 0};
  ReplayController& spare = replayControllers()[1];
  spare.takeDataFrom(ReplayController(kRecord, sizeof(kRecord)));
  // Controller 1 is started before the demo is entered, so the checks below show that the demo
  // neither steps it nor leaves it running.
  spare.startRecording();
  enterStage(0, 0, &DemoStageScene);
  for (int i = 0; i < 100; ++i) tick();
  // After 100 ticks controller 0 is at frame 99, because the set-up tick does not step it.
  EXPECT_EQ(replayControllers()[0].frame(), 99u);  // from the first fade-in tick on
  EXPECT_EQ(spare.frame(), 0u);
  EXPECT_TRUE(spare.playing());
  tick(button::START);
  ASSERT_GT(ticksUntilLeaving(&DemoStageScene, 200), 0);
  // Leaving stops every replay, including the one the demo never stepped.
  EXPECT_FALSE(spare.playing());
  EXPECT_FALSE(replayControllers()[0].playing());
}

TEST_F(StageSceneTest, DirectStartEntersTheStageWithTheFontAndTheChosenPlayers) {
  // Everything but the overlay is released first, so the check below shows that the direct start
  // loads the font by itself.
  DrawSystem::releaseAllButOverlay();
  // Stage 2 with true gives two players, as the checks after the first tick confirm.
  enterStageDirectly(manager(), 2, true, nullptr);
  EXPECT_NE(DrawSystem::findResource(RESOURCE_BITMAP_FONT, FONT_ID), nullptr);
  tick();
  ASSERT_EQ(manager().current, &StageScene);
  EXPECT_EQ(scratch().stageIndex, 2);
  EXPECT_NE(player(0), nullptr);
  EXPECT_NE(player(1), nullptr);
}

TEST_F(StageSceneTest, CollisionViewDrawsBothLayersAndTheLastTicksProbesOnlyWhenOn) {
  enterStage(2);
  tick();
  // With the view off, no view resource exists and no probe log is kept.
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_COLORED_POLYGON, COLLISION_VIEW_ID), nullptr);
  EXPECT_EQ(probeLog(), nullptr);

  enableCollisionView(true);
  for (int i = 0; i < 60; ++i) tick();
  auto* view = static_cast<CollisionViewResource*>(
      DrawSystem::findResource(RESOURCE_COLORED_POLYGON, COLLISION_VIEW_ID));
  ASSERT_NE(view, nullptr);
  bool queued = false;
  for (int i = 0; i < DrawSystem::queuedCount(0); ++i) queued |= DrawSystem::queued(0, i).resource == view;
  EXPECT_TRUE(queued);
  // One floor line per layer (six vertices each): the dim layer 1 first, then the bright layer 0
  // the character runs on; then the probe points, all on or around the character.
  const auto& v = view->vertices();
  // More than 12 vertices means the two floor lines plus at least one probe; every shape uses six
  // vertices.
  ASSERT_GT(v.size(), 12u);
  EXPECT_EQ(v.size() % 6, 0u);
  EXPECT_EQ(v[0].color, COLLISION_DIM);
  // Floor lines are drawn in stage space: the stage origin's y of 480 plus the floor height,
  // within 1.
  EXPECT_NEAR(v[0].y, 480.0f + lab::STAGE_UPPER_FLOOR_Y, 1.0f);
  EXPECT_EQ(v[6].color, COLLISION_BRIGHT);
  EXPECT_NEAR(v[6].y, 480.0f + lab::STAGE_FLOOR_Y, 1.0f);
  const RealVec at = player(0)->position;
  // Every vertex after the two lines is a probe within 80 units of player 1 on both axes.
  for (std::size_t i = 12; i < v.size(); ++i) {
    EXPECT_EQ(v[i].color, PROBE_COLOR);
    EXPECT_LT(std::abs(v[i].x - at.x.value()), 80.0f);
    EXPECT_LT(std::abs(v[i].y - at.y.value()), 80.0f);
  }
  enableCollisionView(false);
  // Turning the view off drops the probe log at once.
  EXPECT_EQ(probeLog(), nullptr);
}

}  // namespace
}  // namespace vk
