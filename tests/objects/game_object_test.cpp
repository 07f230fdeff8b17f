/*
 * Tests GameObject against a small sprite set registered under TEST_ARCHIVE, whose scripts are a
 * delay followed by frame numbers and negative commands. Animated objects look that archive up
 * when they are built, and frames() steps animate() to record what each tick shows. Other tests
 * cover the heap's view of a new object, the update and draw passes over the heap, the player
 * table's bounds, and movement. SetUp clears the heap and draw queue before registering the
 * archive, and TearDown releases the archive and uninstalls the headless platform.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/object_heap.h"
#include "lab_sprites.h"
#include "objects/game_object.h"
#include "platform/headless/headless_platform.h"
#include "render/draw_system.h"

namespace vk {
namespace {

constexpr std::int32_t TEST_ARCHIVE = 777001;

class GameObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::install(&os_);
    ASSERT_TRUE(ObjectHeap::reserve());
    ObjectHeap::clearAll();
    DrawSystem::clearQueue();
    // Each script starts with its delay, then lists frames and commands: script 0 shows 10 and
    // then 11 for delay plus one ticks each, and its -1 restarts it.
    std::vector<std::vector<std::int16_t>> scripts(8);
    scripts[0] = {3, 10, 11, -1};
    scripts[1] = {0, 5, 6, 7, -2, 2};
    scripts[2] = {0, 40, 41, -3};
    scripts[3] = {0, 50, -5, 0};
    scripts[4] = {0, 60, -5, 99};  // names an animation the archive lacks
    scripts[5] = {0, 70, -9, 71, -4};
    DrawSystem::registerResource(new lab::LabSpriteSet(TEST_ARCHIVE, scripts));
  }
  void TearDown() override {
    ObjectHeap::clearAll();
    ObjectHeap::release();
    DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, TEST_ARCHIVE);
    DrawSystem::clearQueue();
    platform::install(nullptr);
  }

  // Frames shown over the given number of animation steps.
  static std::vector<int> frames(GameObject& o, int steps) {
    std::vector<int> shown;
    for (int i = 0; i < steps; ++i) {
      o.animate();
      shown.push_back(o.frame);
    }
    return shown;
  }

  platform::HeadlessPlatform os_;
};

struct Animated : GameObject {
  // The archive is looked up when the object is built, so an Animated can only be made after SetUp
  // has registered it.
  Animated() { spriteSet = findGraphicsArchive(TEST_ARCHIVE); }
};

// This is the routine of the only object that marks itself visible, so it is the only one the draw
// pass queues.
void stayAlive(GameObject& o, PlayerTable* table) { o.markVisible(table); }

TEST_F(GameObjectTest, FieldOrderPutsTheRoutineInTheHeapsLiveWord) {
  auto* o = createObject<GameObject>();
  // The second pointer-sized word of a fresh object holds deleteObjectRoutine, so an object given
  // no routine of its own is deleted by the next update pass.
  const auto* words = reinterpret_cast<void* const*>(o);
  EXPECT_EQ(words[1], reinterpret_cast<void*>(&deleteObjectRoutine));
  EXPECT_EQ(o->animation, -1);
  EXPECT_EQ(o->color, 0xFFFFFFFFu);
  EXPECT_EQ(o->scale.x.value(), 1.0f);
}

TEST_F(GameObjectTest, ScriptsStepFramesAndCommands) {
  struct Case {
    int animation;
    int steps;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // Delay 3: each frame stays 4 ticks, then the script restarts.
      {0, 12, {10, 10, 10, 10, 11, 11, 11, 11, 10, 10, 10, 10}},
      // -2, 2 jumps back to the entry two before the command.
      {1, 8, {5, 6, 7, 6, 7, 6, 7, 6}},
      // -5 hands over to animation 0 and shows its first frame at once.
      {3, 3, {50, 10, 10}},
      // Unknown commands are skipped.
      {5, 2, {70, 71}},
  };
  for (const Case& c : cases) {
    Animated o;
    o.animation = c.animation;
    EXPECT_EQ(frames(o, c.steps), c.expected) << "animation " << c.animation;
  }
}

TEST_F(GameObjectTest, EndCommandsAdvancePhaseAndKeepTheLastFrame) {
  Animated o;
  o.animation = 2;
  EXPECT_EQ(frames(o, 2), (std::vector<int>{40, 41}));
  o.animate();  // reads -3
  EXPECT_EQ(o.frame, 41);
  EXPECT_EQ(o.phase, 1);
  EXPECT_EQ(o.animation, -1);
  o.animation = 5;
  frames(o, 3);  // 70, 71, then -4
  EXPECT_EQ(o.phase, 0);
  EXPECT_EQ(o.frame, 71);
  // -5 naming a missing animation stops at the current frame.
  o.animation = 4;
  frames(o, 2);
  EXPECT_EQ(o.frame, 60);
  EXPECT_EQ(o.animation, -1);
}

TEST_F(GameObjectTest, RequestingThePlayingAnimationDoesNotRestartIt) {
  Animated o;
  o.animation = 1;
  frames(o, 2);  // 5, 6
  o.animation = 1;
  o.animate();
  EXPECT_EQ(o.frame, 7);
  // animate() compares this with animation: equal values continue the script, and here 0 against 1
  // restarts animation 1 at frame 5.
  o.playingAnimation = 0;  // any other value restarts
  o.animate();
  EXPECT_EQ(o.frame, 5);
}

TEST_F(GameObjectTest, UpdatePassDeletesRoutinelessObjectsAndDrawsOnlyVisibleOnes) {
  auto* plain = createObject<GameObject>();
  const int plainSlot = ObjectHeap::indexOf(plain);
  auto* shown = createObject<Animated>();
  shown->updateRoutine = &stayAlive;
  shown->layer = 9;
  shown->position = RealVec(10.75f, -3.25f);
  auto* silent = createObject<Animated>();
  silent->updateRoutine = [](GameObject&, PlayerTable*) {};
  PlayerTable table;
  // plain keeps the delete routine and is freed; silent survives but never marks itself visible,
  // so it is not queued.
  updatePass(&table);
  EXPECT_TRUE(ObjectHeap::isFree(plainSlot));
  drawPass();
  ASSERT_EQ(DrawSystem::queuedCount(7), 1);  // layer 9 draws into 7
  const DrawCommand& c = DrawSystem::queued(7, 0);
  // 10.75 is queued as 10 and -3.25 as -4, so the position is rounded down to whole units.
  EXPECT_EQ(c.position.x, 10.0f);
  EXPECT_EQ(c.position.y, -4.0f);
  EXPECT_NE(shown->drawFlags & DrawFlags::QUEUED, 0u);
  EXPECT_EQ(silent->drawFlags & DrawFlags::QUEUED, 0u);
  // Hidden objects are not drawn.
  DrawSystem::clearQueue();
  // Setting 0x4 in drawFlags is enough to keep the draw pass from queueing the object.
  shown->drawFlags |= 0x4;
  drawPass();
  EXPECT_EQ(DrawSystem::queuedCount(7), 0);
}

TEST_F(GameObjectTest, PlayerTableRejectsFilledAndOutOfRangeEntries) {
  PlayerTable table;
  // insert only needs a non-null pointer here; the table has entries 0 to 15, each of which starts
  // out holding its own index.
  GameObject* dummy = reinterpret_cast<GameObject*>(&table);
  EXPECT_EQ(table.entries[15].index, 15);
  EXPECT_TRUE(table.insert(0, dummy));
  EXPECT_FALSE(table.insert(0, dummy));
  EXPECT_FALSE(table.insert(16, dummy));
  EXPECT_FALSE(table.insert(-1, dummy));
}

TEST_F(GameObjectTest, MoveAppliesGravityAfterMovingAndPushToKeepsFractions) {
  GameObject o;
  o.updateRoutine = nullptr;
  o.velocity = RealVec(1.5f, -2.0f);
  // Position moves by the velocity first, and gravity changes the velocity afterwards: y goes to
  // -2.0, then the velocity goes from -2.0 to -1.5625.
  o.move(true);
  EXPECT_EQ(o.position.x.value(), 1.5f);
  EXPECT_EQ(o.position.y.value(), -2.0f);
  EXPECT_EQ(o.lastMove.y.value(), -2.0f);
  EXPECT_EQ(o.velocity.y.value(), -2.0f + 0.4375f);  // GRAVITY in showcase2x
  o.position = RealVec(3.25f, 7.5f);
  // The target supplies the whole part and the old position keeps its fraction: x takes 10 from
  // 10.9 and .25 from 3.25, giving 10.25, and y takes 2 and .5, giving 2.5.
  o.pushTo(RealVec(10.9f, 2.1f), 0);
  EXPECT_EQ(o.position.x.value(), 10.25f);
  EXPECT_EQ(o.position.y.value(), 2.5f);
}

}  // namespace
}  // namespace vk
