// Song parsing and rendering. Rendering is plain double arithmetic with fixed seeds, so a song
// renders to the same samples every time on the same machine.
#include "song.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vk::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Carries the song file's path and the current line so that every parse error reads "path:line:
// reason"; parseSong advances line once per line read.
struct Parser {
  std::string path;
  int line = 0;
  std::string error;

  // Always returns false, so callers can write `return p.fail(...)` or `ok = p.fail(...)` to
  // record the message and stop in one step.
  bool fail(const std::string& reason) {
    error = path + ":" + std::to_string(line) + ": " + reason;
    return false;
  }
};

// Each side of a fraction must be used up entirely by std::stod: "1/3" gives 0.333…, while "2x",
// "1/" and "1/0" are refused.
bool toNumber(const std::string& text, double& value) {
  // Accepts decimals and simple fractions such as 1/3.
  const auto slash = text.find('/');
  try {
    std::size_t used = 0;
    if (slash != std::string::npos) {
      const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
      std::size_t usedB = 0;
      const double num = std::stod(a, &used);
      const double den = std::stod(b, &usedB);
      if (used != a.size() || usedB != b.size() || den == 0) return false;
      value = num / den;
    } else {
      value = std::stod(text, &used);
      if (used != text.size()) return false;
    }
  } catch (...) {
    return false;
  }
  // std::stod accepts "inf" and "nan", so the finite check is what refuses them.
  return std::isfinite(value);
}

// Reads a lowercase letter, an optional '#' or 'b', an optional '-' and exactly one octave digit,
// then maps to MIDI with C-1 = 0. For example "a4" gives (4+1)*12+9 = 69 and "bb3" gives
// (3+1)*12+10 = 58. Results outside 0..127, such as "cb-1" = -1, are refused.
bool parsePitch(const std::string& text, int& midi) {
  // Semitones above C for each letter, indexed by letter minus 'a'.
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return false;
  int semitone = kSteps[text[0] - 'a'];
  std::size_t at = 1;
  // A 'b' counts as a flat only when more characters follow it, so the 'b' in "bb3" is the flat
  // and in "b3" it is not.
  if (text[at] == '#') { ++semitone; ++at; }
  else if (text[at] == 'b' && at + 1 < text.size()) { --semitone; ++at; }
  if (at >= text.size()) return false;
  int octave = 0;
  bool negative = false;
  if (text[at] == '-') { negative = true; ++at; }
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '9') return false;
  octave = (text[at] - '0') * (negative ? -1 : 1);
  midi = (octave + 1) * 12 + semitone;
  return midi >= 0 && midi <= 127;
}

// Offset and length are in beats from the pattern's start. A rest keeps midi -1 and velocity 0; it
// is skipped when placed but still advances the pattern.
struct PatternNote {
  double offset, beats;
  int midi;  // -1: rest
  double velocity;
};
struct Pattern {
  std::vector<PatternNote> notes;
  double length = 0;
};

bool parsePatternTokens(Parser& p, const std::vector<std::string>& tokens, std::size_t from,
                        Pattern& pattern) {
  // The duration carries over to later tokens on the same line until another ':' changes it, while
  // the velocity resets to 1 for every token.
  double duration = 1;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    std::string token = tokens[i];
    double velocity = 1;
    const auto at = token.find('@');
    if (at != std::string::npos) {
      if (!toNumber(token.substr(at + 1), velocity) || velocity < 0 || velocity > 2) {
        return p.fail("bad velocity in '" + tokens[i] + "'");
      }
      token = token.substr(0, at);
    }
    const auto colon = token.find(':');
    if (colon != std::string::npos) {
      if (!toNumber(token.substr(colon + 1), duration) || duration <= 0 || duration > 64) {
        return p.fail("bad duration in '" + tokens[i] + "'");
      }
      token = token.substr(0, colon);
    }
    if (token == "r") {
      pattern.notes.push_back({pattern.length, duration, -1, 0});
    } else {
      std::stringstream chord(token);
      std::string pitch;
      bool any = false;
      while (std::getline(chord, pitch, ',')) {
        int midi = 0;
        if (!parsePitch(pitch, midi)) return p.fail("bad pitch '" + pitch + "'");
        pattern.notes.push_back({pattern.length, duration, midi, velocity});
        any = true;
      }
      if (!any) return p.fail("empty note");
    }
    // Because the length lives in the Pattern, a second line for the same pattern continues from
    // where the first one ended.
    pattern.length += duration;
  }
  return true;
}

