// Song files for the music synthesiser: instruments, note patterns and where they are placed, plus
// the track's timing (tempo, or a loop byte and the beat that must fall on it). See
// docs/music_and_effects.md for the format.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vk::tools {

constexpr int kSongRate = 44100;

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Instrument {
  Wave wave = Wave::Square;
  double duty = 0.5;        // square only, 0..1
  double attackMs = 5, decayMs = 100, sustain = 0.7, releaseMs = 80;
  double gain = 0.3;
  double pan = 0;           // -1 left .. 1 right
  double gate = 0.9;        // fraction of a note's length before its release starts
  double detuneCents = 0;   // a second oscillator this far above the first (0: none)
  double sweepSemis = 0, sweepMs = 0;  // starting pitch offset decaying exponentially
  double vibratoHz = 0, vibratoCents = 0;
  double lowpassHz = 0, highpassHz = 0;  // 0: off
  double noiseMix = 0;      // white noise mixed into a tonal wave
  double echoMs = 0, echoFeedback = 0, echoMix = 0;
};

struct Note {
  int instrument = 0;
  double beat = 0, beats = 0;  // start and length
  int midi = 60;
  double velocity = 1;
};

struct Song {
  std::string title;
  double bpm = 0;             // given tempo (for a looping track: a hint the fitted tempo must match)
  std::int64_t loopByte = -1; // -1: plays once
  double loopBeat = 0;
  double endBeat = 0;
  double gain = 0.8;
  std::vector<std::string> instrumentNames;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;

  double framesPerBeat() const;
  std::int64_t frameOf(double beat) const;
  std::int64_t loopFrame() const { return loopByte < 0 ? -1 : loopByte / 4; }
  std::int64_t lengthFrames() const { return frameOf(endBeat); }
};

// Reads and checks a song file; on failure error holds "file:line: reason".
bool parseSong(const std::string& path, Song& song, std::string& error);
// Renders the whole track as interleaved float stereo, exactly lengthFrames() long. For a looping
// track, whatever sounds past the end (note tails, echoes) is mixed back in from the loop frame.
std::vector<float> renderSong(const Song& song);

}  // namespace vk::tools
