// DrawSystem: the resource list, the fixed 8 x 512 draw queue and the device hooks.
//
// Each layer fills from slot 511 downwards; its free counter is the next slot to fill (511 empty,
// -1 full), so the commands of a layer sit in slots free+1 .. 511, the first queued at 511.
#include "render/draw_system.h"

#include <memory>
#include <vector>

#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "core/engine_hooks.h"

namespace vk {

Color globalTint{1.0f, 1.0f, 1.0f, 1.0f};

namespace {

struct Queue {
  DrawCommand slots[DrawSystem::LAYER_COUNT][DrawSystem::LAYER_CAPACITY];
  int freeSlot[DrawSystem::LAYER_COUNT] = {511, 511, 511, 511, 511, 511, 511, 511};
};

// Constructed before anything can queue; lives as long as the process.
Queue g_queue;
std::vector<std::unique_ptr<DeviceResource>> g_resources;
bool g_stateBlocks = false;

int layerIndex(int layer) {
  const auto unsignedLayer = static_cast<unsigned>(layer);
  return unsignedLayer > 7u ? 7 : layer;
}

// Drops queued commands that point at a resource about to be deleted, keeping the others in
// order, so no later flush draws through a dangling pointer.
void forgetQueued(const DeviceResource* resource) {
  for (int layer = 0; layer < DrawSystem::LAYER_COUNT; ++layer) {
    DrawCommand* slots = g_queue.slots[layer];
    int write = DrawSystem::LAYER_CAPACITY - 1;
    for (int read = DrawSystem::LAYER_CAPACITY - 1; read > g_queue.freeSlot[layer]; --read) {
      if (slots[read].resource == resource) continue;
      if (write != read) slots[write] = slots[read];
      --write;
    }
    g_queue.freeSlot[layer] = write;
  }
}

template <typename Predicate>
bool releaseWhere(Predicate doomed) {
  bool removed = false;
  for (auto it = g_resources.begin(); it != g_resources.end();) {
    if (doomed(**it)) {
      // Unregister first, so a destructor that looks the resource up finds nothing stale.
      std::unique_ptr<DeviceResource> resource = std::move(*it);
      it = g_resources.erase(it);
      forgetQueued(resource.get());
      resource.reset();
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

}  // namespace

bool DrawSystem::registerResource(DeviceResource* resource) {
  if (resource == nullptr) throw FAILURE_NO_RESOURCE;
  g_resources.emplace_back(resource);
  const bool created = resource->createDeviceObjects();
  const bool restored = resource->restoreDeviceObjects();
  return created && restored;
}

DeviceResource* DrawSystem::findResource(int type, std::int32_t identifier) {
  for (const auto& resource : g_resources) {
    if (resource->type == type && resource->identifier == identifier) return resource.get();
  }
  return nullptr;
}

bool DrawSystem::releaseResources(int type, std::int32_t identifier) {
  return releaseWhere([&](const DeviceResource& r) {
    return r.type == type && r.identifier == identifier;
  });
}

void DrawSystem::releaseAllButOverlay() {
  releaseWhere([](const DeviceResource& r) {
    return !(r.type == RESOURCE_COLORED_POLYGON && r.identifier == OVERLAY_IDENTIFIER);
  });
}

std::size_t DrawSystem::resourceCount() { return g_resources.size(); }

bool DrawSystem::queue(const DrawCommand& command, int layer) {
  if (command.resource == nullptr) return false;
  const int index = layerIndex(layer);
  int& freeSlot = g_queue.freeSlot[index];
  if (freeSlot < 0) return false;
  g_queue.slots[index][freeSlot] = command;
  --freeSlot;
  return true;
}

void DrawSystem::clearQueue() {
  for (int& freeSlot : g_queue.freeSlot) freeSlot = LAYER_CAPACITY - 1;
}

void DrawSystem::dropQueuedAfter(int layer, int count) {
  if (count < 0 || count >= queuedCount(layer)) return;
  g_queue.freeSlot[layerIndex(layer)] = LAYER_CAPACITY - 1 - count;
}

int DrawSystem::queuedCount(int layer) {
  return LAYER_CAPACITY - 1 - g_queue.freeSlot[layerIndex(layer)];
}

const DrawCommand& DrawSystem::queued(int layer, int index) {
  return g_queue.slots[layerIndex(layer)][LAYER_CAPACITY - 1 - index];
}

namespace {

bool g_coverSkipping = true;
int g_lastCoveredCells = 0;
// Distinct masks of one flush (index 0: nothing covered) and the mask of each queued command.
std::vector<platform::CoverMask> g_masks;
std::uint16_t g_maskOf[DrawSystem::LAYER_COUNT][DrawSystem::LAYER_CAPACITY];

int cellCount(const platform::CoverMask& mask) {
  int n = 0;
  for (std::uint64_t row : mask.rows) n += __builtin_popcountll(row);
  return n;
}

// Walks the queue against the drawing order (layer 0's first queued command first) and gives each
// command the cells covered by everything drawn after it.
void computeMasks() {
  g_masks.clear();
  g_masks.emplace_back();
  std::uint16_t current = 0;
  for (int layer = 0; layer < DrawSystem::LAYER_COUNT; ++layer) {
    for (int slot = DrawSystem::LAYER_CAPACITY - 1; slot > g_queue.freeSlot[layer]; --slot) {
      g_maskOf[layer][slot] = current;
      const DrawCommand& command = g_queue.slots[layer][slot];
      platform::CoverMask next = g_masks[current];
      command.resource->addCover(command, next);
      if (next == g_masks[current]) continue;
      g_masks.push_back(next);
      current = static_cast<std::uint16_t>(g_masks.size() - 1);
    }
  }
}

}  // namespace

void DrawSystem::setCoverSkipping(bool on) { g_coverSkipping = on; }
bool DrawSystem::coverSkipping() { return g_coverSkipping; }

int DrawSystem::lastCoveredCells() { return g_lastCoveredCells; }

void DrawSystem::flush() {
  // Without the state blocks the device objects are invalidated: there is nothing to draw with.
  if (!g_stateBlocks) return;
  platform::GraphicsPort& port = platform::current().graphics();
  if (g_coverSkipping) computeMasks();
  g_lastCoveredCells = 0;
  port.beginBatch();
  for (int layer = LAYER_COUNT - 1; layer >= 0; --layer) {
    // From the most recently queued (lowest slot) to the first queued (slot 511).
    for (int slot = g_queue.freeSlot[layer] + 1; slot < LAYER_CAPACITY; ++slot) {
      const DrawCommand& command = g_queue.slots[layer][slot];
      const std::uint16_t mask = g_coverSkipping ? g_maskOf[layer][slot] : 0;
      if (mask != 0) g_lastCoveredCells += cellCount(g_masks[mask]);
      port.setCoverMask(mask != 0 ? &g_masks[mask] : nullptr);
      command.resource->draw(command);
    }
  }
  port.setCoverMask(nullptr);
  port.endBatch();
}

bool DrawSystem::createScene() { return true; }

void DrawSystem::destroyScene() {
  releaseWhere([](const DeviceResource&) { return true; });
}

bool DrawSystem::createDeviceObjects() {
  bool ok = true;
  for (const auto& resource : g_resources) ok = resource->createDeviceObjects() && ok;
  return ok;
}

void DrawSystem::destroyDeviceObjects() {
  for (const auto& resource : g_resources) resource->destroyDeviceObjects();
}

bool DrawSystem::restoreDeviceObjects() {
  g_stateBlocks = true;
  bool ok = true;
  for (const auto& resource : g_resources) ok = resource->restoreDeviceObjects() && ok;
  return ok;
}

void DrawSystem::invalidateDeviceObjects() {
  g_stateBlocks = false;
  for (const auto& resource : g_resources) resource->invalidateDeviceObjects();
}

void DrawSystem::installDeviceHooks() {
  EngineHooks& hooks = engineHooks();
  hooks.createScene = &DrawSystem::createScene;
  hooks.destroyScene = &DrawSystem::destroyScene;
  hooks.createDeviceObjects = &DrawSystem::createDeviceObjects;
  hooks.destroyDeviceObjects = &DrawSystem::destroyDeviceObjects;
  hooks.restoreDeviceObjects = &DrawSystem::restoreDeviceObjects;
  hooks.invalidateDeviceObjects = &DrawSystem::invalidateDeviceObjects;
}

bool DrawSystem::stateBlocksRecorded() { return g_stateBlocks; }

}  // namespace vk
