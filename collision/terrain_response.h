// How the terrain answers a character after it has moved for the tick: on the ground it keeps the
// character glued to the surface under its feet (turning it to the surface's angle, up walls,
// across ceilings and around loops); in the air it pushes it out of walls and ceilings and lands
// it on floors, turning its air speed into ground speed.
#pragma once

#include <cstdint>

#include "core/angle.h"

namespace vk {

class Character;

// Ground modes: the top two bits of an angle, with the exact diagonals going to floor and ceiling.
namespace GroundMode {
inline constexpr std::uint32_t FLOOR = 0x00000000;       // feet down
inline constexpr std::uint32_t LEFT_WALL = 0x40000000;   // on a wall to its left, feet left
inline constexpr std::uint32_t CEILING = 0x80000000;     // feet up
inline constexpr std::uint32_t RIGHT_WALL = 0xC0000000;  // on a wall to its right, feet right
}  // namespace GroundMode

std::uint32_t groundModeOf(Angle a);

// Once per grounded tick (not on an object), after the caller marked both sensor angles with the
// raw value 1.
void collideOnGround(Character& c);
// Once per airborne tick, after the move.
void collideInAir(Character& c);
// The gliding variant: wall hits set 0x20 in glideContacts, a floor clears 0x02; never lands.
void collideInAirGliding(Character& c, std::uint32_t& glideContacts);

}  // namespace vk
