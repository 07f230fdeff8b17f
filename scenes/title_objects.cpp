// The title emblem's rise, settle and rest tables and the player selectors' half turns.
#include "scenes/title_objects.h"

#include "audio/sound_system.h"
#include "input/controller.h"
#include "render/draw_command.h"
#include "render/draw_system.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

// One tick of the rise: an offset from the emblem's place and the sprite frame drawn there.
struct EmblemStep {
  int dx;
  int dy;
  int frame;
};

// One row per tick of the rise: offset from the emblem's place and the pose drawn.
constexpr EmblemStep kRise[TitleEmblem::RISE_TICKS] = {
    {-123, 235, 5}, {-135, 207, 5}, {-144, 183, 5}, {-150, 160, 5}, {-153, 136, 6},
    {-153, 115, 6}, {-150, 96, 6},  {-144, 77, 6},  {-134, 61, 6},  {-122, 47, 6},
    {-110, 37, 6},  {-98, 28, 6},   {-85, 21, 6},   {-73, 15, 6},   {-63, 12, 6},
    {-53, 9, 6},    {-43, 6, 6},    {-34, 4, 6},    {-25, 3, 6},    {-17, 2, 6},
    {-9, 1, 6},     {-6, 0, 7},     {-4, -1, 7},    {-3, -2, 7},    {-3, -2, 7},
    {-3, -2, 7},    {-2, -3, 7},    {-2, -3, 7},    {-1, -4, 7},    {15, -5, 8},
    {16, -5, 8},    {0, 0, 9},      {0, 0, 9},
};

// The swing of the emblem's frame 10 while it settles, one row per tick.
constexpr int kSettle[TitleEmblem::SETTLE_TICKS][2] = {
    {8, -4}, {6, -3}, {4, -2}, {2, -1}, {0, 0},  {-2, 1}, {-5, 2}, {-7, 3},
    {-8, 4}, {-8, 4}, {-7, 3}, {-5, 2}, {-2, 1}, {0, 0},  {0, 0},
};

constexpr int kSwingFrame = 10;
constexpr int kRestFrame = 9;
constexpr int kFollowerFrame = 11;
constexpr float kFollowerShown = 128.0f;  // the follower is drawn from this far below its place
constexpr float kFollowerRise = 32.0f;    // per tick
// With the emblem at 768,330, the follower is placed at 490,344.
const RealVec kFollowerPlace{278.0f, -14.0f};  // subtracted from the emblem's place

// Converts the Real position to a float Vec2 and queues the frame in layer 0, untinted.
void drawEmblemFrame(const GameObject& o, int frame, RealVec at) {
  queueFrame(o.spriteSet, frame, Vec2{at.x.value(), at.y.value()}, 0, TINT_NONE);
}

RealVec offsetBy(RealVec at, int dx, int dy) {
  return at + RealVec{static_cast<float>(dx), static_cast<float>(dy)};
}

void emblemRest(GameObject& object, PlayerTable*) {
  drawEmblemFrame(object, kSwingFrame, object.position);
  drawEmblemFrame(object, kRestFrame, object.position);
}

// step indexes kSettle, so it must start at 0, which emblemRise guarantees. After 15 ticks, step
// is reset and the emblem switches to rest and spawns the mode-1 follower. catch (...) also
// absorbs ArchiveMissing from the follower's constructor.
void emblemSettle(GameObject& object, PlayerTable*) {
  auto& e = static_cast<TitleEmblem&>(object);
  const int* swing = kSettle[e.step];
  drawEmblemFrame(e, kSwingFrame, offsetBy(e.position, swing[0], swing[1]));
  drawEmblemFrame(e, kRestFrame, e.position);
  if (++e.step < TitleEmblem::SETTLE_TICKS) return;
  e.step = 0;
  e.updateRoutine = &emblemRest;
  // The follower takes the first free slot; without one the title simply shows no follower.
  try {
    createObject<TitleEmblem>(e.position - kFollowerPlace, 1);
  } catch (...) {
  }
}

// On the first tick, frame 5 is drawn at place plus -123,235. The last two rows draw frame 9 at
// the place itself. step is reset because emblemSettle reuses it as its own index.
void emblemRise(GameObject& object, PlayerTable*) {
  auto& e = static_cast<TitleEmblem&>(object);
  const EmblemStep& row = kRise[e.step];
  drawEmblemFrame(e, row.frame, offsetBy(e.position, row.dx, row.dy));
  if (++e.step < TitleEmblem::RISE_TICKS) return;
  e.step = 0;
  e.updateRoutine = &emblemSettle;
}

void followerRest(GameObject& object, PlayerTable*) {
  drawEmblemFrame(object, kFollowerFrame, object.position);
}