bool parseWave(const std::string& text, Wave& wave) {
  static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                        {"triangle", Wave::Triangle},
                                                        {"saw", Wave::Saw},
                                                        {"square", Wave::Square},
                                                        {"noise", Wave::Noise}};
  for (const auto& [name, value] : kWaves) {
    if (text == name) {
      wave = value;
      return true;
    }
  }
  return false;
}

// Starts at token 2, after "instrument" and the name. A key given twice keeps its last value.
bool parseInstrument(Parser& p, const std::vector<std::string>& tokens, Instrument& ins) {
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    const auto eq = tokens[i].find('=');
    if (eq == std::string::npos) return p.fail("expected key=value, got '" + tokens[i] + "'");
    const std::string key = tokens[i].substr(0, eq), value = tokens[i].substr(eq + 1);
    if (key == "wave") {
      if (!parseWave(value, ins.wave)) return p.fail("unknown wave '" + value + "'");
      continue;
    }
    // Pairs a:b (sweep, vibrato) and triples a:b:c (echo).
    std::vector<double> parts;
    // Every value except wave's is split on ':' into numbers before the key is checked, so a
    // malformed number is reported even for an unknown key.
    std::stringstream list(value);
    std::string part;
    while (std::getline(list, part, ':')) {
      double v = 0;
      if (!toNumber(part, v)) return p.fail("bad number in '" + tokens[i] + "'");
      parts.push_back(v);
    }
    // Returns p.fail's false, or true after storing the value, so its result can go straight into
    // ok.
    auto single = [&](double& field, double lo, double hi) {
      if (parts.size() != 1 || parts[0] < lo || parts[0] > hi) {
        return p.fail("'" + key + "' needs one value in " + std::to_string(lo) + ".." +
                      std::to_string(hi));
      }
      field = parts[0];
      return true;
    };
    bool ok = true;
    if (key == "duty") ok = single(ins.duty, 0.01, 0.99);
    else if (key == "attack") ok = single(ins.attackMs, 0, 10000);
    else if (key == "decay") ok = single(ins.decayMs, 0, 10000);
    else if (key == "sustain") ok = single(ins.sustain, 0, 1);
    else if (key == "release") ok = single(ins.releaseMs, 0, 10000);
    else if (key == "gain") ok = single(ins.gain, 0, 4);
    else if (key == "pan") ok = single(ins.pan, -1, 1);
    else if (key == "gate") ok = single(ins.gate, 0.01, 1);
    else if (key == "detune") ok = single(ins.detuneCents, -100, 100);
    else if (key == "lowpass") ok = single(ins.lowpassHz, 0, 20000);
    else if (key == "highpass") ok = single(ins.highpassHz, 0, 20000);
    else if (key == "noise") ok = single(ins.noiseMix, 0, 1);
    else if (key == "sweep" || key == "vibrato") {
      // For sweep, the first number goes to sweepSemis and the second to sweepMs. For vibrato, the
      // first goes to vibratoHz and the second to vibratoCents. Both use the same bounds.
      if (parts.size() != 2 || std::abs(parts[0]) > 96 || parts[1] < 0 || parts[1] > 5000) {
        return p.fail("'" + key + "' needs a:b");
      }
      (key == "sweep" ? ins.sweepSemis : ins.vibratoHz) = parts[0];
      (key == "sweep" ? ins.sweepMs : ins.vibratoCents) = parts[1];
    } else if (key == "echo") {
      // The feedback limit of 0.9 keeps every repeat quieter than the one before; renderSong also
      // uses it to size the echo tail.
      if (parts.size() != 3 || parts[0] <= 0 || parts[0] > 2000 || parts[1] < 0 ||
          parts[1] > 0.9 || parts[2] < 0 || parts[2] > 1) {
        return p.fail("'echo' needs ms:feedback:mix (feedback at most 0.9)");
      }
      ins.echoMs = parts[0];
      ins.echoFeedback = parts[1];
      ins.echoMix = parts[2];
    } else {
      return p.fail("unknown instrument key '" + key + "'");
    }
    if (!ok) return false;
  }
  return true;
}

