// Routing of the characters' sounds and debug events.
#include "characters/character_events.h"

#include "audio/sound_system.h"

namespace vk {

namespace {
CharacterEventSink g_sink = nullptr;
}  // namespace

// Every request goes to the sound system (which does nothing while it is silent) and to the debug
// sink, so that traces show it.
void playCharacterEffect(const Character& who, int effect) {
  SoundSystem::playEffect(effect);
  characterEvent(who, "effect", effect);
}

void playCharacterMusic(const Character& who, int track) {
  SoundSystem::playMusic(track);
  characterEvent(who, "music", track);
}

CharacterEventSink setCharacterEventSink(CharacterEventSink sink) {
  const CharacterEventSink previous = g_sink;
  g_sink = sink;
  return previous;
}

void characterEvent(const Character& who, const char* event, int value) {
  if (g_sink != nullptr) g_sink(who, event, value);
}

}  // namespace vk
