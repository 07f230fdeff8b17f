// Terrain text files for the physics lab and the tests: collision points per layer, the stage
// origin, stage objects and a start position, without any graphics archive.
//
// One command per line, '#' starts a comment:
//   origin X Y                  stage origin added to every point (default 0 0)
//   layer N                     the following points belong to collision layer N
//   p X Y FLAGS                 one point; FLAGS letters F C L R E (floor, ceiling, left wall,
//                               right wall, chain end), a number such as 0x82, or "auto"
//   arc CX CY R FROM TO STEPS [FLAGS]   STEPS+1 points on a circle, angles in degrees clockwise
//                               on screen from the right (90 is the bottom); default flags auto
//   end                         the last point ends its chain
//   object KIND X Y PARAM       a stage object: KIND platform, block, bridge, launcher, trigger,
//                               switch, spring, chain (a chain platform) or decoration; position
//                               and creation parameter as the stage gives them
//   switch X Y PARAM            the same as "object switch X Y PARAM"
//   start X Y                   the character's default start (its centre)
// "auto" flags give a segment the side of its ground mode, plus the neighbouring side within 15
// degrees of a mode boundary, so a character can run around curves in every mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collision/collision_segment.h"
#include "core/real.h"

namespace vk::lab {

enum class ObjectKind {
  Platform, Block, Bridge, Launcher, Trigger, Switch, Spring, Chain, Decoration
};

struct ObjectPlacement {
  ObjectKind kind = ObjectKind::Switch;
  RealVec position;
  std::uint32_t param = 0;
};

// The word a terrain file uses for a kind, and the kind a word names (false: none).
const char* objectKindName(ObjectKind kind);
bool objectKindNamed(const std::string& word, ObjectKind& kind);

struct TerrainFile {
  RealVec origin;
  std::vector<std::vector<CollisionPoint>> layers;
  std::vector<ObjectPlacement> objects;  // in creation order
  std::optional<RealVec> start;
};

// Throws std::runtime_error naming the line on a malformed file.
TerrainFile parseTerrain(const std::string& text);
TerrainFile loadTerrain(const std::string& path);

// The flags "auto" gives a segment of this direction.
std::uint8_t autoFlags(Angle direction);

}  // namespace vk::lab
