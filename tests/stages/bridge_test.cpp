// Bridge: a 15-log bridge at (688, 794) with logs of radius (16, 8) at SCALE 2 (logs centred at
// 464 + 32k, resting top 786): sag depth and height, end targets, two players, leaving, posts,
// failures and owning the logs.
#include <gtest/gtest.h>

#include <cmath>

#include "core/object_heap.h"
#include "stage_object_fixture.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

// Resting centre y of the logs; with their vertical radius of 8, their top lies at 786 (REST_TOP).
constexpr float REST_Y = 794.0f;
constexpr float REST_TOP = 786.0f;

class BridgeTest : public StageObjectTest {
 protected:
  void SetUp() override {
    StageObjectTest::SetUp();
    // Fifteen logs: log k rests at x 464 + 32k, so the middle log, 7, sits under x 688.
    bridge = createObject<Bridge>(world(), RealVec(688.0f, REST_Y), 15);
    parkSecond();
  }
  // Player i falls onto the bridge's resting top at x.
  Character& dropOn(int i, float x) {
    // The player is placed at REST_TOP - 40 moving down at 1, then its centre is set so that
    // centre plus radius y (its feet) lands exactly on 786.
    Character& p = place(i, x, REST_TOP - 40.0f, true, RealVec(0.0f, 1.0f));
    p.position.y = REST_TOP - p.radius.y;
    return p;
  }
  float logY(int k) const { return bridge->log(k)->position.y.value(); }
  // Whole-pixel bottom of a player, compared with floor(log y) - 8, the top of the log it stands
  // on.
  float feet(const Character& p) const { return p.position.y.floor().value() + p.radius.y.value(); }
  // Runs only the bridge; the logs move under it without being run themselves.
  void runTicks(int n) {
    for (int i = 0; i < n; ++i) run(*bridge);
  }

  Bridge* bridge = nullptr;
};

TEST_F(BridgeTest, LogsLieSymmetricallyAroundTheGivenPosition) {
  // The bridge itself reports 704, 16 right of the middle log at 688, while log 0 is at 464 and
  // log 14 at 912.
  EXPECT_EQ(bridge->position.x.value(), 704.0f);
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(bridge->log(k), nullptr);
    EXPECT_EQ(bridge->log(k)->position.x.value(), 464.0f + 32.0f * static_cast<float>(k));
    EXPECT_EQ(bridge->log(k)->layer, 5);
  }
  EXPECT_EQ(bridge->log(15), nullptr);
  EXPECT_NE(bridge->drawFlags & DrawFlags::NO_EDGE_BALANCE, 0u);
}

TEST_F(BridgeTest, MiddleLogReachesDepth64AfterSixteenTicksAndSagsFifteenScale) {
  Character& p = dropOn(0, 688.0f);
  run(*bridge);
  ASSERT_TRUE(p.has(ON_OBJECT));
  // (688 - 464) / 32 = 7, the middle log.
  EXPECT_EQ(bridge->playerLog[0], 7);
  // Depth 64 is the middle log's cap: it is reached on the sixteenth tick after the catch and ten
  // more ticks leave it there, with log 7 then S(15) below rest.
  runTicks(15);
  EXPECT_EQ(bridge->playerDepth[0], 60);
  run(*bridge);
  EXPECT_EQ(bridge->playerDepth[0], 64);
  EXPECT_EQ(bridge->peakDepth, 64);
  EXPECT_EQ(logY(7), REST_Y + S(15.0f));
  EXPECT_EQ(feet(p), std::floor(logY(7)) - 8.0f);
  // The sag falls off towards both ends.
  EXPECT_LT(logY(0), logY(3));
  EXPECT_LT(logY(14), logY(11));
  runTicks(10);
  EXPECT_EQ(bridge->playerDepth[0], 64);
}

TEST_F(BridgeTest, EndLogsTargetDepthEight) {
  for (float x : {464.0f, 912.0f}) {
    SCOPED_TRACE(x);
    // The same bridge serves both ends, so its status and player 0's depth are cleared before each
    // drop.
    bridge->status = 0;
    bridge->playerDepth[0] = 0;
    Character& p = dropOn(0, x);
    run(*bridge);
    ASSERT_TRUE(p.has(ON_OBJECT));
    runTicks(20);
    // Log 0 at 464 and log 14 at 912 cap the depth at 8, against 64 for the middle log.
    EXPECT_EQ(bridge->playerDepth[0], 8);
  }
}

