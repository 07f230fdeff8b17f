// SoundSystem: the game's six music tracks (file streams kept open for the whole run, each looping
// at its own point or playing once) and eight effects (samples, one playback each), over the
// platform's sound library.
//
// One static record used from the main thread; only the end-of-track notification runs on the
// mixing thread (see sound_system.cpp for the locking). When the sound cannot start the game runs
// silently: the counts are 0 and every call does nothing.
#pragma once

#include <cstdint>

namespace vk {

class SoundSystem {
 public:
  static constexpr int TRACK_COUNT = 6;
  static constexpr int EFFECT_COUNT = 8;
  struct Track {
    const char* file;
    std::int32_t loopPosition;  // byte offset in the decoded 16-bit stereo audio; -1: play once
  };
  static const Track TRACKS[TRACK_COUNT];
  static const char* const EFFECTS[EFFECT_COUNT];

  // Opens the library for the main window and every track and effect. False when the library is
  // missing, of the wrong version or has no device (or the system had already started).
  static bool startSound();
  // Starts a track from its beginning at the saved master volume, stopping any music first.
  static void playMusic(int index);
  // Slides every track to silence over the given time; they keep playing until stopped.
  static void fadeOutMusic(int milliseconds);
  // Stops every track and restores its volume at once.
  static void stopMusic();
  static void playEffect(int index);
  // The window's pause (an inactive or minimised window): everything audible stops where it is.
  static void pauseAll();
  static void resumeAll();
  // The game's own pause, apart from the window's: the device plays again once neither holds it.
  static void holdForPause(bool held);
  // Releases everything; calls after the first do nothing.
  static void shutdownSound();

  // What the music is doing, enough to carry on from it: the track started last (-1: none since
  // the last stop), whether it still plays, where, at what volume, and whether it fades out.
  struct MusicState {
    std::int32_t track = -1;
    bool playing = false;
    std::uint64_t position = 0;  // byte offset in the decoded 16-bit stereo audio
    std::int32_t volume = 0;
    bool fadingOut = false;
    std::int32_t fadeMilliseconds = 0;  // the fade's full length
  };
  static MusicState musicState();
  // Makes the music what the state says: the track at its position and volume (a fade goes on
  // for the share of its length that the volume has left), or no music.
  static void restoreMusic(const MusicState& state);

  // Quiet: nothing is heard and effects are dropped, while the music calls keep their account
  // in a state of their own (moved on by quietTick) instead of the speakers. Leaving quiet starts
  // the music where that account has it. For re-running ticks that were played before.
  static void setQuiet(bool quiet);
  static bool quiet();
  // One tick of music time while quiet: the position moves on by a sixtieth of a second, looping
  // or ending as the track would.
  static void quietTick();

  // Sound calls diverted: while a sink is set, playEffect, playMusic, fadeOutMusic and stopMusic
  // hand themselves to it and do nothing else; perform() then makes a call as if none were set.
  // For ticks that may run more than once (online play), whose sounds must be heard once.
  enum class Call : std::uint8_t { Effect, Music, FadeOut, Stop };
  using Sink = void (*)(Call call, int argument, void* user);
  static void setSink(Sink sink, void* user);
  static void perform(Call call, int argument);

  static bool started();
  // Handles for tests and tools: 0 when not started, the index is out of range, or the file was
  // missing or unreadable.
  static std::uint32_t trackHandle(int index);
  static std::uint32_t effectHandle(int index);
};

}  // namespace vk
