// Parsing and flattening stage descriptions.
#include "tools/stages/stage_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "audio/sound_system.h"
#include "stages/stage_object_kinds.h"
#include "tools/common/source_text.h"

namespace vk::tools {

namespace {

constexpr double PI = 3.14159265358979323846;
// This bounds the magnitude of every number read by number() and every chain point.
constexpr int COORD_LIMIT = 4096;
// music lines accept track numbers from 0 to TRACK_COUNT-1.
constexpr int MUSIC_TRACKS = SoundSystem::TRACK_COUNT;  // points further off the screen than this are typing errors

// An archive path's file name without ".kpa", as `stage` and `archive` lines write it.
std::string archiveName(const std::string& path) {
  // When there is no '/', rfind returns npos, and npos+1 wraps to 0, so the whole string is used.
  // The last four characters are cut off, so "objects/rings.kpa" becomes "rings".
  const std::size_t slash = path.rfind('/') + 1;
  return path.substr(slash, path.size() - slash - 4);
}

// The object sprite archive this name stands for, or null.
const char* objectArchivePath(const std::string& name) {
  for (const char* path : STAGE_OBJECT_ARCHIVE_ORDER) {
    if (archiveName(path) == name) return path;
  }
  return nullptr;
}

[[noreturn]] void fail(const std::string& source, int line, const std::string& what) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// Direction of a segment in degrees clockwise on screen from "right", in [0, 360).
double directionDegrees(int dx, int dy) {
  // Screen y grows downward, so a positive atan2 angle turns clockwise on screen. For example,
  // (0,5) gives 90, (-3,0) gives 180, and (0,-1) gives -90, which becomes 270.
  double d = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / PI;
  if (d < 0) d += 360.0;
  return d;
}

// The running direction of each side, degrees clockwise on screen: a floor runs right, a
// left-hand wall down, a ceiling left, a right-hand wall up.
struct SideDirection {
  std::uint8_t flag;
  double degrees;
};
constexpr SideDirection SIDES[] = {{SideFlags::FLOOR, 0.0},
                                   {SideFlags::LEFT_WALL, 90.0},
                                   {SideFlags::CEILING, 180.0},
                                   {SideFlags::RIGHT_WALL, 270.0}};

double angularDistance(double a, double b) {
  double d = std::fabs(a - b);
  while (d >= 360.0) d -= 360.0;
  // The difference is folded into [0, 180]. For example, a=350 and b=0 give 10.
  return d > 180.0 ? 360.0 - d : d;
}

// The side whose direction is nearest; a tie at 45 degrees goes to the floor or the ceiling.
std::uint8_t nearestSide(double degrees) {
  std::uint8_t best = 0;
  double bestDistance = 1000.0;
  for (const auto& side : SIDES) {
    double d = angularDistance(degrees, side.degrees);
    const bool horizontal = side.flag == SideFlags::FLOOR || side.flag == SideFlags::CEILING;
    // The small bias breaks an exact 45-degree tie in favour of the floor or ceiling. For example,
    // at 45 degrees the floor scores 45-1e-9 and the left wall scores 45.
    if (horizontal) d -= 1.0e-9;
    if (d < bestDistance) {
      bestDistance = d;
      best = side.flag;
    }
  }
  return best;
}

// Letters combine and may repeat, so "FL" gives FLOOR|LEFT_WALL. A chain option "flags=" with
// nothing after it reaches the empty-flags error.
std::uint8_t parseFlagLetters(const std::string& word, const std::string& source, int line) {
  std::uint8_t flags = 0;
  for (char ch : word) {
    switch (ch) {
      case 'F': flags |= SideFlags::FLOOR; break;
      case 'C': flags |= SideFlags::CEILING; break;
      case 'L': flags |= SideFlags::LEFT_WALL; break;
      case 'R': flags |= SideFlags::RIGHT_WALL; break;
      default: fail(source, line, "bad flags '" + word + "' (letters F C L R, or auto)");
    }
  }
  if (flags == 0) fail(source, line, "empty flags");
  return flags;
}

// A point under construction: its flags stay unresolved (nullopt: default) until the next point
// of the chain is known.
struct PendingPoint {
  int x;
  int y;
  // This is the source line that added the point. endChain uses it to report a contradiction at
  // the segment's end point.
  int line;
  std::optional<std::uint8_t> flags;
};

// The parser reads the text one line at a time. Outside a chain, commands fill stage_. Inside a
// chain, point commands collect pending_ points until "end" resolves their flags and appends the
// chain. Each handler consumes words from words_, and run() then rejects any words left over.
class Parser {
 public:
  Parser(const std::string& text, std::string source) : in_(text), source_(std::move(source)) {}

