// The palette's object kinds and their parameter fields.
#include "tools/editor/object_kinds.h"

#include <bit>

#include "stages/bridge.h"
#include "stages/chain_platform.h"
#include "stages/crossing_line.h"
#include "stages/flip_launcher.h"
#include "stages/moving_platform.h"
#include "stages/path_switcher.h"
#include "stages/roll_trigger.h"
#include "stages/solid_block.h"
#include "stages/spring.h"
#include "stages/stage_info.h"

namespace vk::editor {

namespace {

// Both crossing-line kinds take this field, so PathSwitcher and RollTrigger store the length in
// the same bits; choice value n is the half length 32 << n in base pixels, the same shift
// crossingHalfLength applies, so value 3 gives 256.
ParamField lineLength() {
  // The choice labels are kept in step with crossingHalfLength by hand; a fifth choice would only
  // be drawn right if the mask has room for the value 4.
  return {"length", CrossingLineParam::LENGTH_MASK, FieldType::Choice,
          "Half the line's length, in base pixels times the build's scale.",
          {{0, "half length 32"},
           {1, "half length 64"},
           {2, "half length 128"},
           {3, "half length 256"}}};
}

// A Flag field on one bit shared by both crossing-line kinds; clearing it leaves a vertical line.
ParamField horizontalLine() {
  return {"horizontal", CrossingLineParam::HORIZONTAL, FieldType::Flag,
          "A horizontal line whose sides are above and below; otherwise a vertical line whose "
          "sides are left and right.",
          {}};
}

// Builds the palette once for objectKinds; the list's order is the order in which findObjectKind
// tries the kinds.
std::vector<ObjectKind> makeKinds() {
  namespace PS = PathSwitcherParam;
  namespace RT = RollTriggerParam;
  // Each entry gives the class name, the description, a parameter value set up front, then the
  // fields; several fields of one kind share a parameter word, each reading and writing only its
  // own mask bits.
  std::vector<ObjectKind> kinds = {
      {"PathSwitcher",
       "An invisible line: a player crossing it takes the collision layer and drawing layer of "
       "the side it enters. Put one at each end of a loop's hand-over.",
       PS::FIRST_COLLISION | PS::GROUND_ONLY,
       {lineLength(), horizontalLine(),
        {"first side layer 1", PS::FIRST_COLLISION, FieldType::Flag,
         "Entering the first side (left, or above) puts the player on collision layer 1; "
         "otherwise layer 0.", {}},
        {"second side layer 1", PS::SECOND_COLLISION, FieldType::Flag,
         "Entering the second side (right, or below) puts the player on collision layer 1.", {}},
        {"first side in front", PS::FIRST_FRONT, FieldType::Flag,
         "On the first side the player is drawn in layer 1 (over the front picture); otherwise "
         "in layer 3 (behind it).", {}},
        {"second side in front", PS::SECOND_FRONT, FieldType::Flag,
         "On the second side the player is drawn in layer 1.", {}},
        {"ground only", PS::GROUND_ONLY, FieldType::Flag,
         "Players in the air pass without being switched.", {}}}},
      {"RollTrigger",
       "An invisible line that curls a runner into a roll when it crosses towards the 'on' "
       "side and lets the roll go when it crosses back. A pair makes runners roll through a "
       "tunnel.",
       0,
       {lineLength(), horizontalLine(),
        {"on when entering the first side", RT::ON_ENTERING_FIRST, FieldType::Flag,
         "The on crossing is entering the first side (left, or above); otherwise the second.", {}},
        {"keep forced roll", RT::KEEP_FORCED_ROLL, FieldType::Flag,
         "The roll is not forced: the on crossing only curls the runner.", {}},
        {"onto the wall", RT::ONTO_WALL, FieldType::Flag,
         "Horizontal line only: the on crossing puts the runner on the ground standing on a "
         "wall; entering downwards also stops it.", {}},
        {"no steering", RT::NO_STEERING, FieldType::Flag,
         "The forced roll cannot be steered; on a vertical line the runner also gets 5.5 x "
         "scale of ground speed in the crossing's direction.", {}},
        {"ground only", RT::GROUND_ONLY, FieldType::Flag,
         "Only runners on the ground are affected.", {}}}},
      {"MovingPlatform",
       "A platform to stand on that stays or swings, and sinks a little while stood on.",
       MovingPlatformParam::HORIZONTAL_6,
       {{"movement", MovingPlatformParam::KIND_MASK, FieldType::Choice,
         "How it moves from its position: right and back, or up and back, 128 x scale pixels "
         "with oscillator 6 or 7 (vertical ones do not sink).",
         {{0, "stands still"}, {1, "horizontal, oscillator 6"}, {2, "horizontal, oscillator 7"},
          {3, "vertical, oscillator 6"}, {4, "vertical, oscillator 7"}}},
        {"reversed", MovingPlatformParam::REVERSED, FieldType::Flag,
         "Moves the opposite way round: starts at the far end of its travel.", {}}}},
      {"SolidBlock",
       "A box solid from every side that may move, carrying whoever stands on it and shoving "
       "whoever is in its way.",
       0,
       {{"movement", SolidBlockParam::KIND_MASK, FieldType::Choice,
         "How it moves from its position: to the right (horizontal) or upwards (vertical) and "
         "back, over the span shown, with oscillator 1, 6 or 7.",
         {{0, "stands still"}, {1, "horizontal 48 x scale, oscillator 1"},
          {2, "horizontal 128 x scale, oscillator 6"}, {3, "horizontal 128 x scale, oscillator 7"},
          {4, "vertical 48 x scale, oscillator 1"}, {5, "vertical 128 x scale, oscillator 6"},
          {6, "vertical 128 x scale, oscillator 7"}}},
        {"reversed", SolidBlockParam::REVERSED, FieldType::Flag,
         "Moves the opposite way round.", {}}}},
      {"Bridge",
       "A row of logs that sags under the players, centred on its position; or one of its end "
       "posts.",
       8,
       {{"log count", BridgeParam::LOG_COUNT_MASK, FieldType::Count,
         "How many logs (at least 2), each 16 x scale wide: the bridge spans x +- count x 8 x "
         "scale. The logs' tops lie 2 x scale above the position.", {}},
        {"end post", BridgeParam::POST, FieldType::Flag,
         "Draws an end post instead, 8 x scale right of the position, reaching 15 x scale "
         "below it; it never touches a player.", {}}}},
      {"FlipLauncher",
       "An invisible point on the ground that throws Rokko up into a forward tumble when he "
       "runs over it fast in its direction. Vesko runs over it.",
       0,
       {{"to the left", FlipLauncherParam::LEFT, FieldType::Flag,
         "Throws to the left (for runners going left); otherwise to the right.", {}}}},
      {"Spring",
       "A box on the ground that throws every player standing on it straight up.",
       0,
       {{"tumble", SpringParam::TUMBLE, FieldType::Flag,
         "A launched Rokko also turns one forward tumble.", {}},
        {"weak", SpringParam::WEAK, FieldType::Flag,
         "Launches at 10 x scale instead of 16 x scale per tick, with the weak spring's look.", {}},
        {"to layer 0", SpringParam::LAYER_0, FieldType::Flag,
         "The launched player's collision layer becomes 0.", {}},
        {"to layer 1", SpringParam::LAYER_1, FieldType::Flag,
         "The launched player's collision layer becomes 1 (wins over 'to layer 0').", {}},
        {"stop sideways", SpringParam::STOP_X, FieldType::Flag,
         "The launched player loses its sideways speed.", {}}}},
      {"ChainPlatform",
       "A platform hanging from its position on a chain of links, swinging through half a "
       "turn below it.",
       4,
       {{"link count", ChainPlatformParam::LINK_COUNT_MASK, FieldType::Count,
         "How many links (at least 2); the platform hangs 16 x scale x count - 8 x scale below "
         "the anchor.", {}},
        {"mirrored", ChainPlatformParam::MIRRORED, FieldType::Flag,
         "Swings the other way round.", {}}}},
      {"Decoration",
       "An animated picture with no collision.",
       0,
       {{"animation", 0xFFFFFFFFu, FieldType::Choice,
         "Which picture; an odd number is also drawn mirrored left-right. Its foot is 24 "
         "pixels (at 4x) below the position.",
         {{0, "reed pool"}, {1, "lantern flower"}, {2, "fern"}, {3, "pindrake"}}}}},
  };
  // The vector is moved into the static in objectKinds, so no caller sees a half-built list.
  return kinds;
}

}  // namespace

// Extracts a field by masking and shifting down to bit zero. With mask 0x30 and param 0x25, the
// masked bits are 0x20 and the shift by 4 gives 2.
std::uint32_t ParamField::get(std::uint32_t param) const {
  // For the Decoration field, whose mask is all ones, countr_zero is 0, so the whole parameter
  // comes back unchanged.
  return (param & mask) >> std::countr_zero(mask);
}

// Replaces only this field's bits and keeps every other field. With mask 0x30, param 0x05 and
// value 3, the result is 0x05 | 0x30 = 0x35.
std::uint32_t ParamField::set(std::uint32_t param, std::uint32_t value) const {
  // The final mask cuts off a value too wide for the field. Value 5 with mask 0x30 shifts to 0x50,
  // and masking keeps only 0x10, so 1 is stored.
  return (param & ~mask) | ((value << std::countr_zero(mask)) & mask);
}

// The returned reference lives as long as the program, so pointers taken from findObjectKind stay
// valid.
const std::vector<ObjectKind>& objectKinds() {
  // A function-local static is built on the first call; C++ makes that first build happen only
  // once, even with concurrent callers.
  static const std::vector<ObjectKind> kinds = makeKinds();
  return kinds;
}

// Looks up a kind by its exact class name with a linear search over the nine entries, which is
// cheap at this size.
const ObjectKind* findObjectKind(std::string_view className) {
  for (const ObjectKind& k : objectKinds()) {
    // Returns the first match, so if a class name appeared twice the later entry would never be
    // found.
    if (className == k.className) return &k;
  }
  // An unknown or empty name gives null, and callers must check for it before reading fields.
  return nullptr;
}

// Gives the crossing line's half length in game pixels. With length bits 2 and scale 4 it returns
// (32 << 2) × 4 = 512.
int crossingHalfLength(std::uint32_t param, int scale) {
  // The masked bits are used without a shift, so this matches ParamField::get only while
  // LENGTH_MASK starts at bit zero.
  return (32 << (param & CrossingLineParam::LENGTH_MASK)) * scale;
}

// Ties the palette to the stage's kind list: adding a StageObjectKind stops the build until this
// count, and the palette entry it guards, are updated.
static_assert(static_cast<int>(StageObjectKind::Count) == 9, "the palette lists nine kinds");

}  // namespace vk::editor