// Words of a line; a word starting with '#' begins a comment ('#' inside a word is a sharp).
std::vector<std::string> split(const std::string& text) {
  // Word extraction with >> never yields an empty word, so checking word[0] is within bounds.
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string word;
  while (in >> word && word[0] != '#') out.push_back(word);
  return out;
}

// One oscillator with polyBLEP edges for saw and square (less aliasing at high notes).
double blep(double t, double dt) {
  // This is a polyBLEP correction, where t is the phase in [0,1) and dt is the phase step per
  // sample. In the sample after the wrap it runs from -1 up to 0, and in the sample before it from
  // 0 up to 1. Subtracting it from a saw cancels the jump from +1 to -1 at the wrap. Everywhere
  // else it is 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double oscillate(Wave wave, double phase, double dt, double duty, std::uint32_t& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    // This is 1 at phase 0 and phase 1, and -1 at phase 0.5.
    case Wave::Triangle: return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Saw: return 2 * phase - 1 - blep(phase, dt);
    // The output is high while phase < duty. The rising edge sits at the phase wrap. Shifting the
    // phase by 1 - duty moves the falling edge at duty onto a wrap, so the same correction applies
    // to it with the sign reversed.
    case Wave::Square: {
      double v = phase < duty ? 1 : -1;
      v += blep(phase, dt);
      double shifted = phase + 1 - duty;
      shifted -= std::floor(shifted);
      v -= blep(shifted, dt);
      return v;
    }
    case Wave::Noise:
      // This is a 32-bit LCG whose unsigned arithmetic wraps modulo 2^32. The top 24 bits divided
      // by 2^23 give [0,2), and subtracting 1 gives [-1,1). It ignores phase and dt and advances
      // the shared state on every call.
      noise = noise * 1664525u + 1013904223u;
      return static_cast<double>(noise >> 8) / 8388608.0 - 1;
  }
  return 0;
}

