// Sprite set, drawing scale and size of the drawn stage objects.
#include "stages/object_sprites.h"

#include "core/constants.h"
#include "render/device_resource.h"

namespace vk {

void useObjectSpriteSet(GameObject& object, std::int32_t archiveId) {
  DeviceResource* archive = findGraphicsArchive(archiveId);
  // The throw comes before the object is touched, so a failed lookup leaves its fields unchanged.
  if (archive == nullptr) throw FAILURE_OBJECT_ARCHIVE;
  const Real artScale = Real(SCALE) / Real(4.0f);
  object.spriteSet = archive;
  object.scale = RealVec(artScale, artScale);
  const RealVec origin = archive->frameOrigin(0);
  // Each half extent is floored after scaling. For example, with artScale 0.5 and an origin x of
  // 33, radius.x is floor(16.5) = 16.
  object.radius = RealVec((artScale * origin.x).floor(), (artScale * origin.y).floor());
}

void setUpMovingObject(GameObject& object, std::int32_t archiveId, RealVec position,
                       std::int32_t param, int layer, UpdateRoutine routine) {
  useObjectSpriteSet(object, archiveId);
  object.param = param;
  object.position = position;
  // textureOffset holds the home position, which moving objects read back each tick to add their
  // offset to.
  object.textureOffset = position;
  object.frame = 0;
  object.animation = 0;
  object.layer = layer;
  object.updateRoutine = routine;
}

void showOnlyRoutine(GameObject& object, PlayerTable* table) { object.markVisible(table); }

GameObject* pieceAlong(const GameObject& owner, int k) {
  GameObject* o = owner.next;
  // k = 0 yields owner.next. The walk stops early and returns null once the chain ends.
  for (int i = 0; i < k && o != nullptr; ++i) o = o->next;
  return o;
}

void deletePieces(GameObject* first) {
  while (first != nullptr) {
    // next is read before the delete, because the piece cannot be read once it is freed.
    GameObject* following = first->next;
    delete first;
    first = following;
  }
}

}  // namespace vk
