// Spring: a spring at (640, 784) with radius (32, 16) at SCALE 2 (top 768, sides 608 and 672, side
// reach 54 from its centre) stops players at its sides and throws the ones landing on its top.
#include <gtest/gtest.h>

#include "characters/rokko.h"
#include "core/object_heap.h"
#include "stage_object_fixture.h"
#include "stages/spring.h"

namespace vk {
namespace {

using testing_support::StageObjectTest;
using namespace CharacterStatus;

// The spring's artwork: rest and compressed, normal and weak; compressed returns to rest.
void registerSprings() {
  testing_support::registerWrittenArchive(
      Spring::ARCHIVE_ID, {{{64.0f, 32.0f}}, {{64.0f, 32.0f}}, {{64.0f, 32.0f}}, {{64.0f, 32.0f}}},
      {{30, 0, -1}, {5, 1, 1, -5, 0}, {30, 2, -1}, {5, 3, 3, -5, 2}});
}

class SpringTest : public StageObjectTest {
 protected:
  explicit SpringTest(lab::CharacterChoice choice = lab::CharacterChoice::Vesko)
      : StageObjectTest(choice) {}
  void SetUp() override {
    StageObjectTest::SetUp();
    registerSprings();
    parkSecond();
  }
  void TearDown() override {
    DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Spring::ARCHIVE_ID);
    StageObjectTest::TearDown();
  }
  Spring& spring(std::uint32_t param) {
    return *createObject<Spring>(world(), RealVec(640.0f, 784.0f), static_cast<std::int32_t>(param));
  }
  // Player 1 falling onto the top at x, its feet exactly on it.
  Character& dropOnTop(float x, float vx) {
    Character& p = place(0, x, 0.0f, true, RealVec(vx, 2.0f));
    p.position.y = 768.0f - p.radius.y.value();
    return p;
  }
};

TEST_F(SpringTest, SizeFromFrameZeroAndRestAnimationByWeakBit) {
  Spring& normal = spring(0);
  EXPECT_EQ(normal.radius.x.value(), 32.0f);
  EXPECT_EQ(normal.radius.y.value(), 16.0f);
  EXPECT_EQ(normal.layer, 5);
  EXPECT_EQ(normal.launchSpeed.value(), -S(16.0f));
  Spring& weak = spring(SpringParam::WEAK);
  EXPECT_EQ(weak.launchSpeed.value(), -S(10.0f));
  run(weak);
  EXPECT_EQ(weak.frame, 2);
  EXPECT_TRUE((weak.drawFlags & DrawFlags::VISIBLE) != 0);
}

TEST_F(SpringTest, SideContactStopsWithoutLaunch) {
  Spring& s = spring(0);
  for (float x : {587.0f, 693.0f}) {
    SCOPED_TRACE(x);
    const float vx = x < 640.0f ? 3.0f : -3.0f;
    Character& p = place(0, x, 760.0f, false, RealVec(vx, 0.0f));
    p.groundSpeed = vx;
    if (vx < 0.0f) p.status |= FACING_LEFT;
    run(s);
    run(s);
    EXPECT_EQ(p.position.x.value(), x < 640.0f ? 586.0f : 694.0f);
    EXPECT_EQ(p.velocity.x.value(), 0.0f);
    EXPECT_EQ(p.velocity.y.value(), 0.0f);
    EXPECT_FALSE(p.has(AIRBORNE));
    EXPECT_TRUE(p.has(PUSHING));
    EXPECT_EQ(s.status, 1u << 16);  // held at a side, not standing
    EXPECT_EQ(s.animation, 0);
  }
  EXPECT_EQ(effectsPlayed(Spring::EFFECT), 0);
}

TEST_F(SpringTest, LandingOnTheTopLaunchesByParameter) {
  const struct {
    const char* name;
    std::uint32_t param;
    int layerBefore;
    float vxAfter;
    float vyAfter;  // base pixels per tick
    int springAnimation;
    int layerAfter;
  } cases[] = {
      {"normal keeps the horizontal speed", 0x00, 1, 3.0f, -16.0f, 1, 1},
      {"bit 7 stops it", 0x80, 1, 0.0f, -16.0f, 1, 1},
      {"weak", 0x02, 0, 3.0f, -10.0f, 3, 0},
      {"weak, bit 7", 0x82, 0, 0.0f, -10.0f, 3, 0},
      {"layer 0", 0x04, 1, 3.0f, -16.0f, 1, 0},
      {"layer 1", 0x08, 0, 3.0f, -16.0f, 1, 1},
      {"both layer bits: layer 1", 0x0C, 0, 3.0f, -16.0f, 1, 1},
      {"tumble bit on Vesko: no tumble", 0x01, 0, 3.0f, -16.0f, 1, 0},
  };
  int effects = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spring& s = spring(c.param);
    Character& p = dropOnTop(640.0f, 3.0f);
    p.collisionLayer = c.layerBefore;
    p.jumping = 1;
    p.forcedRoll = 1;
    p.phase = 1;
    run(s);
    // Landed on the top, then thrown from 8 x SCALE lower.
    EXPECT_EQ(p.position.y.value(), 768.0f - p.radius.y.value() + S(8.0f));
    EXPECT_EQ(p.velocity.x.value(), c.vxAfter);
    EXPECT_EQ(p.velocity.y.value(), S(c.vyAfter));
    EXPECT_EQ(p.status & (AIRBORNE | ON_OBJECT | PUSHING), AIRBORNE);
    EXPECT_EQ(p.jumping, 0);
    EXPECT_EQ(p.forcedRoll, 0);
    EXPECT_EQ(p.animation, character::ANIM_SPRING);
    EXPECT_EQ(p.flipType, 0);
    EXPECT_EQ(p.collisionLayer, c.layerAfter);
    EXPECT_EQ(s.animation, c.springAnimation);
    EXPECT_EQ(effectsPlayed(Spring::EFFECT), ++effects);
    // The next tick lets the thrown player go and throws nothing more.
    run(s);
    EXPECT_EQ(s.status, 0u);
    EXPECT_EQ(effectsPlayed(Spring::EFFECT), effects);
    delete &s;
  }
}