// Renders one note into mono from its own first frame and returns the song frame where that frame
// belongs in start. Frames before gate end follow attack, decay and sustain; release then ramps
// linearly to 0. At 120 bpm without a loop, a one-beat note with gate 0.5 and a 100 ms release
// lasts 11025 + 4410 + 1 = 15436 frames.
void renderNote(const Song& song, const Instrument& ins, const Note& note, std::uint32_t seed,
                std::vector<double>& mono, std::int64_t& start) {
  const double rate = kSongRate;
  start = song.frameOf(note.beat);
  const std::int64_t gateEnd = song.frameOf(note.beat + note.beats * ins.gate);
  // Keeping at least one gate frame means a very short note still sounds for a frame before its
  // release.
  const double gateFrames = static_cast<double>(std::max<std::int64_t>(gateEnd - start, 1));
  const double attack = ins.attackMs * rate / 1000, decay = ins.decayMs * rate / 1000;
  const double release = ins.releaseMs * rate / 1000;
  const auto total = static_cast<std::size_t>(gateFrames + release) + 1;
  mono.assign(total, 0.0);

  // When attack or decay is 0, its branch can never be taken, so it never divides by zero.
  auto level = [&](double t) {
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1 - (1 - ins.sustain) * (t - attack) / decay;
    return ins.sustain;
  };
  // Release starts from wherever the envelope had reached at gate end, even if attack had not
  // finished.
  const double releaseFrom = level(gateFrames);
  // A4 (MIDI 69) is 440 Hz, and each semitone multiplies by 2^(1/12); MIDI 60, for example, gives
  // about 261.63 Hz.
  const double baseHz = 440.0 * std::exp2((note.midi - 69) / 12.0);
  const bool modulated = ins.sweepSemis != 0 || ins.vibratoCents != 0;
  // These are one-pole coefficients 1 - e^(-2π·fc/rate). With no lowpass the coefficient is 1, so
  // low follows v exactly. The highpass subtracts a lowpassed copy of the signal.
  const double lowA = ins.lowpassHz > 0 ? 1 - std::exp(-2 * kPi * ins.lowpassHz / rate) : 1;
  const double highA = ins.highpassHz > 0 ? 1 - std::exp(-2 * kPi * ins.highpassHz / rate) : 0;
  const double detune = std::exp2(ins.detuneCents / 1200);
  // The second, detuned oscillator starts a quarter cycle ahead so the pair does not begin in
  // phase.
  double phase1 = 0, phase2 = 0.25, low = 0, high = 0;
  // Notes are seeded from their index, so noise differs between notes but is the same on every
  // render.
  std::uint32_t noise = seed * 2654435761u + 12345u;
  double hz = baseHz;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i);
    const double env = t < gateFrames ? level(t) : releaseFrom * (1 - (t - gateFrames) / release);
    if (modulated) {
      double semis = 0;
      // The sweep offset starts at sweepSemis and decays exponentially with a time constant of
      // sweepMs.
      if (ins.sweepSemis != 0) semis += ins.sweepSemis * std::exp(-t / (ins.sweepMs * rate / 1000));
      if (ins.vibratoCents != 0) {
        semis += ins.vibratoCents / 100 * std::sin(2 * kPi * ins.vibratoHz * t / rate);
      }
      hz = baseHz * std::exp2(semis / 12);
    }
    // Limiting the step to 0.5 cycles per sample keeps the two blep windows (t < dt and t > 1 -
    // dt) from overlapping.
    const double dt1 = std::min(hz / rate, 0.5);
    double v = oscillate(ins.wave, phase1, dt1, ins.duty, noise);
    if (ins.detuneCents != 0) {
      const double dt2 = std::min(hz * detune / rate, 0.5);
      // The two detuned oscillators are averaged so their sum keeps the level of a single one.
      v = 0.5 * (v + oscillate(ins.wave, phase2, dt2, ins.duty, noise));
      phase2 += dt2;
      phase2 -= std::floor(phase2);
    }
    if (ins.noiseMix > 0) v = v * (1 - ins.noiseMix) + ins.noiseMix * oscillate(Wave::Noise, 0, 0, 0, noise);
    phase1 += dt1;
    phase1 -= std::floor(phase1);
    low += lowA * (v - low);
    v = low;
    if (ins.highpassHz > 0) {
      high += highA * (v - high);
      v -= high;
    }
    // A negative envelope is clamped to silence. Gain and velocity (up to 4 and 2) can lift a
    // sample above 1; renderSong scales the whole mix afterwards.
    mono[i] = v * std::max(env, 0.0) * ins.gain * note.velocity;
  }
}

}  // namespace

// For a looping track the tempo is fitted so that loopBeat falls exactly on the loop frame. For
// example, loop frame 882000 with loopBeat 40 gives 22050, the same as 120 bpm at 44100 Hz.
double Song::framesPerBeat() const {
  if (loopByte >= 0) return static_cast<double>(loopFrame()) / loopBeat;
  return 60.0 * kSongRate / bpm;
}

std::int64_t Song::frameOf(double beat) const {
  return std::llround(beat * framesPerBeat());
}

