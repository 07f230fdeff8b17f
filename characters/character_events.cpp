// Routing of the characters' sounds and debug events.
#include "characters/character_events.h"

namespace vk {

namespace {
CharacterEventSink g_sink = nullptr;
}  // namespace

// The sound system does not offer effects and music yet; the requests are reported to the debug
// sink so that traces show them.
void playCharacterEffect(const Character& who, int effect) { characterEvent(who, "effect", effect); }

void playCharacterMusic(const Character& who, int track) { characterEvent(who, "music", track); }

CharacterEventSink setCharacterEventSink(CharacterEventSink sink) {
  const CharacterEventSink previous = g_sink;
  g_sink = sink;
  return previous;
}

void characterEvent(const Character& who, const char* event, int value) {
  if (g_sink != nullptr) g_sink(who, event, value);
}

}  // namespace vk
