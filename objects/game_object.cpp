// GameObject's default behaviour, the animation stepper, the player table and the update and draw
// passes over the object heap.
#include "objects/game_object.h"

#include <new>

#include "core/constants.h"
#include "core/object_heap.h"

namespace vk {

PlayerTable::PlayerTable() {
  // Each entry's index is fixed to its own position; insert only sets object.
  for (int i = 0; i < PLAYER_TABLE_SIZE; ++i) entries[i].index = i;
}

bool PlayerTable::insert(int index, GameObject* object) {
  if (index < 0 || index >= PLAYER_TABLE_SIZE || entries[index].object != nullptr) return false;
  entries[index].object = object;
  return true;
}

// An object whose creator never sets a routine deletes itself on its first update pass.
GameObject::GameObject() : updateRoutine(&deleteObjectRoutine) {}

GameObject::~GameObject() = default;

// Deletion returns the memory to the object heap slot rather than the global heap.
void GameObject::operator delete(void* object) noexcept { ObjectHeap::free(object); }
// The language calls this matching placement delete when a constructor run by createObject throws,
// so the slot is freed again.
void GameObject::operator delete(void* object, void*) noexcept { ObjectHeap::free(object); }

// The object is destroyed through the virtual destructor and its slot is freed; the caller must
// not touch it afterwards.
void deleteObjectRoutine(GameObject& object, PlayerTable*) { delete &object; }

std::uint8_t GameObject::specialState() { return 0; }
bool GameObject::isGravityReversed() { return false; }
void GameObject::setGravityReversed(bool) {}

void GameObject::move(bool applyGravity) {
  // lastMove holds the velocity actually applied. Gravity is added after the move, so it takes
  // effect on the next tick.
  lastMove = velocity;
  position += velocity;
  if (applyGravity) velocity.y += GRAVITY();
}

void GameObject::markVisible(PlayerTable*) {
  drawFlags &= ~DrawFlags::QUEUED;
  drawFlags |= DrawFlags::VISIBLE;
}

void GameObject::runUpdate(PlayerTable* table) {
  if (updateRoutine != nullptr) updateRoutine(*this, table);
}

// Clearing VISIBLE each tick means only objects whose update marks them visible are drawn.
void GameObject::beginTick() { drawFlags &= ~DrawFlags::VISIBLE; }
void GameObject::touchDown() {}

void GameObject::pushTo(RealVec target, std::uint32_t) {
  position.x.setWholePart(target.x);
  position.y.setWholePart(target.y);
}

void GameObject::animate() {
  if (spriteSet == nullptr || animation == -1) return;
  const AnimationScript script = findAnimation(spriteSet, animation);
  if (script.empty()) return;
  if (animation != playingAnimation) {
    playingAnimation = animation;
    scriptPos = 0;
    frameTimer = 0;
  }
  // With a delay of 3, a new animation starts at timer 0 and advances on the first tick. The timer
  // is then reloaded to 3, and 2, 1 and 0 return early, so the frame changes every delay + 1 = 4
  // ticks.
  frameTimer = static_cast<std::int16_t>(frameTimer - 1);
  if (frameTimer >= 0) return;
  frameTimer = script.delay();
  advanceScript(script);
}

void GameObject::showEntry(const AnimationScript& script) {
  // A script that points outside itself (malformed data) starts again from its beginning.
  if (scriptPos < 0 || scriptPos >= script.entryCount()) scriptPos = 0;
  frame = script.entry(scriptPos);
  scriptPos = static_cast<std::int16_t>(scriptPos + 1);
}

bool GameObject::advanceScript(const AnimationScript& script) {
  if (scriptPos < 0 || scriptPos >= script.entryCount()) scriptPos = 0;
  const int at = scriptPos;
  const std::int16_t entry = script.entry(at);
  scriptPos = static_cast<std::int16_t>(at + 1);
  if (entry >= 0) {
    frame = entry;
    return true;
  }
  // The argument of a two-value command, or 0 when the script ends at the command.
  const auto argument = [&]() -> int { return at + 1 < script.entryCount() ? script.entry(at + 1) : 0; };
  // A -2 at entry 5 with argument 3 jumps to entry 2 and shows it. Commands -3 and -4 step phase
  // and stop the animation. An unknown negative entry is skipped, and the entry after it is shown.
  switch (entry) {
    case -1:
      scriptPos = 0;
      showEntry(script);
      return true;
    case -2:
      scriptPos = static_cast<std::int16_t>(at - argument());
      showEntry(script);
      return true;
    case -3:
    case -4:
      phase = static_cast<std::uint8_t>(entry == -3 ? phase + 1 : phase - 1);
      // animation = -1 makes animate return early until a new animation is set.
      animation = -1;
      scriptPos = 0;
      return false;
    case -5: {
      animation = argument();
      scriptPos = 0;
      const AnimationScript next = findAnimation(spriteSet, animation);
      if (next.empty()) {
        // The archive lacks the animation: keep the current frame and request nothing.
        animation = -1;
        return false;
      }
      showEntry(next);
      return true;
    }
    default:
      showEntry(script);
      return true;
  }
}

void updatePass(PlayerTable* table) {
  if (!ObjectHeap::available()) return;
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i)) continue;
    auto* object = static_cast<GameObject*>(ObjectHeap::slot(i));
    // beginTick runs first, so the update routine decides this tick's visibility afresh.
    object->beginTick();
    // beginTick of a live object never deletes it, so the slot still holds it here.
    object->runUpdate(table);
  }
}

void drawPass() {
  if (!ObjectHeap::available()) return;
  for (int i = 0; i < HEAP_SLOTS; ++i) {
    if (ObjectHeap::isFree(i)) continue;
    static_cast<GameObject*>(ObjectHeap::slot(i))->draw();
  }
}

}  // namespace vk
