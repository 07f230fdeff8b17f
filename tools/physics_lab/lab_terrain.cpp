// Parsing terrain text files.
#include "lab_terrain.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "collision/terrain_response.h"
#include "tools/common/source_text.h"

namespace vk::lab {

namespace {

// Numeric flags above 0xFE are rejected, so this value can only come from the word "auto".
constexpr std::uint8_t AUTO = 0xFF;  // resolved once the next point is known

// Every parse error names the text line, counted from 1 and including blank and comment lines.
[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("terrain line " + std::to_string(line) + ": " + what);
}

// Accepts three forms. "auto" keeps the marker. A word starting with a digit is a number in base
// 0, so "0x11" gives 17 and "011" gives 9. Otherwise letters are OR-ed together, so "FE" gives
// FLOOR and CHAIN_END. Any other letter, or a "-1", fails.
std::uint8_t parseFlags(const std::string& word, int line) {
  if (word == "auto") return AUTO;
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
      value = std::stoul(word, &used, 0);
    } catch (const std::exception&) {
      fail(line, "bad flags '" + word + "'");
    }
    if (used != word.size() || value > 0xFE) fail(line, "bad flags '" + word + "'");
    return static_cast<std::uint8_t>(value);
  }
  std::uint8_t flags = 0;
  for (char ch : word) {
    switch (ch) {
      case 'F': flags |= CollisionFlags::FLOOR; break;
      case 'C': flags |= CollisionFlags::CEILING; break;
      case 'L': flags |= CollisionFlags::LEFT_WALL; break;
      case 'R': flags |= CollisionFlags::RIGHT_WALL; break;
      case 'E': flags |= CollisionFlags::CHAIN_END; break;
      default: fail(line, "bad flags '" + word + "'");
    }
  }
  return flags;
}

// Any mode other than floor, left wall and ceiling is treated as a right wall.
std::uint8_t sideOfMode(std::uint32_t mode) {
  switch (mode) {
    case GroundMode::FLOOR: return CollisionFlags::FLOOR;
    case GroundMode::LEFT_WALL: return CollisionFlags::LEFT_WALL;
    case GroundMode::CEILING: return CollisionFlags::CEILING;
    default: return CollisionFlags::RIGHT_WALL;
  }
}

// Resolves "auto" flags from each point to the next of its layer.
void resolveAuto(std::vector<CollisionPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].flags != AUTO) continue;
    if (i + 1 >= points.size()) {
      points[i].flags = 0;
      continue;
    }
    const RealVec delta(Real(points[i + 1].x) - Real(points[i].x),
                        Real(points[i + 1].y) - Real(points[i].y));
    points[i].flags = autoFlags(collisionSegmentAngle(delta));
  }
}

}  // namespace

namespace {

// Serves both lookups, so the kind names and the printed names always agree; an unlisted kind
// prints "?".
constexpr struct {
  ObjectKind kind;
  const char* name;
} KIND_NAMES[] = {{ObjectKind::Platform, "platform"}, {ObjectKind::Block, "block"},
                  {ObjectKind::Bridge, "bridge"},     {ObjectKind::Launcher, "launcher"},
                  {ObjectKind::Trigger, "trigger"},   {ObjectKind::Switch, "switch"},
                  {ObjectKind::Spring, "spring"},     {ObjectKind::Chain, "chain"},
                  {ObjectKind::Decoration, "decoration"}};

}  // namespace

