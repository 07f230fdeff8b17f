// ChainPlatform and Decoration at SCALE 2: a chain of N links hangs from its anchor, link i 32 x i
// below it and the platform 32 x N - 16; its size comes from frame 2 (radius 56, 12 here, unlike
// frames 0 and 1). Oscillator 4 swings it from level on one side (value 0) through straight down.
#include <gtest/gtest.h>

#include <cmath>

#include "core/object_heap.h"
#include "objects/oscillator_bank.h"
#include "stage_object_fixture.h"
#include "stages/chain_platform.h"
#include "stages/decoration.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

// Anchor of every chain in these tests; at SCALE 2 link i hangs 32i from it and a 3-link platform
// hangs 80.
constexpr float ANCHOR_X = 640.0f, ANCHOR_Y = 300.0f;

// Counts occupied heap slots, to check that failed and deleted chains leave none behind.
int liveSlots() {
  int n = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) n += ObjectHeap::isFree(i) ? 0 : 1;
  return n;
}

// Each test starts with both archives registered and the oscillators reset; TearDown releases the
// archives again.
class ChainPlatformTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    // Frames 0 and 1 are the links and frame 2 is the platform at 112 x 24, which becomes a radius
    // of 56 x 12.
    testing_support::registerWrittenArchive(
        ChainPlatform::ARCHIVE_ID, {{{28.0f, 28.0f}}, {{20.0f, 20.0f}}, {{112.0f, 24.0f}}}, {{0, 0, -1}});
    // One frame and four animations; the second entry of each list, 0, 3, 5 and 7, is the first
    // frame shown (FIRST_FRAMES).
    testing_support::registerWrittenArchive(
        Decoration::ARCHIVE_ID, {{{96.0f, 88.0f}}},
        {{7, 0, 1, 2, 1, -1}, {13, 3, 4, -1}, {11, 5, 6, -1}, {23, 7, 7, 7, 8, 7, 8, -1}});
    parkSecond();
    // Oscillator 4 goes back to 0, the level position, so each test starts the swing from the same
    // place.
    world().oscillators.reset();
  }
  void TearDown() override {
    DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, ChainPlatform::ARCHIVE_ID);
    DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Decoration::ARCHIVE_ID);
    StageObjectTest::TearDown();
  }
  ChainPlatform& chain(std::uint32_t param) {
    return *createObject<ChainPlatform>(world(), RealVec(ANCHOR_X, ANCHOR_Y), static_cast<std::int32_t>(param));
  }
  // Runs the chain and its links, as the update pass does.
  void runChain(ChainPlatform& c) {
    run(c);
    for (GameObject* l = c.next; l != nullptr; l = l->next) l->runUpdate(table());
  }
};

TEST_F(ChainPlatformTest, FewerThanTwoLinksThrowOneAndLeaveNothing) {
  const int before = liveSlots();
  // Zero and one link, plain or mirrored by the top bit, all throw FAILURE_CHAIN_TOO_SHORT, and
  // the slot count shows nothing that was built is left allocated.
  for (std::uint32_t param : {0u, 1u, 0x80000000u, 0x80000001u}) {
    SCOPED_TRACE(param);
    try {
      chain(param);
      ADD_FAILURE() << "built a chain of fewer than two links";
    } catch (int failure) {
      EXPECT_EQ(failure, FAILURE_CHAIN_TOO_SHORT);
    }
    EXPECT_EQ(liveSlots(), before);
  }
}

TEST_F(ChainPlatformTest, BuildsLinksAlongNextAndDeletesThemWithIt) {
  const int before = liveSlots();
  ChainPlatform& c = chain(3);
  // The platform plus its 3 links.
  EXPECT_EQ(liveSlots(), before + 4);
  EXPECT_EQ(c.radius.x.value(), 56.0f);  // frame 2's origin at SCALE / 4
  EXPECT_EQ(c.radius.y.value(), 12.0f);
  EXPECT_EQ(c.frame, ChainPlatform::PLATFORM_FRAME);
  EXPECT_EQ(c.layer, 5);
  // 32 x 3 - 16 = 80 at SCALE 2.
  EXPECT_EQ(c.hangDistance.value(), S(16.0f) * 3.0f - S(8.0f));
  EXPECT_EQ(c.linkCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ChainLink* l = c.link(i);
    ASSERT_NE(l, nullptr);
    // 0, 32 and 64: link 0 sits at the anchor and uses frame 0, the rest use frame 1.
    EXPECT_EQ(l->hangDistance.value(), S(16.0f) * static_cast<float>(i));
    EXPECT_EQ(l->frame, i == 0 ? 0 : 1);
    EXPECT_EQ(l->layer, 6);
  }
  EXPECT_EQ(c.link(2)->next, nullptr);
  // Oscillator 4 starts at 0: the chain lies level, to the right of the anchor.
  runChain(c);
  // Level to the right: the platform is at 640 + 80 and link 2 at 640 + 64, with the platform at
  // the anchor's height.
  EXPECT_EQ(c.position.x.value(), ANCHOR_X + c.hangDistance.value());
  EXPECT_EQ(c.position.y.value(), ANCHOR_Y);
  EXPECT_EQ(c.link(2)->position.x.value(), ANCHOR_X + S(32.0f));
  EXPECT_TRUE((c.link(1)->drawFlags & DrawFlags::VISIBLE) != 0);
  // Deleting the platform frees its links too, back to the starting count.
  delete &c;
  EXPECT_EQ(liveSlots(), before);
}