TEST_F(BridgeTest, TwoPlayersContributionsAreAveraged) {
  // The sag of each player alone, on a fresh bridge each time.
  auto soloSag = [&](int i, float x) {
    // A separate bridge at the same place, with the other player parked far off at (1200, 100),
    // gives one player's sag alone; it is deleted before returning.
    auto* solo = createObject<Bridge>(world(), RealVec(688.0f, REST_Y), 15);
    place(1 - i, 1200.0f, 100.0f, true);
    dropOn(i, x);
    for (int t = 0; t < 9; ++t) run(*solo);
    std::vector<float> sag;
    for (int k = 0; k < 15; ++k) sag.push_back(solo->log(k)->position.y.value() - REST_Y);
    delete solo;
    return sag;
  };
  const std::vector<float> first = soloSag(0, 560.0f);   // log 3
  const std::vector<float> second = soloSag(1, 816.0f);  // log 11
  dropOn(0, 560.0f);
  dropOn(1, 816.0f);
  runTicks(9);
  // The low half of status reads 3 with both players aboard.
  EXPECT_EQ(bridge->status & 0xFFFFu, 3u);
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    // Player 0's contribution is floored when player 1's is added to it.
    EXPECT_NEAR(logY(k) - REST_Y, (std::floor(first[k]) + second[k]) / 2.0f, 0.001f);
    // Their sum is positive at every log, the end logs included.
    EXPECT_GT(first[k] + second[k], 0.0f);
  }
}

TEST_F(BridgeTest, LeavingReleasesAndTheBridgeFlattensSixteenTicksLater) {
  // The walking case goes to 945, past the right log's edge at 912 + 16 = 928; the second case
  // reuses the bridge that the first left flat.
  const struct {
    const char* name;
    float x;
    bool jump;
  } cases[] = {{"jumps off", 688.0f, true}, {"walks past the right end", 945.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Character& p = dropOn(0, 688.0f);
    run(*bridge);
    runTicks(16);
    ASSERT_EQ(bridge->peakDepth, 64);
    p.position.x = c.x;
    if (c.jump) p.status |= AIRBORNE;
    run(*bridge);
    EXPECT_FALSE(p.has(ON_OBJECT));
    EXPECT_EQ(bridge->status, 0u);
    EXPECT_EQ(p.has(AIRBORNE), c.jump);  // the bridge never sets it
    place(0, 100.0f, 100.0f, true);
    // The sag holds for 15 ticks after the release and is gone on the 16th, which also resets
    // peakDepth.
    runTicks(15);
    EXPECT_GT(logY(7), REST_Y);
    run(*bridge);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(logY(k), REST_Y) << k;
    EXPECT_EQ(bridge->peakDepth, 0);
  }
}

TEST_F(BridgeTest, PlayerMovingUpIsNeverCaught) {
  // Moving up at -3 with the feet on the top, or 8 or 20 below it: none of these is caught.
  for (float inside : {0.0f, 8.0f, 20.0f}) {
    SCOPED_TRACE(inside);
    Character& p = place(0, 688.0f, 0.0f, true, RealVec(0.0f, -3.0f));
    p.position.y = REST_TOP + inside - p.radius.y;
    run(*bridge);
    EXPECT_FALSE(p.has(ON_OBJECT));
  }
}

TEST_F(BridgeTest, PostsTakeAnyCountAndIgnorePlayers) {
  // A set top bit makes a post; low-bit counts of 0, 1 and 15 are all accepted, though 0 and 1
  // make a bridge fail.
  for (std::uint32_t param : {0x80000000u, 0x80000001u, 0x8000000Fu}) {
    SCOPED_TRACE(param);
    auto* post = createObject<Bridge>(world(), RealVec(420.0f, 768.0f), static_cast<std::int32_t>(param));
    EXPECT_EQ(post->frame, 1);
    EXPECT_EQ(post->layer, 7);
    EXPECT_EQ(post->next, nullptr);
    Character& p = place(0, 436.0f, 0.0f, true, RealVec(0.0f, 1.0f));
    // Feet exactly on the post's top while falling; a post still does not catch the player.
    p.position.y = 768.0f - post->radius.y - p.radius.y;
    run(*post);
    EXPECT_FALSE(p.has(ON_OBJECT));
    EXPECT_NE(post->drawFlags & DrawFlags::VISIBLE, 0u);
    delete post;
  }
}

TEST_F(BridgeTest, TooFewLogsFailAndDeletingTheBridgeDeletesItsLogs) {
  for (std::int32_t param : {1, 0}) {
    SCOPED_TRACE(param);
    try {
      createObject<Bridge>(world(), RealVec(0.0f, 0.0f), param);
      ADD_FAILURE() << "created";
    } catch (int failure) {
      EXPECT_EQ(failure, 1);
    }
  }
  // The slots are read before the delete, since the logs can't be reached afterwards; deleting the
  // bridge frees its own slot and all 15 of the logs'.
  std::vector<int> slots;
  for (int k = 0; k < 15; ++k) slots.push_back(ObjectHeap::indexOf(bridge->log(k)));
  const int own = ObjectHeap::indexOf(bridge);
  delete bridge;
  EXPECT_TRUE(ObjectHeap::isFree(own));
  for (int slot : slots) EXPECT_TRUE(ObjectHeap::isFree(slot)) << slot;
}

}  // namespace
}  // namespace vk