const char* objectKindName(ObjectKind kind) {
  for (const auto& k : KIND_NAMES) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

bool objectKindNamed(const std::string& word, ObjectKind& kind) {
  for (const auto& k : KIND_NAMES) {
    if (word == k.name) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

// Sides are taken at the direction and at the band on either side of it. When one of those falls
// in another ground mode, near a mode boundary, the segment gets both sides' flags.
std::uint8_t autoFlags(Angle direction) {
  const std::uint32_t band = 0x0AAAAAAAu;  // 15 degrees
  std::uint8_t flags = sideOfMode(groundModeOf(direction));
  flags |= sideOfMode(groundModeOf(direction + Angle(band)));
  flags |= sideOfMode(groundModeOf(direction - Angle(band)));
  return flags;
}

// Reads line by line, skipping blank lines and comments. Points go to the current layer, which
// starts at 0. Selecting "layer 3" first creates empty layers 0 to 2 as well.
TerrainFile parseTerrain(const std::string& text) {
  TerrainFile terrain;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  std::size_t layer = 0;
  const auto points = [&]() -> std::vector<CollisionPoint>& {
    if (terrain.layers.size() <= layer) terrain.layers.resize(layer + 1);
    return terrain.layers[layer];
  };
  while (std::getline(in, raw)) {
    ++line;
    std::istringstream words(tools::withoutComment(raw));
    std::string command;
    if (!(words >> command)) continue;
    const auto number = [&]() {
      double v = 0.0;
      if (!(words >> v) || !std::isfinite(v) || std::fabs(v) > 1.0e6) fail(line, "number expected");
      return v;
    };
    if (command == "origin") {
      // x is read into a variable first because argument evaluation order is unspecified; this
      // keeps x before y.
      const double x = number();
      terrain.origin = RealVec(static_cast<float>(x), static_cast<float>(number()));
    } else if (command == "layer") {
      const double n = number();
      if (n < 0 || n > 15 || n != std::floor(n)) fail(line, "layer 0..15 expected");
      layer = static_cast<std::size_t>(n);
      points();
    } else if (command == "p") {
      const double x = number();
      const double y = number();
      std::string flags;
      if (!(words >> flags)) fail(line, "flags expected");
      points().push_back({static_cast<float>(x), static_cast<float>(y), parseFlags(flags, line)});
    } else if (command == "arc") {
      const double cx = number(), cy = number(), r = number(), from = number(), to = number();
      const double steps = number();
      if (steps < 1 || steps > 4096 || steps != std::floor(steps)) fail(line, "steps 1..4096");
      std::string word = "auto";
      words >> word;
      const std::uint8_t flags = parseFlags(word, line);
      const double pi = 3.14159265358979323846;
      // Produces steps + 1 points, both ends included. For example, "arc 0 0 10 0 90 2" gives
      // (10,0), (7,7) and (0,10), with 7.07 rounded to 7.
      for (int i = 0; i <= static_cast<int>(steps); ++i) {
        const double deg = from + (to - from) * i / steps;
        // Whole-pixel points keep the segment data easy to read in traces.
        const double x = std::round(cx + r * std::cos(deg * pi / 180.0));
        const double y = std::round(cy + r * std::sin(deg * pi / 180.0));
        points().push_back({static_cast<float>(x), static_cast<float>(y), flags});
      }
    } else if (command == "end") {
      if (points().empty()) fail(line, "end without a point");
      auto& last = points().back();
      // AUTO has every bit set, so OR-ing in CHAIN_END would keep the marker; the flag is replaced
      // instead.
      if (last.flags == AUTO) {
        last.flags = CollisionFlags::CHAIN_END;  // a chain end starts no segment
      } else {
        last.flags |= CollisionFlags::CHAIN_END;
      }
    } else if (command == "object" || command == "switch") {
      ObjectPlacement placement;
      // "switch" has no kind word and keeps the placement's default kind.
      if (command == "object") {
        std::string kind;
        if (!(words >> kind) || !objectKindNamed(kind, placement.kind)) {
          fail(line, "object kind expected (platform, block, bridge, launcher, trigger, switch, "
                     "spring, chain, decoration)");
        }
      }
      const double x = number(), y = number();
      std::string word;
      unsigned long long param = 0;
      std::size_t used = 0;
      if (!(words >> word)) fail(line, "object parameter expected");
      try {
        param = std::stoull(word, &used, 0);
      } catch (const std::exception&) {
        fail(line, "bad object parameter");
      }
      if (used != word.size() || param > 0xFFFFFFFFull) fail(line, "bad object parameter");
      placement.position = RealVec(static_cast<float>(x), static_cast<float>(y));
      placement.param = static_cast<std::uint32_t>(param);
      terrain.objects.push_back(placement);
    } else if (command == "start") {
      const double x = number();
      terrain.start = RealVec(static_cast<float>(x), static_cast<float>(number()));
    } else {
      fail(line, "unknown command '" + command + "'");
    }
  }
  // Auto flags are resolved only after all lines are read, since a point's direction depends on
  // the point after it.
  for (auto& list : terrain.layers) resolveAuto(list);
  return terrain;
}

// Reads the whole file and parses it in one pass, so errors report the file's own line numbers.
TerrainFile loadTerrain(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read terrain file " + path);
  std::stringstream text;
  text << file.rdbuf();
  return parseTerrain(text.str());
}

}  // namespace vk::lab
