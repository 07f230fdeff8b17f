// The head-up display's formatting and submission. Values are capped at 999999 points, 9'59"59
// and 999 rings.
#include "scenes/hud_object.h"

#include <cstdio>

#include "core/game_clock.h"
#include "render/draw_command.h"
#include "scenes/scene_manager.h"
#include "scenes/scene_text.h"

namespace vk {

namespace {

constexpr std::uint32_t kYellow = 0xFFEEEE00u;
constexpr std::uint32_t kRed = 0xFFEE0000u;
constexpr std::uint32_t kWhite = 0xFFEEEEEEu;
constexpr int kLayer = 1;
constexpr std::uint32_t kMaxScore = 999999;
constexpr std::uint32_t kMaxRings = 999;
constexpr GameClock kMaxClock{9, 59, 59};
constexpr GameClock kLastMinute{9, 0, 0};

// Bit 3 of sceneTimer is set for 8 ticks of every 16: ticks 8 to 15 blink on, 0 to 7 off.
bool blinkOn(const SceneScratch& s) { return (s.sceneTimer & 8) != 0; }

// Appends narrow text to a wide buffer; returns the new length.
int append(char16_t* out, int length, const char* text) {
  while (*text != '\0' && length < HudObject::TEXT_CAPACITY - 1) {
    // Each byte is widened through unsigned char so bytes above 127 map to 128..255, not to
    // negative values; text past 47 characters is dropped, and the buffer is always terminated.
    out[length++] = static_cast<char16_t>(static_cast<unsigned char>(*text++));
  }
  out[length] = 0;
  return length;
}

void hudTick(GameObject& object, PlayerTable*) {
  auto& hud = static_cast<HudObject&>(object);
  const SceneScratch* s = SceneManager::instance().scratch;
  // Without a scene scratch nothing is formatted or queued.
  if (s == nullptr) return;
  formatHudValues(*s, hud.valueText);
  const Vec2 at{hud.position.x.value(), hud.position.y.value()};
  queueText(hud.font, at, HUD_LABELS[0], hud.face, kYellow, TINT_GLOBAL, kLayer);
  queueText(hud.font, Vec2{at.x, at.y + 64.0f}, HUD_LABELS[1], hud.face, hudTimeColor(*s),
            TINT_GLOBAL, kLayer);
  queueText(hud.font, Vec2{at.x, at.y + 128.0f}, HUD_LABELS[2], hud.face, hudRingsColor(*s),
            TINT_GLOBAL, kLayer);
  // The value text starts at the labels' origin; its tabs and line breaks are left to the font's
  // layout.
  queueText(hud.font, at, hud.valueText, hud.face, kWhite, TINT_GLOBAL, kLayer);
}

}  // namespace

HudObject::HudObject(RealVec at, int param_) : font(programFont()) {
  // A missing font throws before the update routine is set, so no HUD without a font is ever
  // built.
  if (font == nullptr) throw FontMissing{};
  position = at;
  param = param_;
  valueText[0] = 0;
  workText[0] = 0;
  updateRoutine = &hudTick;
}

void formatHudValues(const SceneScratch& s, char16_t* out) {
  char text[24];
  int length = 0;

  const std::uint32_t score = s.score > kMaxScore ? kMaxScore : s.score;
  // Score 420 gives "\t000420\n", which the blanking turns into "\t   420\n"; the sixth digit is
  // never blanked, so a score of 0 shows a single 0.
  std::snprintf(text, sizeof(text), "\t%06u\n", score);
  // Leading zeros of the first five digits become blanks.
  for (int i = 1; i < 6 && text[i] == '0'; ++i) text[i] = ' ';
  length = append(out, length, text);

  // A clock at or past 9'59"59 shows as 9'59"59.
  const GameClock clock = s.stageClock >= kMaxClock ? kMaxClock : s.stageClock;
  const GameClock::Parts parts = clock.parts();
  std::snprintf(text, sizeof(text), "\t%d'%02d\"%02d\n", parts.minutes, parts.seconds,
                parts.hundredths);
  length = append(out, length, text);
  length = append(out, length, "\t ");

  const std::uint32_t rings = s.ringCount > kMaxRings ? kMaxRings : s.ringCount;
  std::snprintf(text, sizeof(text), "%03u\n", rings);
  // Rings 7 give "  7", 0 gives "  0", 120 stays "120".
  for (int i = 0; i < 2 && text[i] == '0'; ++i) text[i] = ' ';
  append(out, length, text);
}

std::uint32_t hudTimeColor(const SceneScratch& s) {
  // Red only when both hold: the clock has reached 9'00"00 and the blink bit is on.
  return s.stageClock >= kLastMinute && blinkOn(s) ? kRed : kYellow;
}

std::uint32_t hudRingsColor(const SceneScratch& s) {
  return s.ringCount == 0 && blinkOn(s) ? kRed : kYellow;
}

}  // namespace vk
