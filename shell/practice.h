// Practice: what a player can do to the played stage besides playing it. Rewind (held), save
// states in numbered slots, pause, advance one tick, slow motion and a display of the buttons each
// player holds, all on function keys that no default binding uses, with a hint the first time a
// stage is played. It acts only while a played stage is in its fade-in or play: never in the
// attract demo, the front end or a stage's set-up and leaving. `--no-practice` turns it off.
//
// None of it changes what a tick does: a paused or slowed stage runs fewer ticks, each the same
// tick it would have been; a rewound stage is the state an earlier tick left; a loaded state is
// the stage re-run from its start with the saved inputs. The keyboard recording follows what the
// player sees: rewinding cuts it back, loading makes it the loaded state's inputs, so that it
// replays to the play shown.
//
// Sound: rewinding and pausing keep the music and effects quiet; a pause holds them where they
// are (a tick advanced meanwhile moves the music on, unheard) and going on lets them play on from
// there. Slow motion leaves the music at its own speed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/practice_keys.h"

namespace vk {

// The practice keys (set-1 scan codes): function keys that neither the default bindings (F2) nor
// the browser (F5 reload, F11 full screen, F12 developer tools) take.
namespace practice_key {
inline constexpr int REWIND = 0x3B;         // F1, held
inline constexpr int SAVE = 0x3D;           // F3
inline constexpr int LOAD = 0x3E;           // F4
inline constexpr int NEXT_SLOT = 0x40;      // F6
inline constexpr int PAUSE = 0x41;          // F7
inline constexpr int ADVANCE = 0x42;        // F8
inline constexpr int SLOW = 0x43;           // F9
inline constexpr int INPUT_DISPLAY = 0x44;  // F10
}  // namespace practice_key

// The keys as --help and the README list them.
const char* practiceKeysText();

inline constexpr int STATE_SLOTS = 4;
// Rewind keeps at least this many ticks (70 s) with a keyframe every KEYFRAME_INTERVAL ticks.
inline constexpr int REWIND_TICKS = 70 * 60;
inline constexpr int KEYFRAME_INTERVAL = 30;

void enablePractice(bool enabled);
bool practiceEnabled();

// The main loop's tick while practice is enabled, in place of polling the players and updating:
// acts on the practice keys pressed since the tick before, then runs, holds or rewinds the tick
// as they ask.
void practiceTick(const PracticeKeys& keys);

// Writes a line for every tick of the played stage that is shown (run, rewound to or loaded),
// "tick T state H", and for every message and change of mode, "tick T TEXT" (the message, or
// PAUSED, GOING ON, HALF SPEED, QUARTER SPEED, FULL SPEED, REWIND, REWIND LET GO): T counts the
// stage's ticks from its set-up (1), H is its state fingerprint in 16 hexadecimal digits. Null
// (the default) writes nothing.
void setPracticeLog(std::FILE* out);

// The file of a slot (1..STATE_SLOTS) for this program and stage, in the states folder.
std::string stateFilePath(int stage, int slot);

// Forgets everything (between runs in one process: tests).
void resetPractice();

// For tests and the by-hand look: the message on screen ("" when none) and the slot chosen.
std::string practiceMessage();
int practiceSlot();
bool practicePaused();
int practiceSlowFactor();  // 1, 2 or 4
int practiceRewindTicks();  // how far rewind can go now

}  // namespace vk
