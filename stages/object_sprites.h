// What the drawn stage objects share about their artwork: the sprite set looked up by archive
// identifier, drawn at SCALE / 4 (the artwork is four times the base pixel size), and the
// collision half extents taken from frame 0's origin at that scale.
#pragma once

#include <cstdint>

#include "objects/game_object.h"

namespace vk {

// Thrown (as an int) by a stage object's constructor when its archive is not loaded.
inline constexpr int FAILURE_OBJECT_ARCHIVE = 0;

// Sets spriteSet, scale (SCALE / 4 both ways) and radius (floor(SCALE / 4 x frame 0's origin),
// each component). Throws FAILURE_OBJECT_ARCHIVE when no archive has the identifier.
void useObjectSpriteSet(GameObject& object, std::int32_t archiveId);

// The set-up moving platforms and solid blocks share: the sprite set as above, param, position
// and home position (kept in textureOffset), frame 0, animation 0, the layer and the routine.
void setUpMovingObject(GameObject& object, std::int32_t archiveId, RealVec position,
                       std::int32_t param, int layer, UpdateRoutine routine);

// The update routine of pieces that are only drawn (bridge logs and posts, chain links).
void showOnlyRoutine(GameObject& object, PlayerTable* table);

// Objects built of pieces (a bridge's logs, a chain platform's links) keep them in heap slots of
// their own, linked from the owner along next. Piece k (from 0), or null when the chain ends
// before it; and deleting every piece from first on.
GameObject* pieceAlong(const GameObject& owner, int k);
void deletePieces(GameObject* first);

}  // namespace vk
