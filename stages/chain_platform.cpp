// ChainPlatform: the swing places the platform and every link on the line from the anchor at the
// swing angle, then the platform keeps, carries and lands players with the shared standing
// routines (carried by the platform's whole-pixel x movement of this tick). Products are taken in
// the order written; sines and cosines are those of the game logic (core/angle.h).
#include "stages/chain_platform.h"

#include "core/constants.h"
#include "render/device_resource.h"
#include "stages/object_sprites.h"
#include "stages/object_standing.h"

namespace vk {

namespace {

using namespace ChainPlatformParam;

constexpr float LINK_SPACING = 16.0f;    // base pixels between links along the chain
constexpr float PLATFORM_RAISE = 8.0f;   // base pixels the platform hangs above link N's place
constexpr float SWING_DIVISOR = 128.0f;  // oscillator value per half turn

// Where a piece hanging d from the anchor sits at swing angle a.
RealVec hangPosition(const ChainPlatform& c, Real d, Angle a) {
  Real x = d * cosOf(a);
  if ((static_cast<std::uint32_t>(c.param) & MIRRORED) != 0) x = -x;
  return RealVec(c.anchor.x + x, c.anchor.y + d * sinOf(a));
}

// The oscillator's value v swings the chain to (PI / 128) x v radians: 64 hangs it straight down.
Angle swingAngle(const ChainPlatform& c) {
  const Real value = c.oscillators->value(ChainPlatform::SWING_OSCILLATOR);
  const Real radians = (Real(PI()) / Real(SWING_DIVISOR)) * value;
  return Angle::fromRadians(radians.value());
}

void placeChain(ChainPlatform& c) {
  const Angle a = swingAngle(c);
  c.position = hangPosition(c, c.hangDistance, a);
  for (GameObject* o = c.next; o != nullptr; o = o->next) {
    auto& piece = static_cast<ChainLink&>(*o);
    piece.position = hangPosition(c, piece.hangDistance, a);
  }
}

void chainTick(GameObject& object, PlayerTable* table) {
  auto& c = static_cast<ChainPlatform&>(object);
  const Real previousX = c.position.x;
  placeChain(c);
  standOnObject(c, table, c.radius.x, c.radius.y, previousX);
  c.markVisible(table);
}

}  // namespace

ChainPlatform::ChainPlatform(StageWorld& world, RealVec startPosition, std::int32_t creationParam)
    : anchor(startPosition), oscillators(&world.oscillators) {
  useObjectSpriteSet(*this, ARCHIVE_ID);
  const Real artScale = Real(SCALE) / Real(4.0f);
  const RealVec origin = spriteSet->frameOrigin(PLATFORM_FRAME);
  radius = RealVec((artScale * origin.x).floor(), (artScale * origin.y).floor());
  param = creationParam;
  const auto n = static_cast<int>(static_cast<std::uint32_t>(creationParam) & LINK_COUNT_MASK);
  if (n < 2) throw FAILURE_CHAIN_TOO_SHORT;
  const Real spacing = Real(LINK_SPACING) * Real(SCALE);
  hangDistance = spacing * Real(static_cast<float>(n)) - Real(PLATFORM_RAISE) * Real(SCALE);
  position = startPosition;
  frame = PLATFORM_FRAME;
  layer = PLATFORM_LAYER;
  updateRoutine = &chainTick;
  GameObject* previous = this;
  try {
    for (int i = 0; i < n; ++i) {
      ChainLink* l = createObject<ChainLink>();
      previous->next = l;
      l->spriteSet = spriteSet;
      l->scale = scale;
      l->hangDistance = spacing * Real(static_cast<float>(i));
      l->frame = i == 0 ? FIRST_LINK_FRAME : LINK_FRAME;
      l->layer = LINK_LAYER;
      l->updateRoutine = &showOnlyRoutine;
      previous = l;
    }
  } catch (...) {
    // The creator frees the platform's own slot; the links made so far go with it.
    deletePieces(next);
    next = nullptr;
    throw;
  }
  placeChain(*this);
}

ChainPlatform::~ChainPlatform() { deletePieces(next); }

int ChainPlatform::linkCount() const {
  return static_cast<int>(static_cast<std::uint32_t>(param) & LINK_COUNT_MASK);
}

ChainLink* ChainPlatform::link(int k) const { return static_cast<ChainLink*>(pieceAlong(*this, k)); }

}  // namespace vk