// Instruments and patterns must be defined before any "at" line that uses them, because each line
// is resolved as it is read. The while loop stops at the first failure, and the whole-song checks
// run only after a clean parse.
bool parseSong(const std::string& path, Song& song, std::string& error) {
  Parser p{path, 0, {}};
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  // The song is reset to its defaults first, so nothing from an earlier parse survives.
  song = Song{};
  std::map<std::string, Pattern> patterns;
  std::string text;
  bool ok = true;
  while (ok && std::getline(in, text)) {
    ++p.line;
    const std::vector<std::string> t = split(text);
    if (t.empty()) continue;
    const std::string& key = t[0];
    auto number = [&](double& field, double lo, double hi) {
      double v = 0;
      if (t.size() != 2 || !toNumber(t[1], v) || v < lo || v > hi) {
        return p.fail("'" + key + "' needs one number in range");
      }
      field = v;
      return true;
    };
    if (key == "title") {
      song.title = text.substr(text.find("title") + 6);
    } else if (key == "tempo") {
      ok = number(song.bpm, 20, 400);
    } else if (key == "loop_byte") {
      double v = 0;
      ok = number(v, 0, 2e9);
      // This is a double checked up to 2e9, and it must convert to a whole number exactly. A
      // negative loopByte means a track that plays once everywhere in the code.
      song.loopByte = static_cast<std::int64_t>(v);
      if (ok && static_cast<double>(song.loopByte) != v) ok = p.fail("loop_byte must be whole");
    } else if (key == "loop_beat") {
      ok = number(song.loopBeat, 1, 100000);
    } else if (key == "end_beat") {
      ok = number(song.endBeat, 1, 100000);
    } else if (key == "gain") {
      ok = number(song.gain, 0.01, 4);
    } else if (key == "instrument") {
      if (t.size() < 2) { ok = p.fail("instrument needs a name"); break; }
      if (std::find(song.instrumentNames.begin(), song.instrumentNames.end(), t[1]) !=
          song.instrumentNames.end()) {
        ok = p.fail("instrument '" + t[1] + "' defined twice");
        break;
      }
      Instrument ins;
      ok = parseInstrument(p, t, ins);
      // The name and the Instrument are pushed together, so an index into instrumentNames is also
      // the index into instruments that each Note stores.
      song.instrumentNames.push_back(t[1]);
      song.instruments.push_back(ins);
    } else if (key == "pattern") {
      if (t.size() < 3) { ok = p.fail("pattern needs a name and notes"); break; }
      // patterns[t[1]] creates the pattern on first use and appends to it on later lines.
      ok = parsePatternTokens(p, t, 2, patterns[t[1]]);  // repeated lines continue the pattern
    } else if (key == "at") {
      double beat = 0;
      if (t.size() < 4 || !toNumber(t[1], beat) || beat < 0) {
        ok = p.fail("expected: at <beat> <instrument> <pattern>[^semitones][*times]...");
        break;
      }
      const auto found = std::find(song.instrumentNames.begin(), song.instrumentNames.end(), t[2]);
      if (found == song.instrumentNames.end()) { ok = p.fail("unknown instrument '" + t[2] + "'"); break; }
      const int instrument = static_cast<int>(found - song.instrumentNames.begin());
      // Items play back to back from the given beat. '*' is stripped before '^', so a repeat goes
      // last. For example, with a 4-beat pattern "verse", "at 8 lead verse^2*3" plays it three
      // times up 2 semitones, and the next item starts at beat 20.
      for (std::size_t i = 3; ok && i < t.size(); ++i) {
        std::string name = t[i];
        int times = 1, shift = 0;
        const auto star = name.find('*');
        if (star != std::string::npos) {
          double v = 0;
          if (!toNumber(name.substr(star + 1), v) || v < 1 || v > 256 || v != std::floor(v)) {
            ok = p.fail("bad repeat in '" + t[i] + "'");
            break;
          }
          times = static_cast<int>(v);
          name = name.substr(0, star);
        }
        const auto caret = name.find('^');
        if (caret != std::string::npos) {
          double v = 0;
          if (!toNumber(name.substr(caret + 1), v) || std::abs(v) > 48 || v != std::floor(v)) {
            ok = p.fail("bad transposition in '" + t[i] + "'");
            break;
          }
          shift = static_cast<int>(v);
          name = name.substr(0, caret);
        }
        const auto pattern = patterns.find(name);
        if (pattern == patterns.end()) { ok = p.fail("unknown pattern '" + name + "'"); break; }
        for (int k = 0; k < times; ++k) {
          for (const PatternNote& n : pattern->second.notes) {
            if (n.midi < 0) continue;
            const int midi = n.midi + shift;
            if (midi < 0 || midi > 127) { ok = p.fail("note out of range after transposition"); break; }
            song.notes.push_back({instrument, beat + n.offset, n.beats, midi, n.velocity});
          }
          // The beat advances by the pattern's full length, rests included, on every repetition.
          beat += pattern->second.length;
        }
      }
    } else {
      ok = p.fail("unknown command '" + key + "'");
    }
  }
  if (!ok) {
    error = p.error;
    return false;
  }
  p.line = 0;
  // Each comma expression stores the message and then yields false.
  if (song.endBeat <= 0) return (error = path + ": end_beat missing", false);
  if (song.loopByte >= 0) {
    if (song.loopBeat <= 0) return (error = path + ": loop_byte needs loop_beat", false);
    if (song.loopBeat >= song.endBeat) return (error = path + ": loop_beat must lie before end_beat", false);
    // The tolerance is 3% of the stated tempo. With tempo 120 a fitted 122 passes (2 ≤ 3.6), but
    // 124 fails.
    const double fitted = 60.0 * kSongRate / song.framesPerBeat();
    // The tempo line states the intended tempo; the fitted one must be close to it.
    if (song.bpm > 0 && std::abs(fitted - song.bpm) > song.bpm * 0.03) {
      error = path + ": fitted tempo " + std::to_string(fitted) + " is far from tempo " +
              std::to_string(song.bpm);
      return false;
    }
  } else if (song.bpm <= 0) {
    error = path + ": a track that plays once needs a tempo";
    return false;
  }
  // Only note starts are checked. A note may ring past end_beat; renderSong folds that tail back
  // into the loop or drops it.
  for (const Note& n : song.notes) {
    if (n.beat >= song.endBeat) {
      error = path + ": a note starts at beat " + std::to_string(n.beat) + ", after end_beat";
      return false;
    }
  }
  return true;
}

