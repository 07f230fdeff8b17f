/*
 * Manages one reserved region of HEAP_SLOTS slots, each SLOT_SIZE bytes, held in a file-level
 * pointer that every method checks before touching memory. reserve must succeed before any
 * allocation; until then, and after release, the methods fail or throw. A slot counts as free
 * while the pointer-sized word at offset sizeof(void*) is zero, so free and the clear methods free
 * a slot by zero-filling it. capture and restore turn the region into a sparse image of its
 * non-zero slots and back.
 */
#include "core/object_heap.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/system.h"

namespace vk {

namespace {

// 512 bytes times 320 slots is 163840 bytes, reserved and released as one block.
constexpr std::size_t kRegionBytes = ObjectHeap::SLOT_SIZE * HEAP_SLOTS;
// The update routine is the object's second pointer-sized word.
constexpr std::size_t kRoutineOffset = sizeof(void*);
// The routine word must lie wholly inside a slot: on a 64-bit build, 8 + 8 = 16 bytes, well under
// 512.
static_assert(ObjectHeap::SLOT_SIZE >= kRoutineOffset + sizeof(void*));

// Null means the heap is unavailable.
unsigned char* g_region = nullptr;

// No bounds check here; every caller checks the index first.
unsigned char* slotBytes(int index) { return g_region + static_cast<std::size_t>(index) * ObjectHeap::SLOT_SIZE; }

// allZero steps in 8-byte words, so the slot must divide evenly: 512 / 8 = 64 words.
static_assert(ObjectHeap::SLOT_SIZE % sizeof(std::uint64_t) == 0);

// ORs every word together, so the result is true only if no byte anywhere in the slot is set;
// memcpy reads each word without assuming alignment.
bool allZero(const unsigned char* bytes) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < ObjectHeap::SLOT_SIZE; i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof(word));
    any |= word;
  }
  return any == 0;
}

}  // namespace

// A second call keeps the existing region and returns true.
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

// An absent region or an out-of-range index counts as not free, so allocateAt throws for it.
bool ObjectHeap::isFree(int index) {
  if (g_region == nullptr || index < 0 || index >= HEAP_SLOTS) return false;
  void* routine = nullptr;
  std::memcpy(&routine, slotBytes(index) + kRoutineOffset, sizeof(routine));
  return routine == nullptr;
}

// Linear scan, so the lowest free index wins.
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

// An address anywhere inside a slot maps to that slot: base + 1030 gives 1030 / 512 = 2.
int ObjectHeap::indexOf(const void* object) {
  if (g_region == nullptr || object == nullptr) return -1;
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  const auto base = reinterpret_cast<std::uintptr_t>(g_region);
  if (address < base || address >= base + kRegionBytes) return -1;
  return static_cast<int>((address - base) / SLOT_SIZE);
}

// An address outside the region is ignored.
void ObjectHeap::free(void* object) {
  const int index = indexOf(object);
  if (index >= 0) std::memset(slotBytes(index), 0, SLOT_SIZE);
}

// Zeroes the slot whether or not it is in use.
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

// Works in two passes: the first sets one bit per non-zero slot and counts them, the second copies
// those slots in order. For example, slots 0 and 70 set bit 0 of word 0 and bit 6 of word 1,
// giving 1024 bytes. A slot whose routine word is zero but which holds other bytes is still
// stored.
bool ObjectHeap::capture(HeapImage& image) {
  if (g_region == nullptr) return false;
  int count = 0;
  for (auto& word : image.stored) word = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (allZero(slotBytes(i))) continue;
    image.stored[i / 64] |= std::uint64_t{1} << (i % 64);
    ++count;
  }
  // The buffer keeps its capacity: no allocation once it has held as many slots.
  image.bytes.resize(static_cast<std::size_t>(count) * SLOT_SIZE);
  std::size_t used = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if ((image.stored[i / 64] >> (i % 64) & 1u) == 0) continue;
    std::memcpy(image.bytes.data() + used, slotBytes(i), SLOT_SIZE);
    used += SLOT_SIZE;
  }
  return true;
}

bool ObjectHeap::restore(const HeapImage& image) {
  if (g_region == nullptr) return false;
  int count = 0;
  for (const auto word : image.stored) count += std::popcount(word);
  constexpr int kWords = (HEAP_SLOTS + 63) / 64;
  if (HEAP_SLOTS % 64 != 0 && (image.stored[kWords - 1] >> (HEAP_SLOTS % 64)) != 0) return false;
  // Every check runs before anything is written, so a rejected image leaves the region as it was.
  if (image.bytes.size() != static_cast<std::size_t>(count) * SLOT_SIZE) return false;
  std::size_t used = 0;
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    unsigned char* bytes = slotBytes(i);
    if ((image.stored[i / 64] >> (i % 64) & 1u) != 0) {
      std::memcpy(bytes, image.bytes.data() + used, SLOT_SIZE);
      used += SLOT_SIZE;
    } else {
      std::memset(bytes, 0, SLOT_SIZE);
    }
  }
  return true;
}

// Returns the slot whether or not it is occupied.
void* ObjectHeap::slot(int index) {
  if (g_region == nullptr || index < 0 || index >= HEAP_SLOTS) return nullptr;
  return slotBytes(index);
}

}  // namespace vk