// offset starts at 2688 and falls by 32 each tick. It is first at or below 128 on tick 81, so the
// follower is drawn on ticks 81 to 84 at offsets 128, 96, 64 and 32, shifted right by offset/16.
// It reaches 0 on tick 84 and rests from then on.
void followerRise(GameObject& object, PlayerTable*) {
  auto& e = static_cast<TitleEmblem&>(object);
  if (e.offset <= kFollowerShown) {
    drawEmblemFrame(e, kFollowerFrame, e.position + RealVec{e.offset / 16.0f, e.offset});
  }
  e.offset -= kFollowerRise;
  if (e.offset <= 0.0f) e.updateRoutine = &followerRest;
}

// A turn only starts from a rest angle, and the press tick moves the angle twice: once at the
// press and once below. From 0, a DOWN press reaches 0x80000000 in 16 steps of 0x08000000 over 15
// ticks. The rest tests use equality, which works because HALF_TURN is an exact multiple of
// TURN_STEP.
void selectorTick(GameObject& object, PlayerTable*) {
  auto& s = static_cast<PlayerSelector&>(object);
  const Angle halfTurn(PlayerSelector::HALF_TURN);
  const auto atRest = [&] { return s.angle == Angle() || s.angle == halfTurn; };
  const Buttons pressed = s.controller != nullptr ? s.controller->pressed() : 0;

  // A press turns the pictures a half turn; the choice changes at once.
  if (atRest()) {
    bool turned = false;
    if (pressed & button::UP) {
      s.angle = s.angle + (-PlayerSelector::TURN_STEP);
      s.speed = -PlayerSelector::TURN_STEP;
      turned = true;
    } else if (pressed & button::DOWN) {
      s.angle = s.angle + PlayerSelector::TURN_STEP;
      s.speed = PlayerSelector::TURN_STEP;
      turned = true;
    }
    if (turned) {
      *s.flags = static_cast<std::uint8_t>(*s.flags ^ (1u << s.bit));
      SoundSystem::playEffect(5);
    }
  }
  if (!atRest()) s.angle = s.angle + s.speed;

  s.pictureOffset = selectorOffset(s.angle);
  const Vec2 front{(s.position + s.pictureOffset).x.value(),
                   (s.position + s.pictureOffset).y.value()};
  const Vec2 rear{(s.position - s.pictureOffset).x.value(),
                  (s.position - s.pictureOffset).y.value()};
  // At rest angle 0 the sum is 0x60000000 and is not negative, so frames 0 and 5 are drawn. At the
  // half turn it is 0xE0000000, so frames 4 and 1 are drawn.
  const bool backHalf = (s.angle + static_cast<std::int32_t>(0x60000000)).raw() < 0;
  if (backHalf) {
    queueFrame(s.spriteSet, 4, rear, 0, TINT_GLOBAL);
    queueFrame(s.spriteSet, 1, front, 0, TINT_GLOBAL);
  } else {
    queueFrame(s.spriteSet, 0, front, 0, TINT_GLOBAL);
    queueFrame(s.spriteSet, 5, rear, 0, TINT_GLOBAL);
  }
}

// Turns a missing registration into an ArchiveMissing exception, so the constructors never keep a
// null sprite set.
DeviceResource* requireArchive(std::int32_t identifier) {
  DeviceResource* archive = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, identifier);
  if (archive == nullptr) throw ArchiveMissing{identifier};
  return archive;
}

}  // namespace

RealVec selectorOffset(Angle angle) {
  const Angle theta = angle - Angle(PlayerSelector::PICTURE_PHASE);
  return RealVec{(Real(40.0f) * cosOf(theta)) / 2.0f, (Real(40.0f) * sinOf(theta)) / 2.0f};
}

TitleEmblem::TitleEmblem(RealVec at, int mode_) : mode(mode_) {
  spriteSet = requireArchive(TITLE_ARCHIVE_ID);
  position = at;
  // Any mode other than 1 gets the rising emblem.
  if (mode == 1) {
    offset = FOLLOWER_START_OFFSET;
    updateRoutine = &followerRise;
  } else {
    updateRoutine = &emblemRise;
  }
}

PlayerSelector::PlayerSelector(RealVec at, Controller* controller_, std::uint8_t* flags_, int bit_)
    : controller(controller_), flags(flags_), bit(bit_) {
  spriteSet = requireArchive(PSELECT_ARCHIVE_ID);
  position = at;
  // The starting angle follows the player's current bit in the flags, so the pictures match the
  // choice already made.
  angle = (*flags >> bit) & 1u ? Angle(HALF_TURN) : Angle();
  pictureOffset = selectorOffset(angle);
  updateRoutine = &selectorTick;
}

}  // namespace vk