  StageDescription run() {
    std::string raw;
    while (std::getline(in_, raw)) {
      ++line_;
      // clear() resets the eof and fail flags left by the previous line. Without it, every >>
      // after the first line would fail.
      words_.clear();
      words_.str(withoutComment(raw));
      std::string command;
      if (!(words_ >> command)) continue;
      dispatch(command);
      std::string extra;
      if (words_ >> extra) fail(source_, line_, "unexpected '" + extra + "'");
    }
    if (inChain_) fail(source_, chain_.line, "chain without 'end'");
    if (stage_.name.empty()) fail(source_, 1, "no 'stage NAME IDENTIFIER' line");
    if (stage_.starts.empty()) fail(source_, line_, "no start position");
    return stage_;
  }

 private:
  void dispatch(const std::string& command) {
    if (inChain_) {
      if (command == "at") return at();
      if (command == "to") return to();
      if (command == "arc") return arc();
      if (command == "close") return close();
      if (command == "end") return endChain();
      fail(source_, line_, "'" + command + "' inside a chain (expected at, to, arc, close, end)");
    }
    if (command == "stage") {
      stage_.name = word("stage name");
      stage_.identifier = unsignedNumber("archive identifier");
    } else if (command == "scale") {
      const int s = integer("scale");
      if (s < 1 || s > 4) fail(source_, line_, "scale must be 1..4");
      stage_.scale = s;
      stage_.scaleLine = line_;
    } else if (command == "start") {
      StagePlacement p;
      p.line = line_;
      p.kind = "start";
      p.x = integer("x");
      p.y = integer("y");
      stage_.starts.push_back(p);
    } else if (command == "object") {
      StagePlacement p;
      p.line = line_;
      p.kind = word("object class");
      const std::optional<StageObjectKind> kind = stageObjectKindNamed(p.kind);
      if (!kind) {
        fail(source_, line_, "unknown object class '" + p.kind + "' (the classes are " +
                                 stageObjectClassList() + ")");
      }
      p.x = integer("x");
      p.y = integer("y");
      p.param = unsignedNumber("parameter");
      const std::string problem = stageObjectParamProblem(*kind, p.param);
      if (!problem.empty()) fail(source_, line_, problem);
      stage_.objects.push_back(p);
    } else if (command == "music") {
      stage_.music = track("music track");
      std::string demo;
      // The demo track is optional and defaults to the same track as the music.
      stage_.demoMusic = (words_ >> demo) ? trackWord(demo, "demo music track") : stage_.music;
    } else if (command == "archive") {
      const std::string name = word("archive name");
      if (!objectArchivePath(name)) {
        std::string names;
        for (const char* path : STAGE_OBJECT_ARCHIVE_ORDER) {
          names += (names.empty() ? "" : ", ") + archiveName(path);
        }
        fail(source_, line_,
             "unknown object archive '" + name + "' (the archives are " + names + ")");
      }
      stage_.archives.push_back(name);
    } else if (command == "game") {
      const std::string game = word("game");
      if (game != "lap") fail(source_, line_, "unknown game '" + game + "' (the one game is lap)");
      stage_.game = game;
    } else if (command == "chain") {
      beginChain();
    } else {
      fail(source_, line_, "unknown command '" + command + "'");
    }
  }

  int track(const char* what) { return trackWord(word(what), what); }

  int trackWord(const std::string& w, const char* what) {
    std::size_t used = 0;
    int v = -1;
    try {
      // Base 0 accepts hex and octal, so "0x3" gives 3 and "010" gives 8.
      v = std::stoi(w, &used, 0);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != w.size() || v < 0 || v >= MUSIC_TRACKS) {
      fail(source_, line_,
           std::string(what) + " must be 0.." + std::to_string(MUSIC_TRACKS - 1) + ", not '" + w + "'");
    }
    return v;
  }

  std::string word(const char* what) {
    std::string w;
    if (!(words_ >> w)) fail(source_, line_, std::string(what) + " expected");
    return w;
  }

