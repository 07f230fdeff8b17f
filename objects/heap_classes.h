// The classes that are ever placed in the object heap, and the slot size they need.
//
// Every class whose objects live in the heap adds itself to HeapClasses; the slot size is the
// largest sizeof among them. MinimalHeapSlot is the layout every class starts with: a virtual-table
// word followed by the update routine word.
#pragma once

#include <algorithm>
#include <cstddef>

#include "characters/rokko.h"
#include "characters/vesko.h"
#include "objects/game_object.h"
#include "scenes/hud_object.h"
#include "scenes/title_objects.h"
#include "stages/path_switcher.h"

namespace vk {

struct MinimalHeapSlot {
  void* vtable;
  void* updateRoutine;
};

template <typename... Classes>
struct HeapClassList {
  static constexpr std::size_t largest() { return std::max({sizeof(Classes)...}); }
};

using HeapClasses = HeapClassList<MinimalHeapSlot, GameObject, Vesko, Rokko, PathSwitcher,
                                  TitleEmblem, PlayerSelector, HudObject>;

constexpr std::size_t largestHeapClassSize() {
  // Slots are kept 16-byte aligned so any object class can be placed in one.
  return (HeapClasses::largest() + 15) / 16 * 16;
}

}  // namespace vk