TEST_F(SpringTest, CompressedSpringReturnsToRest) {
  Spring& s = spring(0);
  dropOnTop(640.0f, 0.0f);
  run(s);
  EXPECT_EQ(s.frame, 1);
  parkSecond();
  place(0, 100.0f, 100.0f, true);
  for (int tick = 1; tick < 12; ++tick) run(s);
  EXPECT_EQ(s.frame, 1);  // two entries of 6 ticks each
  run(s);
  EXPECT_EQ(s.frame, 0);
}

TEST_F(SpringTest, MissingArchiveThrowsZero) {
  DrawSystem::releaseResources(RESOURCE_GRAPHICS_ARCHIVE, Spring::ARCHIVE_ID);
  try {
    spring(0);
    ADD_FAILURE() << "created without its archive";
  } catch (int failure) {
    EXPECT_EQ(failure, 0);
  }
}

class RokkoSpringTest : public SpringTest {
 protected:
  RokkoSpringTest() : SpringTest(lab::CharacterChoice::Rokko) {}
};

TEST_F(RokkoSpringTest, TumbleBitTumblesRokkoByItsFacing) {
  const struct {
    std::uint32_t param;
    bool facingLeft;
    std::uint32_t flipAngle;
    float groundSpeed;  // base pixels per tick
    int flipCount;
  } cases[] = {
      {0x01, false, 0x01000000u, 1.0f, 0},
      {0x01, true, 0xFF000000u, -1.0f, 0},
      {0x03, false, 0x01000000u, 1.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << (c.facingLeft ? " left" : " right"));
    Spring& s = spring(c.param);
    Character& p = dropOnTop(640.0f, 0.0f);
    if (c.facingLeft) p.status |= FACING_LEFT;
    run(s);
    EXPECT_TRUE(p.has(AIRBORNE));
    EXPECT_EQ(p.animation, character::ANIM_WALK);
    EXPECT_EQ(p.flipAngle, Angle(c.flipAngle));
    EXPECT_EQ(p.flipSpeed, Angle(0x04000000u));
    EXPECT_EQ(p.flipType, 5);
    EXPECT_EQ(p.flipCount, c.flipCount);
    EXPECT_EQ(p.groundSpeed.value(), S(c.groundSpeed));
    delete &s;
  }
  // Without the bit Rokko gets the plain spring pose.
  Spring& s = spring(0);
  Character& p = dropOnTop(640.0f, 0.0f);
  p.flipType = 0;
  run(s);
  EXPECT_EQ(p.animation, character::ANIM_SPRING);
  EXPECT_EQ(p.flipType, 0);
}

TEST_F(RokkoSpringTest, GlidingOntoTheTopThrowsOnceKeepingTheGlidesSpeed) {
  // Landing from a glide starts a slide; the throw must end it, whatever the button does next.
  for (const Buttons after : {Buttons(0), Buttons(button::A)}) {
    SCOPED_TRACE(after == 0 ? "button released" : "button held");
    Spring& s = spring(0);
    auto& r = static_cast<Rokko&>(player(0));
    // Gliding right at the glide speed 4 x SCALE, sinking at 0.5 x SCALE; this tick's move
    // (8.03125, 0.75) puts the feet (glide radius 22) on the top, 768, at x 632.
    r.status = AIRBORNE;
    r.moveState = RokkoMove::GLIDING;
    r.glideAngle = Angle(0);
    r.radius = RealVec(22.0f, 22.0f);
    r.groundSpeed = S(4.0f);
    r.velocity = RealVec(S(4.0f), S(0.5f));
    r.position = RealVec(632.0f - 8.03125f, 746.0f - 0.75f);
    r.jumping = 1;
    const int effects = effectsPlayed(Spring::EFFECT);
    tick(button::A);
    // The glide gained 0.015625 x SCALE; thrown from 8 x SCALE below the landing spot.
    EXPECT_EQ(r.moveState, RokkoMove::NONE);
    EXPECT_EQ(r.position.x.value(), 632.0f);
    EXPECT_EQ(r.position.y.value(), 746.0f + S(8.0f));
    EXPECT_EQ(r.velocity.x.value(), 8.03125f);
    EXPECT_EQ(r.velocity.y.value(), -S(16.0f));
    EXPECT_EQ(effectsPlayed(Spring::EFFECT), effects + 1);
    // Rising in the spring pose: no second throw, the horizontal speed kept.
    for (int t = 1; t <= 10; ++t) {
      SCOPED_TRACE(t);
      tick(after);
      EXPECT_EQ(r.moveState, RokkoMove::NONE);
      EXPECT_TRUE(r.has(AIRBORNE));
      EXPECT_EQ(r.animation, character::ANIM_SPRING);
      EXPECT_EQ(r.velocity.x.value(), 8.03125f);
      EXPECT_EQ(r.position.x.value(), 632.0f + 8.03125f * static_cast<float>(t));
      EXPECT_LT(r.velocity.y.value(), 0.0f);
    }
    EXPECT_EQ(effectsPlayed(Spring::EFFECT), effects + 1);
    EXPECT_EQ(s.status, 0u);
    delete &s;
  }
}

}  // namespace
}  // namespace vk