  double number(const char* what) {
    const std::string w = word(what);
    std::size_t used = 0;
    double v = 0;
    try {
      v = std::stod(w, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != w.size() || !std::isfinite(v) || std::fabs(v) > COORD_LIMIT) {
      fail(source_, line_, std::string(what) + ": bad number '" + w + "'");
    }
    return v;
  }

  int integer(const char* what) {
    const double v = number(what);
    // Fractions are rejected, but exponents are accepted: "12.5" fails, while "1e2" passes as 100.
    if (v != std::floor(v)) fail(source_, line_, std::string(what) + " must be a whole number");
    return static_cast<int>(v);
  }

  std::uint32_t unsignedNumber(const char* what) {
    const std::string w = word(what);
    std::size_t used = 0;
    unsigned long long v = 0;
    try {
      v = std::stoull(w, &used, 0);
    } catch (const std::exception&) {
      used = 0;
    }
    // std::stoull accepts "-1" by wrapping it around, so a leading '-' is rejected here. w is
    // never empty, because word() only returns a word it has read.
    if (used != w.size() || w[0] == '-' || v > 0xFFFFFFFFull) {
      fail(source_, line_, std::string(what) + ": bad 32-bit value '" + w + "'");
    }
    return static_cast<std::uint32_t>(v);
  }

  // Optional trailing flags word of a point command.
  std::optional<std::uint8_t> optionalFlags() {
    std::string w;
    // With no word, the chain's default applies, and that default may itself be nullopt (auto). An
    // explicit "auto" gives nullopt even when the chain sets flags.
    if (!(words_ >> w)) return chainFlags_;
    if (w == "auto") return std::nullopt;
    return parseFlagLetters(w, source_, line_);
  }

  // This resets all per-chain state. The options are key=value words in any order, and a repeated
  // key overrides the earlier one.
  void beginChain() {
    inChain_ = true;
    chain_ = StageChain{};
    chain_.line = line_;
    chainFlags_.reset();
    pending_.clear();
    std::string option;
    while (words_ >> option) {
      const auto eq = option.find('=');
      if (eq == std::string::npos) fail(source_, line_, "chain option '" + option + "' needs '='");
      const std::string key = option.substr(0, eq);
      const std::string value = option.substr(eq + 1);
      if (key == "layer") {
        if (value == "0") {
          chain_.layers[0] = true, chain_.layers[1] = false;
        } else if (value == "1") {
          chain_.layers[0] = false, chain_.layers[1] = true;
        } else if (value == "both") {
          chain_.layers[0] = true, chain_.layers[1] = true;
        } else if (value == "none") {
          chain_.layers[0] = false, chain_.layers[1] = false;
        } else {
          fail(source_, line_, "layer must be 0, 1, both or none");
        }
      } else if (key == "picture") {
        if (value == "back") chain_.picture = Picture::Back;
        else if (value == "front") chain_.picture = Picture::Front;
        else if (value == "none") chain_.picture = Picture::None;
        else fail(source_, line_, "picture must be back, front or none");
      } else if (key == "fill") {
        if (value == "inside") chain_.fill = Fill::Inside;
        else if (value == "below") chain_.fill = Fill::Below;
        else if (value == "above") chain_.fill = Fill::Above;
        else if (value == "band") chain_.fill = Fill::Band;
        else if (value == "none") chain_.fill = Fill::None;
        else fail(source_, line_, "fill must be inside, below, above, band or none");
      } else if (key == "band") {
        std::size_t used = 0;
        int b = 0;
        try {
          b = std::stoi(value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != value.size() || b < 2 || b > 400) fail(source_, line_, "band must be 2..400");
        chain_.band = b;
      } else if (key == "material") {
        if (value.empty()) fail(source_, line_, "empty material");
        chain_.material = value;
      } else if (key == "flags") {
        if (value == "auto") chainFlags_.reset();
        else chainFlags_ = parseFlagLetters(value, source_, line_);
      } else {
        fail(source_, line_, "unknown chain option '" + key + "'");
      }
    }
  }

  // Two equal consecutive points would form a segment with no direction, so endChain could not
  // derive or check its flags.
  void addPoint(int x, int y, std::optional<std::uint8_t> flags) {
    if (std::abs(x) > COORD_LIMIT || std::abs(y) > COORD_LIMIT) {
      fail(source_, line_, "point out of range");
    }
    if (!pending_.empty()) {
      const PendingPoint& last = pending_.back();
      if (last.x == x && last.y == y) {
        fail(source_, line_, "zero-length segment at (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ")");
      }
    }
    pending_.push_back({x, y, line_, flags});
  }

  void at() {
    // "at" is allowed only as the first point of a chain.
    if (!pending_.empty()) fail(source_, line_, "'at' after the chain has begun");
    const int x = integer("x");
    const int y = integer("y");
    addPoint(x, y, chainFlags_);
  }

  void requireStart() {
    if (pending_.empty()) fail(source_, line_, "the chain needs 'at X Y' first");
  }

  void to() {
    requireStart();
    const int x = integer("x");
    const int y = integer("y");
    const auto flags = optionalFlags();
    // The flags named on a command apply to the segments it draws.
    pending_.back().flags = flags;
    // The new point carries these flags only as a placeholder. The next point command replaces
    // them, and endChain gives the last point CHAIN_END.
    addPoint(x, y, flags);
  }

  // arc CX CY SWEEP: around the centre from the current point, SWEEP degrees clockwise on
  // screen (negative: counter-clockwise). Segments of about 30 pixels, a multiple of 8 to the
  // full turn, so the 45-degree side boundaries fall on vertices.
  void arc() {
    requireStart();
    const double cx = number("centre x");
    const double cy = number("centre y");
    const double sweep = number("sweep degrees");
    const auto flags = optionalFlags();
    if (sweep == 0 || std::fabs(sweep) > 720) fail(source_, line_, "sweep must be nonzero, |sweep| <= 720");
    const double sx = pending_.back().x - cx;
    const double sy = pending_.back().y - cy;
    const double r = std::sqrt(sx * sx + sy * sy);
    if (r < 8) fail(source_, line_, "arc radius below 8 pixels");
    // This is the number of segments for a full circle, rounded up to a multiple of 8. For r=100:
    // 628.3/30 ≈ 20.9, divided by 8 ≈ 2.62, rounded up to 3, giving 24. A sweep of 90 then takes
    // lround(24·90/360) = 6 steps.
    const double fullTurn = std::ceil(2.0 * PI * r / 30.0 / 8.0) * 8.0;
    const int steps = std::max(1, static_cast<int>(std::lround(fullTurn * std::fabs(sweep) / 360.0)));
    const double from = std::atan2(sy, sx);
    pending_.back().flags = flags;
    for (int i = 1; i <= steps; ++i) {
      // A positive sweep raises the angle, which turns clockwise on screen because y points down.
      // Each vertex is rounded to whole pixels.
      const double a = from + sweep * PI / 180.0 * i / steps;
      addPoint(static_cast<int>(std::lround(cx + r * std::cos(a))),
               static_cast<int>(std::lround(cy + r * std::sin(a))), flags);
    }
  }

  void close() {
    requireStart();
    if (pending_.size() < 3) fail(source_, line_, "'close' needs at least three points");
    const auto flags = optionalFlags();
    pending_.back().flags = flags;
    // The copy of the first point makes a closed chain's first and last points equal. The
    // fill=inside check in endChain relies on this.
    addPoint(pending_.front().x, pending_.front().y, flags);
  }

  void endChain() {
    // A segment takes the flags of its first point, checked against allowedSideFlags, or the
    // direction defaults when that point has none. The final point gets CHAIN_END instead of side
    // flags.
    if (pending_.size() < 2) fail(source_, chain_.line, "a chain needs at least two points");
    for (std::size_t i = 0; i + 1 < pending_.size(); ++i) {
      const PendingPoint& p = pending_[i];
      const PendingPoint& q = pending_[i + 1];
      const int dx = q.x - p.x;
      const int dy = q.y - p.y;
      std::uint8_t flags = defaultSideFlags(dx, dy);
      if (p.flags) {
        flags = *p.flags;
        // These are the bits the direction forbids. For example, C on a segment running at 0
        // degrees is reported.
        const std::uint8_t wrong = static_cast<std::uint8_t>(flags & ~allowedSideFlags(dx, dy));
        if (wrong != 0) {
          char text[160];
          std::snprintf(text, sizeof text,
                        "flags 0x%02X contradict the segment (%d, %d) -> (%d, %d), which runs at "
                        "%.0f degrees",
                        wrong, p.x, p.y, q.x, q.y, directionDegrees(dx, dy));
          fail(source_, q.line, text);
        }
      }
      chain_.points.push_back({p.x, p.y, flags});
    }
    chain_.points.push_back({pending_.back().x, pending_.back().y, SideFlags::CHAIN_END});
    if (chain_.fill == Fill::Inside && (chain_.points.front().x != chain_.points.back().x ||
                                        chain_.points.front().y != chain_.points.back().y)) {
      fail(source_, line_, "fill=inside needs a closed chain ('close')");
    }
    stage_.chains.push_back(chain_);
    inChain_ = false;
  }

  std::istringstream in_;
  std::istringstream words_;
  std::string source_;
  int line_ = 0;
  StageDescription stage_;
  bool inChain_ = false;
  StageChain chain_;
  std::optional<std::uint8_t> chainFlags_;
  std::vector<PendingPoint> pending_;
};

}  // namespace

std::uint8_t defaultSideFlags(int dx, int dy) {
  const double d = directionDegrees(dx, dy);
  // The nearest side is sampled at d and at d±15, so a segment within 15 degrees of a 45-degree
  // boundary gets both sides. For example, 40 gives FLOOR|LEFT_WALL, while 10 gives FLOOR alone.
  return static_cast<std::uint8_t>(nearestSide(d) | nearestSide(d + 15.0) | nearestSide(d - 15.0));
}

std::uint8_t allowedSideFlags(int dx, int dy) {
  const double d = directionDegrees(dx, dy);
  std::uint8_t flags = 0;
  for (const auto& side : SIDES) {
    // A side is allowed within 60 degrees of its direction. For example, 30 allows the floor and
    // the left wall, while 0 allows only the floor.
    if (angularDistance(d, side.degrees) <= 60.0 + 1.0e-9) flags |= side.flag;
  }
  return flags;
}

StageDescription parseStageDescription(const std::string& text, const std::string& source) {
  return Parser(text, source).run();
}

StageDescription loadStageDescription(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot read");
  std::stringstream text;
  text << file.rdbuf();
  return parseStageDescription(text.str(), path);
}

std::string stageScaleProblem(const StageDescription& stage, const std::string& source, int scale) {
  // The result is empty when the scales match. Otherwise it is a message that points at the
  // description's scale line.
  if (stage.scale == scale) return {};
  return source + ":" + std::to_string(stage.scaleLine) + ": the description is for scale " +
         std::to_string(stage.scale) + " (showcase" + std::to_string(stage.scale) +
         "x) and this program plays scale " + std::to_string(scale) +
         ": its coordinates and sizes are in another build's pixels";
}

// This is the union of "archive" lines and the archives of the placed object classes. It has no
// duplicates and follows STAGE_OBJECT_ARCHIVE_ORDER. The dereference relies on the parser having
// rejected unknown classes.
std::vector<const char*> stageObjectArchives(const StageDescription& stage) {
  std::vector<std::string> wanted(stage.archives.begin(), stage.archives.end());
  for (const StagePlacement& p : stage.objects) {
    const char* path = stageObjectClass(*stageObjectKindNamed(p.kind)).archivePath;
    if (path != nullptr) wanted.push_back(archiveName(path));
  }
  std::vector<const char*> out;
  for (const char* path : STAGE_OBJECT_ARCHIVE_ORDER) {
    if (std::find(wanted.begin(), wanted.end(), archiveName(path)) != wanted.end()) {
      out.push_back(path);
    }
  }
  return out;
}

std::vector<LayerPoint> layerPoints(const StageDescription& stage, int layer) {
  std::vector<LayerPoint> out;
  for (const StageChain& chain : stage.chains) {
    if (!chain.layers[layer]) continue;
    for (const StagePoint& p : chain.points) {
      // Every point is shifted by (640, 480), matching the "origin 640 480" line that
      // labTerrainText writes, so (700, 500) becomes (60, 20). Chains are concatenated, and
      // CHAIN_END flags mark where each one stops.
      out.push_back({static_cast<float>(p.x - 640), static_cast<float>(p.y - 480), p.flags});
    }
  }
  return out;
}

std::string labTerrainText(const StageDescription& stage) {
  std::ostringstream out;
  out << "# " << stage.name << ", made from its stage description\n";
  out << "origin 640 480\n";
  // Only the first start position is written.
  if (!stage.starts.empty()) out << "start " << stage.starts[0].x << ' ' << stage.starts[0].y << '\n';
  for (int layer = 0; layer < 2; ++layer) {
    out << "layer " << layer << '\n';
    char flags[8];
    for (const LayerPoint& p : layerPoints(stage, layer)) {
      std::snprintf(flags, sizeof flags, "0x%02X", p.flags);
      out << "p " << p.x << ' ' << p.y << ' ' << flags << '\n';
    }
  }
  for (const StagePlacement& o : stage.objects) {
    // PathSwitcher objects are the only objects this output writes.
    if (o.kind != "PathSwitcher") continue;
    char param[16];
    std::snprintf(param, sizeof param, "0x%X", o.param);
    out << "switch " << o.x << ' ' << o.y << ' ' << param << '\n';
  }
  return out.str();
}

}  // namespace vk::tools
