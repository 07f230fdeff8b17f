// Reading recordings and input scripts.
#include "lab_input.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tools/common/source_text.h"

namespace vk::lab {

namespace {

// A recording longer than this many frames is not a lab run (a day of play).
constexpr std::uint32_t MAX_FRAME = 60u * 60u * 60u * 24u;

// Little-endian, e.g. bytes 01 02 00 00 give 513; parseRecording's multiple-of-8 check keeps at +
// 3 in range.
std::uint32_t readLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Matching is exact and case-sensitive; any other name throws, including the empty name that
// "A++B" produces.
Buttons buttonNamed(const std::string& name) {
  static const struct {
    const char* name;
    Buttons mask;
  } names[] = {{"A", button::A},       {"B", button::B},       {"C", button::C},
               {"START", button::START}, {"X", button::X},   {"Y", button::Y},
               {"Z", button::Z},       {"MODE", button::MODE}, {"UP", button::UP},
               {"DOWN", button::DOWN}, {"LEFT", button::LEFT}, {"RIGHT", button::RIGHT}};
  for (const auto& n : names) {
    if (name == n.name) return n.mask;
  }
  throw std::runtime_error("unknown button '" + name + "'");
}

std::string readAll(const std::string& path, std::ios::openmode mode) {
  std::ifstream file(path, mode);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Ticks past the end repeat the last mask; an empty track gives 0 for every tick.
Buttons InputTrack::at(std::size_t tick) const {
  if (masks.empty()) return 0;
  return tick < masks.size() ? masks[tick] : masks.back();
}

// Each record first pads the masks up to its frame with the previous mask, then puts its own mask
// at that index, e.g. records (3, A) and (5, B) give [0, 0, 0, A, A, B]. Empty input gives an
// empty track.
InputTrack parseRecording(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() % 8 != 0) throw std::runtime_error("recording size is not a multiple of 8");
  InputTrack track;
  Buttons current = 0;
  bool first = true;
  std::uint32_t previous = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 8) {
    const std::uint32_t frame = readLe32(bytes, at);
    const Buttons mask = readLe32(bytes, at + 4);
    // The first record may be at frame 0; later ones must be strictly greater, and MAX_FRAME
    // bounds the resize.
    if ((!first && frame <= previous) || frame > MAX_FRAME) {
      throw std::runtime_error("recording frames out of order at byte " + std::to_string(at));
    }
    track.masks.resize(frame, current);
    current = mask;
    track.masks.push_back(current);
    previous = frame;
    first = false;
  }
  return track;
}

InputTrack loadRecording(const std::string& path) {
  const std::string data = readAll(path, std::ios::binary);
  return parseRecording(std::vector<std::uint8_t>(data.begin(), data.end()));
}

// Each line appends ticks copies of its mask, e.g. "3 A+RIGHT" adds three ticks of A|RIGHT and "2
// -" two ticks of 0; a count of 0 adds nothing.
InputTrack parseInputScript(const std::string& text) {
  InputTrack track;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::string content = tools::withoutComment(raw);
    std::istringstream words(content);
    long ticks = 0;
    std::string buttons;
    if (!(words >> ticks)) {
      // A line without a leading number is skipped only when it holds nothing but spaces, tabs and
      // carriage returns.
      if (words.eof() && content.find_first_not_of(" \t\r") == std::string::npos) continue;
      throw std::runtime_error("input line " + std::to_string(line) + ": tick count expected");
    }
    if (ticks < 0 || ticks > static_cast<long>(MAX_FRAME) || !(words >> buttons)) {
      throw std::runtime_error("input line " + std::to_string(line) + ": 'N BUTTONS' expected");
    }
    Buttons mask = 0;
    if (buttons != "-") {
      std::istringstream parts(buttons);
      std::string name;
      while (std::getline(parts, name, '+')) mask |= buttonNamed(name);
    }
    // ticks is already at most MAX_FRAME, so this sum cannot overflow.
    if (track.masks.size() + static_cast<std::size_t>(ticks) > MAX_FRAME) {
      throw std::runtime_error("input script too long");
    }
    track.masks.insert(track.masks.end(), static_cast<std::size_t>(ticks), mask);
  }
  return track;
}

// A record is written only where the mask differs from the one before, with last starting at 0 to
// match the implicit mask before the first record, e.g. [0, 0, A, A, 0] gives (2, A) and (4, 0).
// Trailing repeats are dropped, yet at() still returns the same masks after parsing back.
std::vector<std::uint8_t> encodeRecording(const InputTrack& track) {
  std::vector<std::uint8_t> bytes;
  Buttons last = 0;
  for (std::size_t frame = 0; frame < track.masks.size(); ++frame) {
    if (track.masks[frame] == last) continue;
    last = track.masks[frame];
    // Frame then mask, each written low byte first, which is the layout readLe32 reads back.
    for (std::uint32_t word : {static_cast<std::uint32_t>(frame), static_cast<std::uint32_t>(last)}) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
  }
  return bytes;
}

InputTrack loadInputScript(const std::string& path) {
  return parseInputScript(readAll(path, std::ios::in));
}

}  // namespace vk::lab
