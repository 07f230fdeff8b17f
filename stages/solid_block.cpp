// SolidBlock's tick and the box collision that other solid objects reuse. All values are whole
// pixels: positions are floored before they are compared or combined.
#include "stages/solid_block.h"

#include "characters/character.h"
#include "core/constants.h"
#include "stages/object_sprites.h"
#include "stages/object_standing.h"

namespace vk {

namespace {

using namespace SolidBlockParam;
using namespace CharacterStatus;

// Movement kinds: which oscillator, which axis, and the span a reversed offset is taken from.
struct BlockMotion {
  int oscillator;
  bool vertical;
  float reverseSpan;  // base pixels
};
constexpr BlockMotion MOTIONS[6] = {
    {1, false, 24.0f}, {6, false, 64.0f}, {7, false, 64.0f},
    {1, true, 56.0f},  {6, true, 64.0f},  {7, true, 64.0f},
};

constexpr float SIDE_MARGIN = 11.0f;    // base pixels: a player's side reach beyond the box
constexpr float FEET_MARGIN = 4.0f;     // base pixels of tolerance at the feet
constexpr float REACH_BELOW = 20.0f;    // base pixels the vertical reach extends below the box
constexpr float TOP_DEPTH = 16.0f;      // base pixels: feet this deep (with the margin) still land

Real scaledBy(float base) { return Real(base) * Real(SCALE); }

void moveBlock(SolidBlock& b) {
  const std::uint32_t kind = static_cast<std::uint32_t>(b.param) & KIND_MASK;
  if (kind < 1 || kind > 6) return;
  const BlockMotion& motion = MOTIONS[kind - 1];
  Real offset = b.oscillators->value(motion.oscillator).floor();
  if ((static_cast<std::uint32_t>(b.param) & REVERSED) != 0) offset = scaledBy(motion.reverseSpan) - offset;
  const RealVec home = b.textureOffset;
  if (motion.vertical) {
    b.position.y.setWholePart(home.y - offset);
  } else {
    b.position.x.setWholePart(home.x + offset);
  }
}

void blockTick(GameObject& object, PlayerTable* table) {
  auto& b = static_cast<SolidBlock&>(object);
  const Real previousX = b.position.x;
  moveBlock(b);
  if (table != nullptr) {
    for (const PlayerEntry& entry : table->entries) {
      if (entry.object != nullptr) collideSolid(b, entry, b.radius.x, b.radius.y, b.radius.y, previousX);
    }
  }
  b.markVisible(table);
}

// Resolves along y: the underside (dy < 0), the top, or nothing.
void resolveVertically(GameObject& o, const PlayerEntry& entry, Real dy) {
  auto& p = static_cast<Character&>(*entry.object);
  const Real margin = scaledBy(FEET_MARGIN);
  if (dy < Real(0.0f)) {
    dy += margin;
    bool hit = false;
    if (p.has(AIRBORNE)) {
      p.groundSpeed = 0.0f;
      hit = true;
    }
    const bool rising = p.velocity.y < Real(0.0f);
    if (rising || hit) {
      p.pushTo(RealVec(p.position.x, p.position.y.floor() - dy), BLOCKED_ABOVE);
      if (rising) p.velocity.y = 0.0f;
    }
    return;
  }
  if (dy < scaledBy(TOP_DEPTH)) {
    if (p.velocity.y < Real(0.0f)) return;
    // The top is the box's own width, narrower than the side reach.
    if (overlapXInclusive(o, p, o.radius.x, o.radius.x + o.radius.x) < 0) return;
    dy -= margin;
    p.pushTo(RealVec(p.position.x, p.position.y.floor() - dy), BLOCKED_BELOW);
    attach(o, entry);
    return;
  }
  releaseSide(o, entry, true);
}

// Resolves along x: s is the overlap from the left (positive) or the right (negative).
void resolveHorizontally(GameObject& o, const PlayerEntry& entry, Real s) {
  auto& p = static_cast<Character&>(*entry.object);
  if (s != Real(0.0f)) {
    const bool fromRight = s < Real(0.0f);
    const std::uint32_t flags = fromRight ? BLOCKED_LEFT : BLOCKED_RIGHT;
    const bool hit = fromRight ? p.velocity.x < Real(0.0f) : p.velocity.x > Real(0.0f);
    if (hit) {
      p.groundSpeed = 0.0f;
      p.velocity.x = 0.0f;
    }
    p.pushTo(RealVec(p.position.x.floor() - s, p.position.y), flags);
  } else {
    // Just touching: only the blocked bit of that side.
    const Real edge = (p.position.x.floor() + p.radius.x) - (o.position.x.floor() + o.radius.x);
    p.status |= edge >= Real(0.0f) ? BLOCKED_LEFT : BLOCKED_RIGHT;
  }
  if (p.has(AIRBORNE)) {
    releaseSide(o, entry, false);
    return;
  }
  o.status |= sideBit(entry);
  const bool pushing = (p.has(BLOCKED_LEFT) && p.facingLeft()) || (p.has(BLOCKED_RIGHT) && !p.facingLeft());
  if (pushing) {
    p.status |= PUSHING;
  } else {
    p.status &= ~PUSHING;
  }
}

void collideBox(GameObject& o, const PlayerEntry& entry, Real w, Real h) {
  const GameObject& p = *entry.object;
  const Real margin = scaledBy(FEET_MARGIN);
  // Horizontal reach: the box plus the player's side reach.
  const Real reachX = w + scaledBy(SIDE_MARGIN).floor();
  const Real r = (reachX + p.position.x.floor()) - o.position.x.floor();
  if (r < Real(0.0f) || r > reachX + reachX) {
    releaseSide(o, entry, true);
    return;
  }
  // Vertical reach: the feet (plus the margin) measured from the box's top.
  Real dy = (p.position.y.floor() - o.position.y.floor()) + h + p.radius.y + margin;
  const Real reachY = scaledBy(REACH_BELOW).floor() + h + h + p.radius.y;
  if (dy < Real(0.0f) || dy >= reachY) {
    releaseSide(o, entry, true);
    return;
  }
  if (p.phase >= 3) return;
  Real s = r;
  Real xDepth = r;
  if (r > reachX) {
    s = r - (reachX + reachX);  // negative: the player is on the right half
    xDepth = -s;
  }
  Real yDepth = dy;
  if (dy > h + p.radius.y) {
    dy = dy - (reachY + margin);  // negative: the player is in the lower part
    yDepth = -dy;
  }
  if (xDepth > yDepth || yDepth <= margin) {
    resolveVertically(o, entry, dy);
  } else {
    resolveHorizontally(o, entry, s);
  }
}

}  // namespace

void collideSolid(GameObject& object, const PlayerEntry& entry, Real w, Real h, Real t,
                  Real previousX) {
  if ((object.status & playerBit(entry)) != 0) {
    if (stillOnSolid(object, entry, w, w + w) >= 0) carry(object, entry, t, previousX);
    return;
  }
  collideBox(object, entry, w, h);
}

void releaseSide(GameObject& object, const PlayerEntry& entry, bool onlyIfPushing) {
  if (onlyIfPushing && (object.status & sideBit(entry)) == 0) return;
  object.status &= ~sideBit(entry);
  entry.object->status &= ~PUSHING;
}

SolidBlock::SolidBlock(StageWorld& world, RealVec startPosition, std::int32_t creationParam)
    : oscillators(&world.oscillators) {
  setUpMovingObject(*this, ARCHIVE_ID, startPosition, creationParam, LAYER, &blockTick);
}

}  // namespace vk
