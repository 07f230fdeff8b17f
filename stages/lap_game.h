// The lap game of the climbing stage: a player crossing the screen's vertical centre line in the
// upper half gets reversed gravity and runs on along the ceiling; crossing it again in the lower
// half gives normal gravity back and pays out a ring bonus that grows with fast laps and shrinks
// with slow ones.
//
// Depends on the player table and the character interface of GameObject (position, gravity) and
// on the world's ring counter. The fields live in the stage's scratch block; the stage scene hands
// them over as a LapFields view. A build names the game in its stage block (StageGame).
#pragma once

#include <cstdint>

namespace vk {

struct StageWorld;

// Where the lap fields are kept (the stage scene points these into its scratch block).
struct LapFields {
  std::uint32_t* sides;  // bit i: PlayerTable entry i was last seen left of the centre line
  std::int32_t* bonus;   // rings the next completed lap pays
  std::int32_t* factor;  // applied to the bonus at the top of a lap, in 1/256 units
};

// Screen lines, not scaled with the artwork.
inline constexpr float LAP_CENTRE_X = 640.0f;
inline constexpr float LAP_CENTRE_Y = 480.0f;

inline constexpr std::int32_t LAP_START_BONUS = 3;
inline constexpr std::int32_t LAP_START_FACTOR = 660;  // about 2.58
inline constexpr std::int32_t LAP_FACTOR_RAISE = 420;  // at the bottom of each lap
inline constexpr std::int32_t LAP_FACTOR_FLOOR = -180;
// The demo's left-to-right bottom crossing sets the rings to this: enough for the super form.
inline constexpr std::uint32_t LAP_DEMO_RINGS = 51;

// Set-up values: no sides known, bonus 3, factor 660.
void setUpLapGame(const LapFields& fields);

// One tick of the game over PlayerTable entries 0..15 in order, then the factor's decay.
void lapGameTick(const LapFields& fields, StageWorld& world, bool demo);

// What a build's stage block names when its stage runs a game of its own in the stage tick.
struct StageGame {
  void (*setUp)(const LapFields& fields);
  void (*tick)(const LapFields& fields, StageWorld& world, bool demo);
};

extern const StageGame LAP_GAME;

}  // namespace vk
