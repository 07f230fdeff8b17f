// vksfx: makes the game's sound effects, one per line of a text file, as 16-bit mono WAVE files.
//   vksfx <effects.txt> <output folder>
// A line is "<file.wav> key=value ..."; docs/music_and_effects.md lists the keys. Rendering uses
// fixed seeds, so the files are the same on every build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sfx/wave_writer.h"
#include "tools/common/source_text.h"

namespace {

// Frames per second. It turns every millisecond field into frames in render, and main writes it as
// the rate in each WAVE header.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One parsed effect line. Any key the line leaves out keeps these defaults, so a line naming only
// the file renders a 200 ms, 440 Hz square wave at 50% duty and half volume.
struct Effect {
  std::string file;
  std::string wave = "square";
  double ms = 200, f0 = 440, f1 = 440, duty = 0.5;
  double attackMs = 2, releaseMs = 20, decayMs = 0, volume = 0.5;
  double vibratoHz = 0, vibratoCents = 0, tremoloHz = 0, tremoloDepth = 0;
  double noise = 0, lowpassHz = 0, highpassHz = 0, arpStepMs = 0;
  std::vector<double> arp;  // semitone steps, cycled every arpStepMs
};

// A word passes only if std::stod consumes all of it and the result is finite, so "3x", "inf" and
// "nan" fail. A word that stod cannot read at all throws, and the catch turns that into false.
bool number(const std::string& text, double& v) {
  try {
    std::size_t used = 0;
    v = std::stod(text, &used);
    return used == text.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

// std::getline drops a trailing empty piece, so "1,2," gives {"1","2"}. An inner empty piece is
// kept: "1,,2" gives {"1","","2"}, and number() rejects the middle one.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// The caller must pass at least one word. Keys are applied in order, and a repeated key overwrites
// the earlier value, except that arp steps append. The first bad word returns false with error
// set.
bool parseLine(const std::vector<std::string>& words, Effect& e, std::string& error) {
  e.file = words[0];
  // The name must have at least one character before ".wav" and no '/'. For example, "jump.wav"
  // passes, while ".wav" and "a/b.wav" fail.
  if (e.file.size() < 5 || e.file.find('/') != std::string::npos ||
      e.file.substr(e.file.size() - 4) != ".wav") {
    error = "the first word must be a plain .wav file name";
    return false;
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto eq = words[i].find('=');
    // The comma expression stores the message and then yields false. Every early return in this
    // loop uses this form.
    if (eq == std::string::npos) return (error = "expected key=value: " + words[i], false);
    const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
    if (key == "wave") {
      if (value != "sine" && value != "triangle" && value != "saw" && value != "square" &&
          value != "noise") {
        return (error = "unknown wave " + value, false);
      }
      e.wave = value;
      continue;
    }
    std::vector<double> v;
    // Only arp splits on ':' at this point. Every other key is split into numbers by the loop
    // further down.
    const auto head = key == "arp" ? splitOn(value, ':') : std::vector<std::string>{value};
    if (key == "arp") {
      // The form is "steps:ms". For example, "arp=0,4,7:50" cycles through +0, +4 and +7
      // semitones, holding each for 50 ms.
      if (head.size() != 2) return (error = "arp needs steps:ms", false);
      for (const std::string& s : splitOn(head[0], ',')) {
        double x = 0;
        if (!number(s, x) || std::abs(x) > 48) return (error = "bad arp step " + s, false);
        e.arp.push_back(x);
      }
      if (!number(head[1], e.arpStepMs) || e.arpStepMs <= 0) return (error = "bad arp time", false);
      continue;
    }
    // A ':' separates several values, so "f=880:220" gives v = {880, 220}. The lambdas below then
    // check how many values there are and their ranges, with both bounds inclusive.
    for (const std::string& s : splitOn(value, ':')) {
      double x = 0;
      if (!number(s, x)) return (error = "bad number in " + words[i], false);
      v.push_back(x);
    }
    auto one = [&](double& field, double lo, double hi) {
      if (v.size() != 1 || v[0] < lo || v[0] > hi) return (error = "bad value: " + words[i], false);
      field = v[0];
      return true;
    };
    auto two = [&](double& a, double& b, double lo, double hi) {
      if (v.size() != 2 || v[0] < lo || v[0] > hi || v[1] < lo || v[1] > hi) {
        return (error = "needs two values: " + words[i], false);
      }
      a = v[0];
      b = v[1];
      return true;
    };
    bool ok = false;
    if (key == "ms") ok = one(e.ms, 1, 5000);
    else if (key == "f") ok = two(e.f0, e.f1, 10, 20000);
    else if (key == "duty") ok = one(e.duty, 0.01, 0.99);
    else if (key == "attack") ok = one(e.attackMs, 0, 5000);
    else if (key == "release") ok = one(e.releaseMs, 0, 5000);
    else if (key == "decay") ok = one(e.decayMs, 0, 5000);
    else if (key == "vol") ok = one(e.volume, 0, 1);
    else if (key == "vibrato") ok = two(e.vibratoHz, e.vibratoCents, 0, 2400);
    else if (key == "tremolo") ok = two(e.tremoloHz, e.tremoloDepth, 0, 200) && e.tremoloDepth <= 1;
    else if (key == "noise") ok = one(e.noise, 0, 1);
    else if (key == "lowpass") ok = one(e.lowpassHz, 0, 20000);
    else if (key == "highpass") ok = one(e.highpassHz, 0, 20000);
    else error = "unknown key " + key;
    if (!ok) {
      // This covers a check that failed without writing a message, such as a tremolo depth above
      // 1.
      if (error.empty()) error = "bad value: " + words[i];
      return false;
    }
  }
  return true;
}

std::vector<std::int16_t> render(const Effect& e, std::uint32_t seed) {
  // The frame count is truncated: ms=200 gives 200*44100/1000 = 8820 frames. The seed is mixed
  // into the noise state, so each effect's noise differs from the next, yet repeats exactly on
  // every run.
  const auto frames = static_cast<std::size_t>(e.ms * kRate / 1000);
  std::vector<std::int16_t> out(frames);
  const double attack = e.attackMs * kRate / 1000, release = e.releaseMs * kRate / 1000;
  // This is the coefficient of a one-pole smoother. For a 1000 Hz lowpass it is
  // 1-exp(-2π·1000/44100) ≈ 0.133. With no lowpass it is 1, so low copies v exactly and the signal
  // passes unchanged.
  const double lowA = e.lowpassHz > 0 ? 1 - std::exp(-2 * kPi * e.lowpassHz / kRate) : 1;
  const double highA = e.highpassHz > 0 ? 1 - std::exp(-2 * kPi * e.highpassHz / kRate) : 0;
  double phase = 0, low = 0, high = 0;
  // The white() lambda below is a linear congruential step that wraps modulo 2^32 through unsigned
  // arithmetic.
  std::uint32_t noise = seed * 2654435761u + 777u;
  auto white = [&] {
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits (0..16777215) are divided by 2^23 and shifted down by 1, which gives a value
    // in [-1, 1).
    return static_cast<double>(noise >> 8) / 8388608.0 - 1;
  };
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i);
    const double progress = t / static_cast<double>(frames);
    // At the halfway point, f=880:220 gives 880·0.25^0.5 = 440 Hz. The parser keeps f0 at 10 or
    // above, so the division never sees zero.
    double hz = e.f0 * std::pow(e.f1 / e.f0, progress);  // exponential sweep
    double semis = 0;
    if (!e.arp.empty()) {
      // With arpStepMs=50 a step lasts 2205 frames, so frame 5000 falls in step 2. The modulo
      // cycles back to the first step after the last one.
      const auto step = static_cast<std::size_t>(t / (e.arpStepMs * kRate / 1000));
      semis += e.arp[step % e.arp.size()];
    }
    // Cents divided by 100 are semitones. exp2(semis/12) then turns semitones into a frequency
    // ratio, so +12 doubles hz.
    if (e.vibratoCents > 0) semis += e.vibratoCents / 100 * std::sin(2 * kPi * e.vibratoHz * t / kRate);
    hz *= std::exp2(semis / 12);
    double v = 0;
    // phase is the fraction of the current cycle, in [0, 1). The "noise" wave ignores phase and
    // takes white() directly.
    if (e.wave == "sine") v = std::sin(2 * kPi * phase);
    else if (e.wave == "triangle") v = 4 * std::abs(phase - 0.5) - 1;
    else if (e.wave == "saw") v = 2 * phase - 1;
    else if (e.wave == "square") v = phase < e.duty ? 1 : -1;
    else v = white();
    if (e.noise > 0) v = v * (1 - e.noise) + e.noise * white();
    phase += hz / kRate;
    // Using floor instead of subtracting 1 keeps phase in [0, 1) even when a single step spans
    // more than one cycle.
    phase -= std::floor(phase);
    low += lowA * (v - low);
    v = low;
    if (e.highpassHz > 0) {
      // high follows the slow part of the already lowpassed signal. Subtracting it leaves only
      // what lies above highpassHz.
      high += highA * (v - high);
      v -= high;
    }
    double env = 1;
    // A zero attack or release never divides by zero: t < 0 is never true, and left is at least 1
    // frame.
    if (t < attack) env = t / attack;
    const double left = static_cast<double>(frames) - t;
    if (left < release) env *= left / release;
    if (e.decayMs > 0) env *= std::exp(-t / (e.decayMs * kRate / 1000));
    // The tremolo gain swings between 1 and 1-depth at tremoloHz.
    if (e.tremoloDepth > 0) env *= 1 - e.tremoloDepth * 0.5 * (1 + std::sin(2 * kPi * e.tremoloHz * t / kRate));
    const double s = std::clamp(v * env * e.volume, -1.0, 1.0);
    // The sample is clamped first, so -1 becomes -32767 and +1 becomes 32767.
    out[i] = static_cast<std::int16_t>(std::lround(s * 32767));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vksfx <effects.txt> <output folder>\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  std::string line;
  int number = 0;
  // The seed rises by one with each rendered effect. An effect's noise therefore depends on how
  // many effects come before it in the file.
  std::uint32_t seed = 1;
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> w = vk::tools::sourceWords(line);
    if (w.empty()) continue;
    Effect effect;
    std::string error;
    // The first bad line stops the whole run. Files already written stay in the output folder.
    if (!parseLine(w, effect, error)) {
      std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, error.c_str());
      return 1;
    }
    const std::vector<std::int16_t> pcm = render(effect, seed++);
    const std::vector<std::uint8_t> bytes =
        vk::tools::writeWave({1, kRate, 16}, std::vector<int>(pcm.begin(), pcm.end()));
    const std::string path = std::string(argv[2]) + "/" + effect.file;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open and a write that failed both leave out false, so this one check
    // reports either.
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