// Output is interleaved stereo floats (left, right) spanning lengthFrames frames, mixed one
// instrument at a time and then scaled to the peak.
std::vector<float> renderSong(const Song& song) {
  const std::int64_t length = song.lengthFrames();
  std::vector<double> sum(static_cast<std::size_t>(length) * 2, 0.0);
  // One instrument at a time into a reused buffer (echo needs the instrument on its own), then
  // into the sum: memory stays at three track-sized buffers however many instruments there are.
  std::vector<double> out, wet, mono;
  for (std::size_t v = 0; v < song.instruments.size(); ++v) {
    const Instrument& ins = song.instruments[v];
    out.clear();
    for (std::size_t n = 0; n < song.notes.size(); ++n) {
      const Note& note = song.notes[n];
      if (static_cast<std::size_t>(note.instrument) != v) continue;
      std::int64_t start = 0;
      renderNote(song, ins, note, static_cast<std::uint32_t>(n + 1), mono, start);
      const std::size_t need = static_cast<std::size_t>(start) * 2 + mono.size() * 2;
      if (out.size() < need) out.resize(need, 0.0);
      // This is equal-power panning: pan -1 to 1 maps to angles 0 to π/2. The √2 factor gives 1 on
      // both sides at centre, while pan -1 gives √2 left and 0 right.
      const double angle = (ins.pan + 1) * kPi / 4;
      const double left = std::cos(angle) * std::sqrt(2.0), right = std::sin(angle) * std::sqrt(2.0);
      for (std::size_t i = 0; i < mono.size(); ++i) {
        out[(static_cast<std::size_t>(start) + i) * 2] += mono[i] * left;
        out[(static_cast<std::size_t>(start) + i) * 2 + 1] += mono[i] * right;
      }
    }
    if (ins.echoMix > 0 && !out.empty()) {
      // Feedback delay; the buffer grows until the echo has died away (-60 dB) or 4 s.
      const std::size_t delay = static_cast<std::size_t>(ins.echoMs * kSongRate / 1000);
      // This is the number of passes for feedback^n to reach 0.001 (-60 dB). Feedback 0.5 needs
      // about 9.97; with a 250 ms delay (11025 frames) the tail is about 109900 frames, under the
      // cap of 176400. With feedback 0 the tail is one delay.
      const double repeats = ins.echoFeedback > 0 ? std::log(0.001) / std::log(ins.echoFeedback) : 1;
      const std::size_t tail = std::min<std::size_t>(
          static_cast<std::size_t>(repeats * static_cast<double>(delay)), 4 * kSongRate);
      const std::size_t dry = out.size() / 2;
      // The buffer grows to make room for the echo's tail past the last note.
      out.resize((dry + tail + delay) * 2, 0.0);
      wet.assign(out.size(), 0.0);
      for (std::size_t i = delay; i < out.size() / 2; ++i) {
        // Each echo comes back from the other side, for width.
        wet[i * 2] = out[(i - delay) * 2] + ins.echoFeedback * wet[(i - delay) * 2 + 1];
        // wet feeds back only on itself. The echo is mixed into out after this loop, so it is
        // never fed back twice.
        wet[i * 2 + 1] = out[(i - delay) * 2 + 1] + ins.echoFeedback * wet[(i - delay) * 2];
      }
      for (std::size_t i = 0; i < out.size(); ++i) out[i] += ins.echoMix * wet[i];
    }
    // Frames past the track's length are folded into the loop region. For example, with length
    // 1000000 and loop frame 200000, frame 1000500 lands on 200500, where playback will be after
    // looping.
    for (std::size_t i = 0; i < out.size(); ++i) {
      std::size_t frame = i / 2;
      if (frame >= static_cast<std::size_t>(length)) {
        if (song.loopByte < 0) break;  // a track that plays once ends where it ends
        // Past the end of a looping track: mixed back in from the loop frame on.
        const auto loop = static_cast<std::size_t>(song.loopFrame());
        const std::size_t span = static_cast<std::size_t>(length) - loop;
        frame = loop + (frame - static_cast<std::size_t>(length)) % span;
      }
      sum[frame * 2 + i % 2] += out[i];
    }
  }

  // Starting at 1e-9 avoids a division by zero for a silent song.
  double peak = 1e-9;
  for (double v : sum) peak = std::max(peak, std::abs(v));
  // The song's gain applies unless it would push the peak above 0.89. For example, a peak of 2.0
  // with gain 1 is scaled by 0.445.
  const double scale = std::min(song.gain, 0.89 / peak);
  std::vector<float> result(sum.size());
  // kSongRate / 50 is 882 frames at 44100 Hz, or the whole track if that is shorter.
  const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(length), kSongRate / 50);
  for (std::size_t i = 0; i < sum.size(); ++i) {
    double v = sum[i] * scale;
    const std::size_t frame = i / 2;
    // A track that plays once fades over its last 20 ms instead of being cut.
    if (song.loopByte < 0 && frame + fade >= static_cast<std::size_t>(length)) {
      // The factor is 1 at the first faded frame and falls to 1/fade on the last one, so the final
      // sample is near silent but not zero.
      v *= static_cast<double>(static_cast<std::size_t>(length) - frame) / static_cast<double>(fade);
    }
    result[i] = static_cast<float>(v);
  }
  return result;
}

}  // namespace vk::tools
