/*
 * Runs Vesko through the terrain in loop.terrain with RIGHT held and records three things: whether
 * it ever stood on the ceiling, whether it ever left the ground, and how far right it got. It can
 * also report the session's events and the final collision layer. From x 100, 200 ticks carry it
 * round the loop and out on layer 1; from x 550 it lacks speed, falls off and stays on layer 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "collision/terrain_response.h"
#include "lab_session.h"

namespace vk {
namespace {

using namespace CharacterStatus;

// Each flag only ever turns on, and furthestX only ever grows, over the run.
struct LoopRun {
  bool reachedCeiling = false;
  bool everAirborne = false;
  float furthestX = 0.0f;
};

// The optional outputs are filled once, after the last tick, and only when non-null.
LoopRun runLoop(float startX, int ticks, std::vector<std::string>* events = nullptr,
                int* finalLayer = nullptr) {
  const lab::TerrainFile t = lab::loadTerrain(std::string(VESKORUN_PHYSICS_DATA) + "/loop.terrain");
  lab::LabSession s(t, lab::CharacterChoice::Vesko, RealVec(startX, 760));
  LoopRun run;
  s.tick(0);
  for (int i = 0; i < ticks; ++i) {
    s.tick(button::RIGHT);
    const Character& c = s.character();
    // Ceiling mode counts only while grounded, so an airborne pass at a ceiling angle does not
    // count as running the loop.
    if (!c.has(AIRBORNE) && groundModeOf(c.groundAngle) == GroundMode::CEILING) run.reachedCeiling = true;
    run.everAirborne = run.everAirborne || c.has(AIRBORNE);
    run.furthestX = std::max(run.furthestX, c.position.x.value());
  }
  if (events != nullptr) *events = s.events();
  if (finalLayer != nullptr) *finalLayer = s.character().collisionLayer;
  return run;
}

TEST(Loop, AtSpeedTheCharacterRunsAroundAndOutOnTheOtherLayer) {
  int layer = -1;
  const LoopRun run = runLoop(100.0f, 200, nullptr, &layer);
  EXPECT_TRUE(run.reachedCeiling);
  EXPECT_FALSE(run.everAirborne);
  EXPECT_EQ(layer, 1);
  EXPECT_GT(run.furthestX, 1200.0f);
}

TEST(Loop, TooSlowItLeavesTheWallAndFallsBack) {
  std::vector<std::string> events;
  int layer = -1;
  const LoopRun run = runLoop(550.0f, 150, &events, &layer);
  EXPECT_FALSE(run.reachedCeiling);
  EXPECT_TRUE(run.everAirborne);
  EXPECT_EQ(layer, 0);
  // Either a fall or a leave event shows that it came off the wall.
  const bool fell = std::any_of(events.begin(), events.end(), [](const std::string& e) {
    return e.find(" fall") != std::string::npos || e.find(" leave") != std::string::npos;
  });
  EXPECT_TRUE(fell);
  EXPECT_LT(run.furthestX, 920.0f);
}

}  // namespace
}  // namespace vk
