// GameObject: the base of everything that acts or draws itself in a scene, living in one slot of
// the object heap. Behaviour comes from a per-object update routine (a small state machine on
// phase); only the characters override the virtual operations beyond the destructor.
//
// The field order is part of the design: the heap tells a live slot by the routine pointer, the
// word right after the virtual-table pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/angle.h"
#include "core/object_heap.h"
#include "core/real.h"

namespace vk {

class DeviceResource;
class GameObject;
struct PlayerTable;

// Per-tick behaviour of one object; the table is the scene's players.
using UpdateRoutine = void (*)(GameObject& object, PlayerTable* table);

inline constexpr int PLAYER_TABLE_SIZE = 16;

struct PlayerEntry {
  GameObject* object = nullptr;
  int index = 0;  // the entry's own position; stage objects use it as a bit number
};

struct PlayerTable {
  PlayerEntry entries[PLAYER_TABLE_SIZE];

  PlayerTable();
  // Fills an empty entry; false for an index outside 0..15 or an entry already filled.
  bool insert(int index, GameObject* object);
};

// drawFlags bits.
namespace DrawFlags {
inline constexpr std::uint32_t MIRROR_X = 0x1;
inline constexpr std::uint32_t MIRROR_Y = 0x2;
inline constexpr std::uint32_t HIDDEN = 0xC;            // either bit hides the object
inline constexpr std::uint32_t NO_EDGE_BALANCE = 0x10;  // characters never balance at its edges
inline constexpr std::uint32_t QUEUED = 0x80;           // the sprite layer accepted it this tick
inline constexpr std::uint32_t VISIBLE = 0x80000000;    // takes part in this tick's draw pass
}  // namespace DrawFlags

// One animation script as the sprite set stores it: the delay value followed by the entries.
struct AnimationScript {
  const std::int16_t* values = nullptr;
  std::uint32_t count = 0;  // values including the delay; 0: no such animation

  bool empty() const { return count < 2 || values == nullptr; }
  std::int16_t delay() const { return values[0]; }
  // Entry i (0 = the first after the delay); callers keep i inside 0..count-2.
  std::int16_t entry(int i) const { return values[1 + i]; }
  int entryCount() const { return static_cast<int>(count) - 1; }
};

// Animation number n of a sprite set, or an empty script.
AnimationScript findAnimation(const DeviceResource* spriteSet, int number);
// The loaded graphics archive with this identifier, or null.
DeviceResource* findGraphicsArchive(std::int32_t identifier);

class GameObject {
 public:
  GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Objects live in heap slots: placement into a given slot, and deletion zero-fills the slot.
  static void* operator new(std::size_t, void* slot) noexcept { return slot; }
  static void operator delete(void* object, void* slot) noexcept;
  static void operator delete(void* object) noexcept;

  // Virtual operations, in slot order.
  virtual std::uint8_t specialState();                      // 0
  virtual bool isGravityReversed();                         // 1
  virtual void setGravityReversed(bool flag);               // 2
  virtual void move(bool applyGravity);                     // 3
  virtual void markVisible(PlayerTable* table);             // 4
  virtual void animate();                                   // 5
  virtual ~GameObject();                                    // 6
  virtual void runUpdate(PlayerTable* table);               // 7
  virtual void beginTick();                                 // 8
  virtual void draw();                                      // 9
  virtual void touchDown();                                 // 10
  virtual void pushTo(RealVec target, std::uint32_t pushFlags);  // 11

  UpdateRoutine updateRoutine;
  std::uint8_t phase = 0;
  std::uint32_t drawFlags = 0;
  RealVec position;
  RealVec textureOffset;  // spare storage: drawing keeps only its fraction and reads it nowhere
  RealVec velocity;
  RealVec lastMove;
  Real groundSpeed;
  Angle groundAngle;
  int layer = 0;
  RealVec radius;  // half width, half height
  DeviceResource* spriteSet = nullptr;
  std::int16_t frame = 0;
  std::int16_t scriptPos = 0;
  std::int16_t frameTimer = 0;
  int animation = -1;
  int playingAnimation = -1;
  RealVec scale{1.0f, 1.0f};
  float rotation = 0.0f;
  int tintMode = 0;
  std::uint32_t color = 0xFFFFFFFFu;
  std::uint32_t status = 0;
  int param = 0;
  GameObject* standingOn = nullptr;
  Angle sensorAngleRight;
  Angle sensorAngleLeft;
  GameObject* next = nullptr;

 protected:
  // Reads the entry at scriptPos of script and handles it: a frame number, or one of the
  // commands -1..-5. Shared by the characters' own animation step. True when frame was set.
  bool advanceScript(const AnimationScript& script);
  // Sets frame from the entry at scriptPos and moves past it.
  void showEntry(const AnimationScript& script);
};

// The routine every GameObject starts with: deletes the object.
void deleteObjectRoutine(GameObject& object, PlayerTable* table);

// Constructs a T in the first free heap slot; throws std::bad_alloc when none is free or the heap
// is not available, and frees the slot again when the constructor throws. A class that does not
// fit a slot does not compile.
template <typename T, typename... Args>
T* createObject(Args&&... args);

// The scene's per-tick passes over the object heap (slots 0..319, in order).
void updatePass(PlayerTable* table);
void drawPass();

template <typename T, typename... Args>
T* createObject(Args&&... args) {
  static_assert(sizeof(T) <= ObjectHeap::SLOT_SIZE, "this class does not fit an object heap slot");
  static_assert(alignof(T) <= ObjectHeap::SLOT_ALIGNMENT, "this class needs a stricter alignment");
  return new (ObjectHeap::allocate()) T(static_cast<Args&&>(args)...);
}

}  // namespace vk