TEST_F(ChainPlatformTest, MirroredChainsSwingInOppositePhase) {
  ChainPlatform& plain = chain(4);
  // The top bit mirrors the swing: each piece's x mirrors about the anchor and its y matches.
  ChainPlatform& mirrored = chain(0x80000004u);
  bool leftSeen = false, rightSeen = false;
  for (int tick = 0; tick < 300; ++tick) {
    world().oscillators.step();
    runChain(plain);
    runChain(mirrored);
    const GameObject* a = &plain;
    const GameObject* b = &mirrored;
    // k walks the platform and its 4 links along next.
    for (int k = 0; k < 5; ++k, a = a->next, b = b->next) {
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(a->position.x.value() - ANCHOR_X, ANCHOR_X - b->position.x.value()) << tick << " " << k;
      ASSERT_EQ(a->position.y.value(), b->position.y.value()) << tick << " " << k;
      ASSERT_GE(a->position.y.value(), ANCHOR_Y) << tick << " " << k;  // never above the anchor
    }
    // Every piece stays at its hang distance.
    const float dx = plain.position.x.value() - ANCHOR_X, dy = plain.position.y.value() - ANCHOR_Y;
    ASSERT_NEAR(std::sqrt(dx * dx + dy * dy), plain.hangDistance.value(), 0.01f) << tick;
    // S(50) is 100 px at SCALE 2; within 300 ticks the platform must pass it on both sides.
    leftSeen = leftSeen || dx < -S(50.0f);
    rightSeen = rightSeen || dx > S(50.0f);
  }
  EXPECT_TRUE(leftSeen && rightSeen);  // a half turn of swing: both sides of the anchor
}

TEST_F(ChainPlatformTest, PlayerRidesThePlatformAndJumpsOff) {
  ChainPlatform& c = chain(3);
  for (int i = 0; i < 50; ++i) world().oscillators.step();
  runChain(c);
  // Placed 10 right of the platform's whole-pixel x, falling, with its feet on the platform's top,
  // which is the floored y minus radius y.
  Character& p = place(0, c.position.x.floor().value() + 10.0f, 0.0f, true, RealVec(0.0f, 1.0f));
  p.position.y = c.position.y.floor() - c.radius.y - p.radius.y;
  runChain(c);
  ASSERT_TRUE(p.has(ON_OBJECT));
  EXPECT_EQ(p.standingOn, &c);
  for (int tick = 0; tick < 100; ++tick) {
    world().oscillators.step();
    const float playerX = p.position.x.floor().value();
    const float platformX = c.position.x.floor().value();
    runChain(c);
    // Carried by the platform's whole-pixel movement, the feet on its top.
    ASSERT_EQ(p.position.x.floor().value(), playerX + c.position.x.floor().value() - platformX) << tick;
    ASSERT_EQ(p.position.y.floor().value() + p.radius.y.value(),
              c.position.y.floor().value() - c.radius.y.value())
        << tick;
    ASSERT_TRUE(p.has(ON_OBJECT)) << tick;
    // Status is 1 while player 0 rides the platform.
    ASSERT_EQ(c.status, 1u) << tick;
  }
  p.status |= AIRBORNE;  // jumped
  p.velocity.y = -S(6.5f);
  // An airborne player moving up at 6.5 scale is released, and status drops to 0.
  runChain(c);
  EXPECT_FALSE(p.has(ON_OBJECT));
  EXPECT_EQ(c.status, 0u);
}

TEST_F(ChainPlatformTest, DecorationPlaysItsParameterMirroredByBitZero) {
  // First frame of each animation, from the archive's lists.
  constexpr int FIRST_FRAMES[4] = {0, 3, 5, 7};
  for (int param = 0; param < 4; ++param) {
    SCOPED_TRACE(param);
    auto* d = createObject<Decoration>(world(), RealVec(300.0f, 400.0f), param);
    EXPECT_EQ(d->layer, 5);
    EXPECT_EQ(d->animation, param);
    // Bit 0 mirrors, so parameters 1 and 3 are drawn flipped.
    EXPECT_EQ((d->drawFlags & DrawFlags::MIRROR_X) != 0, (param & 1) != 0);
    run(*d);
    EXPECT_TRUE((d->drawFlags & DrawFlags::VISIBLE) != 0);
    EXPECT_EQ(d->frame, FIRST_FRAMES[param]);
    delete d;
  }
  // Animation 1 shows frame 3 for 14 ticks, then frame 4; touching nobody.
  auto* d = createObject<Decoration>(world(), RealVec(100.0f, 100.0f), 1);
  Character& p = place(0, 100.0f, 100.0f, false);
  for (int tick = 0; tick < 14; ++tick) run(*d);
  EXPECT_EQ(d->frame, 3);
  run(*d);
  EXPECT_EQ(d->frame, 4);
  // A player placed on the decoration is neither moved nor caught, and the decoration's status
  // stays 0.
  EXPECT_EQ(d->status, 0u);
  EXPECT_EQ(p.position.x.value(), 100.0f);
  EXPECT_FALSE(p.has(ON_OBJECT));
}

TEST_F(ChainPlatformTest, MissingArchivesThrowZero) {
  // Both archives are released before creating, so each constructor finds none and throws the int
  // 0.
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, ChainPlatform::ARCHIVE_ID);
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Decoration::ARCHIVE_ID);
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    try {
      if (which == 0) {
        chain(6);
      } else {
        createObject<Decoration>(world(), RealVec(), 1);
      }
      ADD_FAILURE() << "created without its archive";
    } catch (int failure) {
      EXPECT_EQ(failure, 0);
    }
  }
}

}  // namespace
}  // namespace vk
