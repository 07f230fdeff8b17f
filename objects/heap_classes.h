// The classes that are ever placed in the object heap, and the slot size they need.
//
// Every class whose objects live in the heap adds itself to HeapClasses; the slot size is the
// largest sizeof among them. Until the first object classes exist the list holds only the minimal
// slot layout: a virtual-table word followed by the update routine word.
#pragma once

#include <algorithm>
#include <cstddef>

namespace vk {

struct MinimalHeapSlot {
  void* vtable;
  void* updateRoutine;
};

template <typename... Classes>
struct HeapClassList {
  static constexpr std::size_t largest() { return std::max({sizeof(Classes)...}); }
};

using HeapClasses = HeapClassList<MinimalHeapSlot>;

constexpr std::size_t largestHeapClassSize() {
  // Slots are kept 16-byte aligned so any object class can be placed in one.
  return (HeapClasses::largest() + 15) / 16 * 16;
}

}  // namespace vk
