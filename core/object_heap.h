// The object heap: 320 fixed slots in which every game object lives.
//
// Creating an object takes the first free slot (or a chosen one); deleting it zero-fills its slot.
// The region is reserved once at start-up through the platform and never grows, so object creation
// never touches the general-purpose allocator. A slot is free when its second word (the object's
// update routine) is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>


namespace vk {

inline constexpr int HEAP_SLOTS = 320;

// A copy of the heap's bytes: the slots that hold any non-zero byte, in slot order, with one bit
// per slot saying which are stored. A slot left out is all zero when restored, which is exactly
// what it was: the copy is the whole region, free slots and all, in fewer bytes.
struct HeapImage {
  std::uint64_t stored[(HEAP_SLOTS + 63) / 64] = {};
  std::vector<unsigned char> bytes;  // ObjectHeap::SLOT_SIZE bytes per stored slot
};

class ObjectHeap {
 public:
  // Bytes per slot, and the alignment every slot keeps. Every class placed in the heap must fit:
  // createObject checks it at compile time. The largest classes today are the head-up display and
  // the characters (about 370 and 260 bytes).
  static constexpr std::size_t SLOT_SIZE = 512;
  static constexpr std::size_t SLOT_ALIGNMENT = 16;

  // Reserves the zero-filled region. False if the system refuses.
  static bool reserve();
  static void release();
  static bool available();

  // First free slot from slot 0 upwards; throws std::bad_alloc when none is free or the heap is
  // not available.
  static void* allocate();
  // The given slot if it exists and is free; otherwise throws std::bad_alloc.
  static void* allocateAt(int index);
  // Zero-fills the slot holding this object (any address inside the slot).
  static void free(void* object);
  static bool clearSlot(int index);
  static bool clearAll();

  // Copies the region into the image (its buffer is reused); false when the heap is unavailable.
  static bool capture(HeapImage& image);
  // Writes the image back over the whole region; false (nothing written) when the heap is
  // unavailable or the image's bits and bytes disagree.
  static bool restore(const HeapImage& image);

  static void* slot(int index);  // nullptr when unavailable or out of range
  static bool isFree(int index);
  static int indexOf(const void* object);  // -1 when the address is not inside the heap
};

}  // namespace vk
