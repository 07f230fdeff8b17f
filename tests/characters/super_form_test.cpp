#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/character.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;
using lab::CharacterChoice;
using lab::LabSession;

lab::TerrainFile flat() { return lab::parseTerrain("p 0 800 F\np 1280 800 E\n"); }

// Sets the run's shared stage counters.
void setCounters(LabSession& s, std::uint32_t rings, std::uint8_t music) {
  *s.world().counters.ringCount = rings;
  *s.world().counters.stageMusic = music;
  *s.world().counters.superTicks = 0;
}

// Jumps, waits until the rise has slowed to 4 x SCALE, then presses again; returns the tick of
// the second press.
int jumpAndPressAgain(LabSession& s) {
  s.tick(0);
  s.tick(button::A);
  while (s.character().velocity.y < Real(-8.0f)) s.tick(button::A);
  s.tick(0);
  s.tick(button::B);
  return s.ticksRun();
}

TEST(SuperForm, FiftyRingsTransformFortyNineDoNot) {
  for (const std::uint32_t rings : {49u, 50u}) {
    LabSession s(flat(), CharacterChoice::Vesko, RealVec(300, 760));
    setCounters(s, rings, 0x02);
    jumpAndPressAgain(s);
    const Character& c = s.character();
    EXPECT_EQ(c.superForm, rings >= 50 ? 1 : 0);
    if (rings >= 50) {
      EXPECT_EQ(c.topSpeed.value(), 20.0f);
      EXPECT_EQ(c.animation, 39);
      EXPECT_EQ(*s.world().counters.stageMusic, 0x82);
      const auto& e = s.events();
      EXPECT_NE(std::find_if(e.begin(), e.end(), [](const std::string& l) {
                  return l.find("music 4") != std::string::npos;
                }), e.end());
    }
  }
}

TEST(SuperForm, DrainsARingPerSecondAndEndsWithTheStageMusic) {
  LabSession s(flat(), CharacterChoice::Vesko, RealVec(300, 760));
  setCounters(s, 53, 0x03);
  const int transformed = jumpAndPressAgain(s);
  ASSERT_EQ(s.character().superForm, 1);
  *s.world().counters.ringCount = 3;
  int ended = -1;
  for (int i = 0; i < 400 && ended < 0; ++i) {
    s.tick(0);
    if (s.character().superForm == 0) ended = s.ticksRun();
  }
  EXPECT_EQ(ended - transformed, 182);
  EXPECT_EQ(*s.world().counters.stageMusic, 0x03);
  EXPECT_EQ(s.character().topSpeed.value(), 12.0f);
  EXPECT_EQ(s.events().back(), std::to_string(ended) + " p0 music 3");
}

TEST(PushWithTerrain, APushIntoTheCeilingIsUndoneAndBlocksFurtherPushesUp) {
  // A ceiling at y 700; the character stands on the floor at y 800 (centre 760).
  LabSession s(lab::parseTerrain("p 0 800 F\np 1280 800 E\np 1280 700 C\np 0 700 E\n"),
               CharacterChoice::Vesko, RealVec(300, 760));
  s.tick(0);
  Character& c = s.character();
  c.position.y = 760.5f;
  c.pushTo(RealVec(300.0f, 730.0f), 0);
  // The head probe (floor(730.5) - 40 - 1) is 11 inside the ceiling: moved back down by 11,
  // keeping the character's own fraction.
  EXPECT_EQ(c.position.y.value(), 741.5f);
  EXPECT_TRUE(c.has(BLOCKED_ABOVE));
  c.pushTo(RealVec(300.0f, 720.0f), 0);
  EXPECT_EQ(c.position.y.value(), 741.5f);
  // A pusher that is itself blocked from below squeezes the character into the ceiling.
  s.tick(0);
  c.position.y = 760.5f;
  c.status &= ~BLOCKED_ANY;
  c.pushTo(RealVec(300.0f, 730.0f), BLOCKED_BELOW);
  EXPECT_EQ(c.position.y.value(), 730.5f);
  EXPECT_FALSE(c.has(BLOCKED_ABOVE));
  EXPECT_TRUE(c.has(BLOCKED_BELOW));
}

}  // namespace
}  // namespace vk
