#include <gtest/gtest.h>

#include <vector>

#include "characters/vesko.h"
#include "core/constants.h"
#include "lab_session.h"
#include "lab_sprites.h"
#include "render/draw_system.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;

lab::TerrainFile flat() { return lab::parseTerrain("p 0 800 F\np 1280 800 E\n"); }

// A character set up and standing, whose animation fields the test drives directly.
class AnimationTest : public testing::Test {
 protected:
  explicit AnimationTest(CharacterChoice who = CharacterChoice::Vesko)
      : s_(flat(), who, RealVec(300, 760)) {
    s_.tick(0);
  }
  Character& c() { return s_.character(); }
  void play(int animation) {
    c().animation = animation;
    c().playingAnimation = animation;
    c().scriptPos = 0;
    c().frameTimer = 0;
  }
  LabSession s_;
};

TEST_F(AnimationTest, WalkingFrameTimeFollowsTheGroundSpeed) {
  struct Case {
    float baseSpeed;
    int timer;
  };
  for (const Case k : {Case{2.0f, 6}, Case{5.5f, 2}, Case{8.0f, 0}, Case{10.0f, 0}}) {
    play(0);
    c().groundSpeed = k.baseSpeed * SCALE;
    c().animate();
    EXPECT_EQ(c().frameTimer, k.timer) << k.baseSpeed;
  }
}

TEST_F(AnimationTest, RunningReplacesTheWalkingEntriesWithoutRestarting) {
  play(0);
  c().groundSpeed = 2.0f * SCALE;
  c().animate();
  EXPECT_EQ(c().frame, 0);
  c().frameTimer = 0;
  c().animate();
  EXPECT_EQ(c().frame, 1);
  // From base speed 6 the next frame comes from the running script at the same position.
  c().groundSpeed = 6.0f * SCALE;
  c().frameTimer = 0;
  c().animate();
  EXPECT_EQ(c().frame, 8);  // running script entry 2
  EXPECT_EQ(c().animation, 0);
  EXPECT_EQ(c().playingAnimation, 0);
  // A position beyond the running script's last entry is clamped onto it (the restart command).
  c().scriptPos = 5;
  c().frameTimer = 0;
  c().animate();
  EXPECT_EQ(c().frame, 6);
}

TEST_F(AnimationTest, PushingAtRestHolds33TicksPerFrame) {
  play(0);
  c().status |= PUSHING;
  c().groundSpeed = 0.0f;
  c().groundAngle = Angle(0x15555555u);
  c().animate();
  EXPECT_EQ(c().frameTimer, 32);
  EXPECT_EQ(c().frame, 16);  // the pushing script
  EXPECT_EQ(c().rotation, 0.0f);  // no lean while pushing
  // A new request clears PUSHING at the next step.
  c().animation = 5;
  c().animate();
  EXPECT_FALSE(c().has(PUSHING));
}

TEST_F(AnimationTest, WalkingLeansInEighthsOfATurn) {
  struct Case {
    std::uint32_t angle;
    bool left;
    float expected;
  };
  const float quarterPi = Angle(0x20000000u).toRadians();
  for (const Case k : {Case{0x15555555u, false, quarterPi}, Case{0x15555555u, true, -quarterPi},
                       Case{0x0E38E38Eu, false, 0.0f}}) {
    play(0);
    c().status = k.left ? FACING_LEFT : 0;
    c().groundAngle = Angle(k.angle);
    c().animate();
    EXPECT_EQ(c().rotation, k.expected) << std::hex << k.angle;
    EXPECT_EQ((c().drawFlags & DrawFlags::MIRROR_X) != 0, k.left);
  }
}

TEST_F(AnimationTest, TumbleFramesComeFromTheFlipAngle) {
  play(0);
  c().flipAngle = Angle(0x40000000u);
  c().animate();
  EXPECT_EQ(c().frame, 62);  // (64 + 11) / 22 + 59
  // Facing left with a negative flip type mirrors both ways and shifts by 113.
  c().status |= FACING_LEFT;
  c().flipType = -1;
  c().animate();
  EXPECT_EQ(c().frame, (64 + 113) / 22 + 59);
  EXPECT_EQ(c().drawFlags & (DrawFlags::MIRROR_X | DrawFlags::MIRROR_Y),
            DrawFlags::MIRROR_X | DrawFlags::MIRROR_Y);
}

TEST_F(AnimationTest, SuperWalkingAlternatesColourSets) {
  c().superForm = 1;
  play(0);
  c().frame = 0;
  c().groundSpeed = 4.0f * SCALE;
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    c().frameTimer = 0;
    c().animate();
    frames.push_back(c().frame);
  }
  // Entries 80..83: + 8 whenever the previous frame was below 89.
  EXPECT_EQ(frames, (std::vector<int>{88, 89, 82, 91}));
}

TEST_F(AnimationTest, AfterAHandOverOnlyFramesReadFromAnimation33AlternateColourSets) {
  // Stand-in scripts: 38 (super crouch) hands over to 33; 33 hands over to 36 after one frame.
  std::vector<std::vector<std::int16_t>> scripts(character::LAST_ANIMATION + 1);
  scripts[33] = {-1, 80, -5, 36};
  scripts[36] = {3, 90, -1};
  scripts[38] = {3, -5, 33};
  constexpr std::int32_t id = 424242;
  DrawSystem::registerResource(new lab::LabSpriteSet(id, scripts));
  c().spriteSet = findGraphicsArchive(id);
  c().superForm = 1;
  struct Case {
    int request;
    int scriptPos;
    int expected;
  };
  // Into 33: its first frame alternates. Out of 33 into 36: 36's frame does not.
  for (const Case& k : {Case{8, 0, 88}, Case{0, 1, 90}}) {
    SCOPED_TRACE(k.request);
    play(k.request);
    c().scriptPos = static_cast<std::int16_t>(k.scriptPos);
    c().frame = 0;
    c().animate();
    EXPECT_EQ(c().frame, k.expected);
  }
  c().spriteSet = nullptr;
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, id);
}

class RokkoAnimationTest : public AnimationTest {
 protected:
  RokkoAnimationTest() : AnimationTest(CharacterChoice::Rokko) {}
};

TEST_F(RokkoAnimationTest, TumbleStartsAtItsOwnFirstFrame) {
  play(0);
  c().flipAngle = Angle(0x40000000u);
  c().animate();
  EXPECT_EQ(c().frame, 16);
  EXPECT_EQ(c().kind, KIND_ROKKO);
}

}  // namespace
}  // namespace vk
