// HudObject: the stage's score, time and ring count in the upper left corner, as a game object.
// Each tick it formats the counters of the scene scratch into its value text and submits the three
// yellow labels and the values; TIME blinks red in the last minute before 10:00, RINGS while the
// player holds none.
#pragma once

#include <cstdint>

#include "objects/game_object.h"

namespace vk {

struct SceneScratch;

// The font face of the labels and values, and the labels from top to bottom.
inline constexpr int HUD_FACE = 0;
inline constexpr const char16_t* HUD_LABELS[3] = {u"SCORE", u"TIME", u"RINGS"};

class HudObject : public GameObject {
 public:
  static constexpr int TEXT_CAPACITY = 48;

  // Throws FontMissing when the program font is not registered.
  HudObject(RealVec at, int param);

  DeviceResource* font;
  int face = HUD_FACE;
  char16_t valueText[TEXT_CAPACITY];
  char16_t workText[TEXT_CAPACITY];
};

struct FontMissing {};

// The value text for these counters ("\t%06d\n" score, clock, "\t " and rings, leading zeros
// blanked), zero-terminated into out (at least HudObject::TEXT_CAPACITY characters).
void formatHudValues(const SceneScratch& scratch, char16_t* out);

// Label colours for the counters: TIME and RINGS turn red in the blinking half of each 16 ticks.
std::uint32_t hudTimeColor(const SceneScratch& scratch);
std::uint32_t hudRingsColor(const SceneScratch& scratch);

}  // namespace vk
