// DrawSystem: owner of every registered drawing resource, the eight-layer draw queue, and server
// of the six device hooks.
//
// Game code only queues commands; a scene's draw calls flush(), which draws layer 7 first and
// layer 0 last, and inside a layer the first command queued last (on top). The queue is a fixed
// table of 8 x 512 commands: queuing copies and never allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/color.h"
#include "render/device_resource.h"
#include "render/draw_command.h"

namespace vk {

// The tint multiplied into commands of tint mode 0 and 1; the scene system's fades write it.
extern Color globalTint;

// The screen overlay polygon survives releaseAllButOverlay.
inline constexpr std::int32_t OVERLAY_IDENTIFIER = -5;

// Failure thrown (as an int) when registering no resource.
inline constexpr int FAILURE_NO_RESOURCE = 1010;

class DrawSystem {
 public:
  static constexpr int LAYER_COUNT = 8;
  static constexpr int LAYER_CAPACITY = 512;

  // Takes ownership, appends, then creates and restores the resource's device objects. True only
  // if both succeeded; the resource stays registered either way. A null resource throws
  // FAILURE_NO_RESOURCE.
  static bool registerResource(DeviceResource* resource);
  // The first registered resource with both this type and identifier, or null.
  static DeviceResource* findResource(int type, std::int32_t identifier);
  // Deletes every resource with this type and identifier; true if any was removed.
  static bool releaseResources(int type, std::int32_t identifier);
  // Deletes every resource except the screen overlay (type 3, identifier -5).
  static void releaseAllButOverlay();
  static std::size_t resourceCount();

  // Copies the command into the layer (layers above 7, and negative ones, mean 7). False when the
  // command has no resource or the layer is full.
  static bool queue(const DrawCommand& command, int layer);
  // Empties all eight layers.
  static void clearQueue();
  // Keeps the first `count` commands of a layer and drops those queued after them (whoever adds
  // to a queue that is drawn again takes its own additions back first).
  static void dropQueuedAfter(int layer, int count);
  // Draws the queue (it stays queued): layers 7 to 0, each from the last queued to the first. Each
  // command is drawn with the cells that the commands drawn after it cover (addCover) given to the
  // port, which may leave them out: what an opaque picture hides is not drawn.
  static void flush();
  // Leaving hidden cells out is on unless switched off: a stage's pictures hide much of the
  // background, and on a software rasteriser the pixels left out cost far more than working out
  // the cells (bench/: the stage frames with and without). Tests compare both ways.
  static void setCoverSkipping(bool on);
  static bool coverSkipping();
  // Covered cells handed with the draws of the last flush, summed over its commands.
  static int lastCoveredCells();
  // Commands queued in a layer (0..7).
  static int queuedCount(int layer);
  // The i-th command queued in a layer (0 = the first queued).
  static const DrawCommand& queued(int layer, int index);

  // ---- The six device hooks ----
  static bool createScene();
  static void destroyScene();
  static bool createDeviceObjects();
  static void destroyDeviceObjects();
  static bool restoreDeviceObjects();
  static void invalidateDeviceObjects();
  // Points the six device hooks of the engine at the functions above.
  static void installDeviceHooks();
  // The state blocks exist (between restoreDeviceObjects and invalidateDeviceObjects).
  static bool stateBlocksRecorded();
};

}  // namespace vk
