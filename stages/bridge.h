// Bridge: a row of logs players walk across that sags under them. The log under a player sinks
// deepest, its neighbours follow along a quarter-wave curve, and the sag grows and relaxes by 4
// depth steps a tick. The same class draws the bridge's end posts.
//
// Creation parameter:
//   bits 0..30  the log count n (a bridge needs at least 2; a post ignores it)
//   bit 31      an end post: drawn with frame 1 in layer 7, never interacts with players
// A bridge owns its logs: plain objects in heap slots of their own, linked from the bridge along
// next, drawn with frame 0 in layer 5, and deleted with the bridge. Depths are angle steps of 256
// to a turn: depth 64 (a quarter turn) gives the full sag. Status bits 0..15: players standing on
// it. Players standing on a bridge never balance at its edges (NO_EDGE_BALANCE).
#pragma once

#include <cstdint>

#include "objects/stage_world.h"

namespace vk {

namespace BridgeParam {
inline constexpr std::uint32_t LOG_COUNT_MASK = 0x7FFFFFFF;
inline constexpr std::uint32_t POST = 0x80000000;
}  // namespace BridgeParam

// Thrown (as an int) by a bridge with fewer than two logs.
inline constexpr int FAILURE_BRIDGE_TOO_SHORT = 1;

class Bridge : public GameObject {
 public:
  static constexpr std::int32_t ARCHIVE_ID = 489325655;  // "vkx_bridges.kpa"
  static constexpr int LOG_LAYER = 5;
  static constexpr int POST_LAYER = 7;
  static constexpr std::uint8_t MAX_DEPTH = 64;  // a quarter turn
  static constexpr std::uint8_t DEPTH_STEP = 4;  // per tick

  // Throws FAILURE_OBJECT_ARCHIVE (0) when the bridges archive is not loaded, and
  // FAILURE_BRIDGE_TOO_SHORT (1) for a bridge (not a post) of fewer than two logs.
  Bridge(StageWorld& world, RealVec position, std::int32_t param);
  // Deletes every log along next.
  ~Bridge() override;

  int logCount() const { return param; }
  // Log k along next (0 .. n-1), or null when the chain ends before it.
  GameObject* log(int k) const;

  std::uint8_t lastLog = 0;     // the log most recently stood on, by any player
  std::uint8_t peakDepth = 0;   // the shared sag depth, 0..64
  std::uint8_t peakPlayer = 0;  // the player index that last set peakDepth
  std::uint8_t playerLog[PLAYER_TABLE_SIZE] = {};    // per player: the log it stands on
  std::uint8_t playerDepth[PLAYER_TABLE_SIZE] = {};  // per player: its sag depth, a multiple of 4
  bool landedThisTick = false;  // some player landed in the last update
};

}  // namespace vk
