#include "core/object_heap.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/system.h"

namespace vk {

namespace {

constexpr std::size_t kRegionBytes = ObjectHeap::SLOT_SIZE * HEAP_SLOTS;
// The update routine is the object's second pointer-sized word.
constexpr std::size_t kRoutineOffset = sizeof(void*);
static_assert(ObjectHeap::SLOT_SIZE >= kRoutineOffset + sizeof(void*));

unsigned char* g_region = nullptr;

unsigned char* slotBytes(int index) { return g_region + static_cast<std::size_t>(index) * ObjectHeap::SLOT_SIZE; }

}  // namespace

bool ObjectHeap::reserve() {
  if (g_region != nullptr) return true;
  g_region = static_cast<unsigned char*>(platform::current().system().reserveMemory(kRegionBytes));
  return g_region != nullptr;
}

void ObjectHeap::release() {
  if (g_region == nullptr) return;
  platform::current().system().releaseMemory(g_region, kRegionBytes);
  g_region = nullptr;
}

bool ObjectHeap::available() { return g_region != nullptr; }

bool ObjectHeap::isFree(int index) {
  if (g_region == nullptr || index < 0 || index >= HEAP_SLOTS) return false;
  void* routine = nullptr;
  std::memcpy(&routine, slotBytes(index) + kRoutineOffset, sizeof(routine));
  return routine == nullptr;
}

void* ObjectHeap::allocate() {
  if (g_region != nullptr) {
    for (int i = 0; i < HEAP_SLOTS; ++i) {
      if (isFree(i)) return slotBytes(i);
    }
  }
  throw std::bad_alloc();
}

void* ObjectHeap::allocateAt(int index) {
  if (index < 0 || index >= HEAP_SLOTS || !isFree(index)) throw std::bad_alloc();
  return slotBytes(index);
}

int ObjectHeap::indexOf(const void* object) {
  if (g_region == nullptr || object == nullptr) return -1;
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  const auto base = reinterpret_cast<std::uintptr_t>(g_region);
  if (address < base || address >= base + kRegionBytes) return -1;
  return static_cast<int>((address - base) / SLOT_SIZE);
}

void ObjectHeap::free(void* object) {
  const int index = indexOf(object);
  if (index >= 0) std::memset(slotBytes(index), 0, SLOT_SIZE);
}

bool ObjectHeap::clearSlot(int index) {
  if (g_region == nullptr || index < 0 || index >= HEAP_SLOTS) return false;
  std::memset(slotBytes(index), 0, SLOT_SIZE);
  return true;
}

bool ObjectHeap::clearAll() {
  if (g_region == nullptr) return false;
  std::memset(g_region, 0, kRegionBytes);
  return true;
}

void* ObjectHeap::slot(int index) {
  if (g_region == nullptr || index < 0 || index >= HEAP_SLOTS) return nullptr;
  return slotBytes(index);
}

}  // namespace vk
