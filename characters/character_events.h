// Where the characters' sound effects, music requests and debug events go.
//
// Effects and music go through these two functions only, so the characters never depend on how
// sound is played. The debug sink receives named, tick-free events ("land", "leave", "steep",
// "skid", ...) that tools such as the physics lab number by tick; it is empty in the programs.
#pragma once

namespace vk {

class Character;

// Effect numbers of the sound system's fixed table that the characters play.
namespace CharacterEffect {
inline constexpr int JUMP = 0;
inline constexpr int SKID = 1;
inline constexpr int ROLL = 2;
inline constexpr int DASH_CHARGE = 3;
inline constexpr int DASH_RELEASE = 4;
inline constexpr int TRANSFORM = 6;
}  // namespace CharacterEffect

inline constexpr int SUPER_FORM_TRACK = 4;

void playCharacterEffect(const Character& who, int effect);
void playCharacterMusic(const Character& who, int track);

using CharacterEventSink = void (*)(const Character& who, const char* event, int value);
// Installs the sink (null: events are dropped); returns the previous one.
CharacterEventSink setCharacterEventSink(CharacterEventSink sink);
void characterEvent(const Character& who, const char* event, int value = 0);

}  // namespace vk
