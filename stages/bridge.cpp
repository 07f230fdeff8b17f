// Bridge: the sag step (log heights from each player's depth and log) runs before the player step
// (keep, release and land players), so the logs move by the previous tick's logs and a standing
// player is then put on its log's new height. Sines and cosines are single precision of radians
// (core/exact_math.h); products are taken in the order written.
#include "stages/bridge.h"

#include "core/constants.h"
#include "core/exact_math.h"
#include "stages/object_sprites.h"
#include "stages/object_standing.h"

namespace vk {

namespace {

using namespace BridgeParam;

constexpr float TARGET_SWING = 60.0f;  // target depth: sin(...) x 60 + 9, then to steps of 4
constexpr float TARGET_BASE = 9.0f;
constexpr std::uint32_t DEPTH_MASK = 0xFC;

Real radiansSin(Real x) { return Real(exactSin(x.value())); }
Real radiansCos(Real x) { return Real(exactCos(x.value())); }

// sin(PI x a / (n - 1)): 0 at either end of the bridge, 1 in its middle.
Real spanSine(int a, int n) {
  return radiansSin(Real(PI()) * Real(static_cast<float>(a)) / Real(static_cast<float>(n - 1)));
}

// Adds the sag of one player at log a with strength s (0..1) to the logs' accumulators.
void addSag(Bridge& b, Real s, int a) {
  const int n = b.logCount();
  const Real amplitude =
      (Real(static_cast<float>(n - 2)) * spanSine(a, n) + Real(2.0f)) * Real(SCALE);
  // Left of a: a sine over a + 1 steps, starting one step in.
  Real step = Real(HALF_PI()) / Real(static_cast<float>(a + 1));
  Real theta = step;
  for (int k = 0; k < a; ++k) {
    GameObject* log = b.log(k);
    if (log == nullptr) return;
    log->position.y = log->position.y.floor() + radiansSin(theta) * amplitude * s;
    theta += step;
  }
  // From a rightwards: a cosine over n - a + 1 steps, starting at 0.
  step = Real(HALF_PI()) / Real(static_cast<float>(n - a + 1));
  theta = 0.0f;
  for (int k = a; k < n; ++k) {
    GameObject* log = b.log(k);
    if (log == nullptr) return;
    log->position.y = log->position.y.floor() + radiansCos(theta) * amplitude * s;
    theta += step;
  }
}

std::uint8_t targetDepth(int logIndex, int n) {
  const Real raw = spanSine(logIndex, n) * Real(TARGET_SWING) + Real(TARGET_BASE);
  const auto target = static_cast<std::uint32_t>(static_cast<int>(raw.value())) & DEPTH_MASK;
  return static_cast<std::uint8_t>(target > Bridge::MAX_DEPTH ? Bridge::MAX_DEPTH : target);
}

Real strengthOf(std::uint8_t depth) { return sinOf(Angle::fromByte(depth)); }

void sagStep(Bridge& b) {
  const int n = b.logCount();
  if ((b.status & STANDING_PLAYERS) == 0 && b.peakDepth > 0) b.peakDepth -= Bridge::DEPTH_STEP;
  // The logs' y values are accumulators during this step.
  for (int k = 0; k < n; ++k) {
    GameObject* log = b.log(k);
    if (log == nullptr) break;
    log->position.y = 0.0f;
  }
  int count = 0;
  for (int i = 0; i < PLAYER_TABLE_SIZE; ++i) {
    std::uint8_t& depth = b.playerDepth[i];
    if ((b.status & (1u << i)) != 0) {
      b.lastLog = b.playerLog[i];
      const std::uint8_t target = targetDepth(b.lastLog, n);
      if (depth < target) {
        depth += Bridge::DEPTH_STEP;
      } else if (depth > target) {
        depth -= Bridge::DEPTH_STEP;
      }
      if (depth > b.peakDepth && b.peakPlayer != i) {
        b.peakDepth = depth;
        b.peakPlayer = static_cast<std::uint8_t>(i);
      } else if (b.peakPlayer == i) {
        b.peakDepth = depth;
      }
      addSag(b, strengthOf(depth), b.playerLog[i]);
      ++count;
    } else if (depth != 0) {
      // Player i has left; its sag fades towards the shared depth (and counts even at 0).
      if (depth > b.peakDepth) {
        depth -= Bridge::DEPTH_STEP;
      } else if (depth < b.peakDepth) {
        depth += Bridge::DEPTH_STEP;
      }
      addSag(b, strengthOf(depth), b.lastLog);
      ++count;
    }
  }
  if (count == 0) count = 1;
  const Real restY = b.position.y.floor();
  for (int k = 0; k < n; ++k) {
    GameObject* log = b.log(k);
    if (log == nullptr) break;
    log->position.y = log->position.y / Real(static_cast<float>(count)) + restY;
  }
}

void playerStep(Bridge& b, PlayerTable* table) {
  if (table == nullptr) return;
  const Real logWidth = b.radius.x + b.radius.x;
  const Real n = Real(static_cast<float>(b.logCount()));
  // The span runs from the left edge of log 0 to the right edge of log n - 1.
  const Real w = n * b.radius.x + b.radius.x;
  const Real width = n * logWidth;
  for (const PlayerEntry& entry : table->entries) {
    if (entry.object == nullptr) continue;
    GameObject& p = *entry.object;
    const int i = entry.index;
    if ((b.status & playerBit(entry)) != 0) {
      const int r = stillOn(b, entry, w, width, false);
      if (r < 0) continue;
      b.playerLog[i] = static_cast<std::uint8_t>((Real(static_cast<float>(r)) / logWidth).floor().value());
      const GameObject* log = b.log(b.playerLog[i]);
      const Real top = (log != nullptr ? log->position.y : b.position.y).floor() - b.radius.y;
      p.position.y.setWholePart(top - p.radius.y);
      continue;
    }
    if (p.velocity.y < Real(0.0f)) continue;
    const int r = overlapX(b, p, w, width);
    if (r < 0) continue;
    if (landTest(b, entry, b.radius.y)) {
      attach(b, entry);
      b.playerLog[i] = static_cast<std::uint8_t>((Real(static_cast<float>(r)) / logWidth).floor().value());
      b.playerDepth[i] = b.peakDepth;
      b.landedThisTick = true;
    }
  }
}

void bridgeTick(GameObject& object, PlayerTable* table) {
  auto& b = static_cast<Bridge&>(object);
  b.landedThisTick = false;
  sagStep(b);
  playerStep(b, table);
}

void setUpPiece(GameObject& piece, const GameObject& from, std::int16_t frame, int layer) {
  piece.spriteSet = from.spriteSet;
  piece.scale = from.scale;
  piece.radius = from.radius;
  piece.param = from.param;
  piece.frame = frame;
  piece.animation = 0;
  piece.layer = layer;
  piece.updateRoutine = &showOnlyRoutine;
}

}  // namespace

Bridge::Bridge(StageWorld&, RealVec startPosition, std::int32_t creationParam) {
  useObjectSpriteSet(*this, ARCHIVE_ID);
  const auto bits = static_cast<std::uint32_t>(creationParam);
  param = static_cast<int>(bits & LOG_COUNT_MASK);
  position = startPosition + RealVec(radius.x, 0.0f);
  if ((bits & POST) != 0) {
    setUpPiece(*this, *this, 1, POST_LAYER);
    return;
  }
  drawFlags = DrawFlags::NO_EDGE_BALANCE;
  updateRoutine = &bridgeTick;
  if (param < 2) throw FAILURE_BRIDGE_TOO_SHORT;
  // Log 0's centre lies n half widths left of the bridge's x; each next log one width (a literal
  // 2 x radius, not SCALE) to the right, so the logs sit symmetrically around the given position.
  Real x = position.x - Real(static_cast<float>(param)) * radius.x;
  GameObject* previous = this;
  try {
    for (int k = 0; k < param; ++k) {
      GameObject* log = createObject<GameObject>();
      previous->next = log;
      setUpPiece(*log, *this, 0, LOG_LAYER);
      log->position = RealVec(x, position.y);
      x += radius.x + radius.x;
      previous = log;
    }
  } catch (...) {
    // The creator frees the bridge's own slot; the logs made so far go with it.
    deletePieces(next);
    next = nullptr;
    throw;
  }
}

Bridge::~Bridge() { deletePieces(next); }

GameObject* Bridge::log(int k) const { return pieceAlong(*this, k); }

}  // namespace vk
