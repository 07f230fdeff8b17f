// Standing on stage objects: the routines that platforms, solid blocks and bridges share to land a
// falling player on their top, keep it there, carry it along and let it go.
//
// An object passes its half width w (the top runs from floor(x) - w to floor(x) + w) and its top
// offset t (the top is at floor(y) - t). Bit i of the object's status word is set while the player
// of PlayerTable entry i stands on it; on the character's side the link is standingOn and the
// ON_OBJECT status bit. Everything works on whole pixels: positions are floored first.
#pragma once

#include "core/real.h"
#include "objects/game_object.h"

namespace vk {

// Bits 0..15 of a standable object's status: which players stand on it.
inline constexpr std::uint32_t STANDING_PLAYERS = 0xFFFF;
inline constexpr std::uint32_t playerBit(const PlayerEntry& entry) { return 1u << entry.index; }

// r = (w + floor(p.x)) - floor(object x): r if 0 <= r < width, else -1.
int overlapX(const GameObject& object, const GameObject& p, Real w, Real width);
// The solid block's variant for its top: accepts 0 <= r <= width.
int overlapXInclusive(const GameObject& object, const GameObject& p, Real w, Real width);

// Whether the entry's player still stands on the object: r >= 0 if so. Otherwise the player is
// released (ON_OBJECT and the object's bit cleared) and, when fallOff is set, made airborne.
int stillOn(GameObject& object, const PlayerEntry& entry, Real w, Real width, bool fallOff);
// stillOn for a solid object's top, with fallOff: keeps the player on up to r = width, the same
// edge at which the top lands one, so a rider on the very edge is not dropped and caught again.
int stillOnSolid(GameObject& object, const PlayerEntry& entry, Real w, Real width);
// Keeps a standing player on the top and moves it by the object's whole-pixel x movement since
// previousX, with the character's terrain checks.
void carry(GameObject& object, const PlayerEntry& entry, Real t, Real previousX);
// Lands a falling player whose feet are near the top: landTest, then attach.
void tryLand(GameObject& object, const PlayerEntry& entry, Real w, Real t);
// Puts the feet on the top when they are at most 4 x SCALE above it or 12 x SCALE inside it.
bool landTest(GameObject& object, const PlayerEntry& entry, Real t);
// Links the player to the object: standingOn, level ground, no vertical speed, ON_OBJECT.
void attach(GameObject& object, const PlayerEntry& entry);

// The usual per-player step, entries 0..15: a standing player is kept on and carried, any other
// one may land.
void standOnObject(GameObject& object, PlayerTable* table, Real w, Real t, Real previousX);

}  // namespace vk
