// Reader of the character rig text and of the numbers table (format: docs/characters.md).
#include "tools/characters/character_rig.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <tuple>

#include "tools/common/source_text.h"

namespace vk::tools {

namespace {


// Number parsing and error reporting for one source line. Each failure throws RigError prefixed
// "path:line:". path_ is held by reference, so the string must outlive the reader.
class LineReader {
 public:
  LineReader(const std::string& path, int line) : path_(path), line_(line) {}

  [[noreturn]] void fail(const std::string& reason) const {
    throw RigError(path_ + ":" + std::to_string(line_) + ": " + reason);
  }

  // Accepts a word only when strtod consumes all of it. Overflow is rejected through errno, NaN
  // through the v == v test, and anything beyond ±1e6, which also shuts out infinities.
  double number(const std::string& w) const {
    if (w.empty()) fail("missing number");
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(w.c_str(), &end);
    if (*end != '\0' || errno != 0 || !(v == v) || v > 1e6 || v < -1e6) {
      fail("'" + w + "' is not a number");
    }
    return v;
  }

  // strtol with base 0 also reads 0x hexadecimal, and a word with a leading 0 is read as octal, so
  // "010" gives 8. Bounds are inclusive.
  long integer(const std::string& w, long lo, long hi) const {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(w.c_str(), &end, 0);
    if (w.empty() || *end != '\0' || errno != 0) fail("'" + w + "' is not an integer");
    if (v < lo || v > hi) {
      fail("'" + w + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return v;
  }

  // "A,B" as two numbers.
  std::pair<double, double> pair(const std::string& w) const {
    // Splits at the first comma only, so "1,2,3" fails on its second half, "2,3".
    const auto comma = w.find(',');
    if (comma == std::string::npos) fail("'" + w + "' is not a pair X,Y");
    return {number(w.substr(0, comma)), number(w.substr(comma + 1))};
  }

  RigRgb rgb(const std::string& w) const {
    // Example: 0x336699 passes the length and prefix test, reads as hex, and gives 0x33/255 = 0.2,
    // 0x66/255 = 0.4 and 0x99/255 = 0.6. An uppercase 0X prefix is refused.
    if (w.size() != 8 || w.compare(0, 2, "0x") != 0) fail("colour '" + w + "' is not 0xRRGGBB");
    const long v = integer(w, 0, 0xFFFFFF);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
  }

  int line() const { return line_; }

 private:
  const std::string& path_;
  int line_;
};

// Calls statement(words, reader) for every line with words, numbered from 1.
template <typename Statement>
int forEachStatement(const std::string& text, const std::string& path, Statement statement) {
  std::istringstream in(text);
  int lineNumber = 0;
  // Lines without words still advance the count, so reported numbers match the file. The total is
  // returned for errors found after the last line.
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::vector<std::string> w = sourceWords(line);
    if (!w.empty()) statement(w, LineReader(path, lineNumber));
  }
  return lineNumber;
}

// Reads the whole file in binary mode; a file that cannot be opened throws.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RigError(path + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// minArgs is the exact count of numbers for a shape without pairs, and the least count for a shape
// with pairs.
struct ShapeSpec {
  const char* name;
  ShapeKind kind;
  std::size_t minArgs;
  bool pairs;  // arguments after the fixed ones come in x y pairs
};

constexpr ShapeSpec SHAPES[] = {
    {"circle", ShapeKind::Circle, 3, false},   {"ellipse", ShapeKind::Ellipse, 4, false},
    {"capsule", ShapeKind::Capsule, 6, false}, {"poly", ShapeKind::Poly, 6, true},
    {"blob", ShapeKind::Blob, 6, true},        {"stroke", ShapeKind::Stroke, 5, true},
};

// Words are shape PART COLOR KIND followed by numbers, with the flags flat and noline allowed
// anywhere among them. The part and the colour must be defined on earlier lines.
void parseShape(CharacterRig& rig, const std::vector<std::string>& w, const LineReader& r) {
  if (w.size() < 4) r.fail("shape needs PART COLOR KIND ARGS");
  const int part = rig.partIndex(w[1]);
  if (part < 0) r.fail("no part '" + w[1] + "'");
  RigShape s;
  s.color = w[2];
  if (rig.palette.count(s.color) == 0) r.fail("no colour '" + s.color + "'");
  const ShapeSpec* spec = nullptr;
  for (const ShapeSpec& c : SHAPES) {
    if (w[3] == c.name) spec = &c;
  }
  if (spec == nullptr) r.fail("unknown shape '" + w[3] + "'");
  s.kind = spec->kind;
  for (std::size_t i = 4; i < w.size(); ++i) {
    if (w[i] == "flat")
      s.flat = true;
    else if (w[i] == "noline")
      s.noLine = true;
    else
      s.args.push_back(r.number(w[i]));
  }
  // A stroke's first number stands apart from its points. With 5 numbers, 5 - 1 is even and
  // passes, while 6 fails. For poly and blob, every number belongs to a point.
  const std::size_t fixed = spec->kind == ShapeKind::Stroke ? 1 : 0;
  if (s.args.size() < spec->minArgs) r.fail(std::string(spec->name) + " needs more numbers");
  if (!spec->pairs && s.args.size() != spec->minArgs) {
    r.fail(std::string(spec->name) + " takes " + std::to_string(spec->minArgs) + " numbers");
  }
  if (spec->pairs && (s.args.size() - fixed) % 2 != 0) r.fail("points come in x y pairs");
  rig.parts[static_cast<std::size_t>(part)].shapes.push_back(std::move(s));
}

// A pose holds one value per part in each vector, sized when the pose is made. This is why part
// lines after the first pose are refused.
void parsePose(CharacterRig& rig, const std::vector<std::string>& w, const LineReader& r) {
  if (w.size() < 2) r.fail("pose needs a name");
  if (rig.poseIndex(w[1]) >= 0) r.fail("pose '" + w[1] + "' defined twice");
  const std::size_t n = rig.parts.size();
  RigPose p;
  std::size_t i = 2;
  // "from BASE" copies every setting of an earlier pose before the tokens change it. "from"
  // without a base name falls through and fails as a bad token.
  if (w.size() > 3 && w[2] == "from") {
    const int base = rig.poseIndex(w[3]);
    if (base < 0) r.fail("no pose '" + w[3] + "' to start from");
    p = rig.poses[static_cast<std::size_t>(base)];
    i = 4;
  } else {
    p.angle.assign(n, 0.0);
    p.shiftX.assign(n, 0.0);
    p.shiftY.assign(n, 0.0);
    p.stretch.assign(n, 1.0);
    // -1 marks visibility left unset, as distinct from the 0 and 1 set by -NAME and +NAME.
    p.visible.assign(n, -1);
  }
  p.name = w[1];
  const auto partOf = [&](const std::string& name) {
    const int k = rig.partIndex(name);
    if (k < 0) r.fail("no part '" + name + "'");
    return static_cast<std::size_t>(k);
  };
  for (; i < w.size(); ++i) {
    const std::string& t = w[i];
    if (t.empty()) continue;
    if (t[0] == '+' || t[0] == '-') {
      p.visible[partOf(t.substr(1))] = t[0] == '+' ? 1 : 0;
      continue;
    }
    // The first of =, @ or ~ splits the token into key and value.
    const auto op = t.find_first_of("=@~");
    if (op == std::string::npos || op == 0)
      r.fail("pose token '" + t + "' is not NAME=, NAME@ or NAME~");
    const std::string key = t.substr(0, op);
    const std::string value = t.substr(op + 1);
    // move, turn and scale are pose-wide keys checked before part names, so a part with one of
    // these names cannot have its angle set by NAME=.
    if (t[op] == '=' && key == "move") {
      std::tie(p.moveX, p.moveY) = r.pair(value);
    } else if (t[op] == '=' && key == "turn") {
      p.turn = r.number(value);
    } else if (t[op] == '=' && key == "scale") {
      std::tie(p.scaleX, p.scaleY) = r.pair(value);
    } else if (t[op] == '=') {
      p.angle[partOf(key)] = r.number(value);
    } else if (t[op] == '@') {
      const auto [dx, dy] = r.pair(value);
      p.shiftX[partOf(key)] = dx;
      p.shiftY[partOf(key)] = dy;
    } else {
      const double s = r.number(value);
      if (s <= 0) r.fail("stretch must be positive");
      p.stretch[partOf(key)] = s;
    }
  }
  rig.poses.push_back(std::move(p));
}

// Shared by frame and frames lines. Refuses a repeated number and an unknown pose, and keeps the
// line number for later messages.
void addFrame(CharacterRig& rig, int number, const std::string& pose, const LineReader& r) {
  if (rig.frames.count(number) != 0) r.fail("frame " + std::to_string(number) + " defined twice");
  RigFrameDef f;
  f.number = number;
  f.pose = rig.poseIndex(pose);
  if (f.pose < 0) r.fail("no pose '" + pose + "'");
  f.line = r.line();
  rig.frames[number] = f;
}

void parseFrame(CharacterRig& rig, const std::vector<std::string>& w, const LineReader& r) {
  if (w.size() < 3) r.fail("frame needs NUMBER POSE");
  const int number = static_cast<int>(r.integer(w[1], 0, 32767));
  addFrame(rig, number, w[2], r);
  RigFrameDef& f = rig.frames[number];
  // The options are flip, turn DEG and set NAME. A turn or set given as the last word has no value
  // and fails as unexpected.
  for (std::size_t i = 3; i < w.size(); ++i) {
    if (w[i] == "flip") {
      f.flip = true;
    } else if (w[i] == "turn" && i + 1 < w.size()) {
      f.rotate = r.number(w[++i]);
    } else if (w[i] == "set" && i + 1 < w.size()) {
      f.colorSet = w[++i];
      if (rig.colorSets.count(f.colorSet) == 0) r.fail("no colour set '" + f.colorSet + "'");
    } else {
      r.fail("unexpected '" + w[i] + "' (flip, turn DEG or set NAME)");
    }
  }
}

// values[0] holds the delay and the rest are entries, which is the layout checkScript walks.
void parseAnimation(CharacterRig& rig, const std::vector<std::string>& w, const LineReader& r) {
  if (w.size() < 4) r.fail("anim needs NUMBER DELAY and at least one entry");
  RigAnimation a;
  a.number = static_cast<int>(r.integer(w[1], 0, 1023));
  if (rig.animations.count(a.number) != 0) r.fail("anim " + w[1] + " defined twice");
  a.line = r.line();
  // Entries are read in the full int16 range so that negative commands pass; whether they make
  // sense is left to checkScript.
  a.values.push_back(static_cast<std::int16_t>(r.integer(w[2], -32768, 32767)));
  for (std::size_t i = 3; i < w.size(); ++i) {
    const auto star = w[i].find('*');
    if (star == std::string::npos) {
      a.values.push_back(static_cast<std::int16_t>(r.integer(w[i], -32768, 32767)));
      continue;
    }
    // F*K or A,B,C*K: the frame or the list of frames K times over.
    std::vector<std::int16_t> group;
    // Example: "4,5*3" appends 4, 5, 4, 5, 4, 5. Each number in a group must be a frame number
    // 0..32767, and the count must be 1..4096.
    std::istringstream list(w[i].substr(0, star));
    for (std::string f; std::getline(list, f, ',');) {
      group.push_back(static_cast<std::int16_t>(r.integer(f, 0, 32767)));
    }
    const long count = r.integer(w[i].substr(star + 1), 1, 4096);
    for (long k = 0; k < count; ++k) a.values.insert(a.values.end(), group.begin(), group.end());
  }
  rig.animations[a.number] = std::move(a);
}

}  // namespace

// Index of the first part with this name, or -1 when there is none.
int CharacterRig::partIndex(const std::string& n) const {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int CharacterRig::poseIndex(const std::string& n) const {
  for (std::size_t i = 0; i < poses.size(); ++i) {
    if (poses[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

const RigPose& CharacterRig::pose(const std::string& n) const {
  const int i = poseIndex(n);
  if (i < 0) throw RigError(path + ": no pose '" + n + "'");
  return poses[static_cast<std::size_t>(i)];
}

// A colour set overrides only the names it lists. Other names, and any unknown set name, fall back
// to the palette; only a name missing from the palette throws.
RigRgb CharacterRig::color(const std::string& n, const std::string& colorSet) const {
  if (!colorSet.empty()) {
    const auto set = colorSets.find(colorSet);
    if (set != colorSets.end()) {
      const auto c = set->second.find(n);
      if (c != set->second.end()) return c->second;
    }
  }
  const auto c = palette.find(n);
  if (c == palette.end()) throw RigError(path + ": no colour '" + n + "'");
  return c->second;
}

// Lines are handled in file order, so each colour, part, pose and colour set must be defined
// before a line names it.
CharacterRig parseCharacterRig(const std::string& text, const std::string& path) {
  CharacterRig rig;
  rig.path = path;
  const auto statement = [&](const std::vector<std::string>& w, const LineReader& r) {
    const std::string& k = w[0];
    if (k == "character") {
      if (w.size() != 3) r.fail("character needs NAME KEY");
      rig.name = w[1];
      rig.who = w[2];
    } else if (k == "archive") {
      if (w.size() != 3) r.fail("archive needs IDENTIFIER FILE");
      rig.identifier = static_cast<std::uint32_t>(r.integer(w[1], 1, 0x7FFFFFFF));
      rig.output = w[2];
      // Kept as a plain name because checkRig joins it to the data directory.
      if (rig.output.find('/') != std::string::npos) r.fail("the archive file is a plain name");
    } else if (k == "outline") {
      if (w.size() != 3) r.fail("outline needs COLOR WIDTH");
      if (rig.palette.count(w[1]) == 0) r.fail("no colour '" + w[1] + "'");
      rig.outlineColor = w[1];
      rig.outline = r.number(w[2]);
      if (rig.outline < 0 || rig.outline > 4) r.fail("outline width must be 0..4");
    } else if (k == "light") {
      if (w.size() != 3) r.fail("light needs X Y");
      rig.lightX = r.number(w[1]);
      rig.lightY = r.number(w[2]);
    } else if (k == "color") {
      if (w.size() != 3) r.fail("color needs NAME 0xRRGGBB");
      if (rig.palette.count(w[1]) != 0) r.fail("colour '" + w[1] + "' defined twice");
      rig.palette[w[1]] = r.rgb(w[2]);
    } else if (k == "colorset") {
      if (w.size() != 4) r.fail("colorset needs SET NAME 0xRRGGBB");
      if (rig.palette.count(w[2]) == 0) r.fail("colour set changes unknown colour '" + w[2] + "'");
      // A repeated colorset line for the same set and colour replaces the earlier value.
      rig.colorSets[w[1]][w[2]] = r.rgb(w[3]);
    } else if (k == "part") {
      if (w.size() != 6 && !(w.size() == 7 && w[6] == "hidden")) {
        r.fail("part needs NAME PARENT X Y Z [hidden]");
      }
      if (rig.partIndex(w[1]) >= 0) r.fail("part '" + w[1] + "' defined twice");
      if (!rig.poses.empty()) r.fail("parts come before the poses");
      RigPart p;
      p.name = w[1];
      // "-" makes a root part. Any other parent must be defined earlier, so a parent's index is
      // always lower than its child's.
      if (w[2] != "-") {
        p.parent = rig.partIndex(w[2]);
        if (p.parent < 0) r.fail("no parent part '" + w[2] + "' (parents come first)");
      }
      p.jointX = r.number(w[3]);
      p.jointY = r.number(w[4]);
      p.z = static_cast<int>(r.integer(w[5], -100, 100));
      p.hidden = w.size() == 7;
      rig.parts.push_back(std::move(p));
    } else if (k == "shape") {
      parseShape(rig, w, r);
    } else if (k == "pose") {
      parsePose(rig, w, r);
    } else if (k == "frame") {
      parseFrame(rig, w, r);
    } else if (k == "frames") {
      if (w.size() < 3) r.fail("frames needs FIRST POSE...");
      // Frames take consecutive numbers from FIRST, one per pose word. Example: "frames 10 a b c"
      // has five words and defines 10, 11 and 12; the check computes 10 + 5 - 3 = 12, the last
      // number.
      const long first = r.integer(w[1], 0, 32767);
      if (first + static_cast<long>(w.size()) - 3 > 32767) r.fail("frame numbers run past 32767");
      for (std::size_t i = 2; i < w.size(); ++i) {
        addFrame(rig, static_cast<int>(first + static_cast<long>(i) - 2), w[i], r);
      }
    } else if (k == "anim") {
      parseAnimation(rig, w, r);
    } else {
      r.fail("unknown keyword '" + k + "'");
    }
  };
  // The reader built from the total line count gives end-of-file errors the number of the last
  // line. Animations are not required here, but buildCharacterArchive refuses a rig without them.
  const LineReader end(path, forEachStatement(text, path, statement));
  if (rig.name.empty()) end.fail("no 'character' line");
  if (rig.output.empty()) end.fail("no 'archive' line");
  if (rig.outlineColor.empty()) end.fail("no 'outline' line");
  if (rig.frames.empty()) end.fail("no frames");
  return rig;
}

CharacterRig readCharacterRig(const std::string& path) {
  return parseCharacterRig(readFile(path), path);
}

// Words are KIND WHO, then one number for anim or two for frames, pair, start and twins. Any words
// after these are joined with single spaces into what, which checkRequirement shows with each
// problem.
std::vector<RigRequirement> parseRequirements(const std::string& text, const std::string& path) {
  std::vector<RigRequirement> out;
  forEachStatement(text, path, [&](const std::vector<std::string>& w, const LineReader& r) {
    if (w.size() < 3) r.fail("expected KIND WHO NUMBERS... [what]");
    RigRequirement q;
    q.line = r.line();
    q.who = w[1];
    if (q.who != "both" && q.who != "vesko" && q.who != "rokko") {
      r.fail("'" + q.who + "' is not both, vesko or rokko");
    }
    std::size_t rest = 3;
    if (w[0] == "anim") {
      q.kind = RigRequirement::Kind::Animation;
      // An anim line holds its number in both first and second.
      q.first = q.second = static_cast<int>(r.integer(w[2], 0, 1023));
    } else if (w[0] == "frames" || w[0] == "pair" || w[0] == "start" || w[0] == "twins") {
      if (w.size() < 4) r.fail(w[0] + " needs two numbers");
      q.kind = w[0] == "frames"  ? RigRequirement::Kind::Frames
               : w[0] == "pair"  ? RigRequirement::Kind::Pair
               : w[0] == "start" ? RigRequirement::Kind::StartAt
                                 : RigRequirement::Kind::Twins;
      q.first = static_cast<int>(r.integer(w[2], 0, 32767));
      q.second = static_cast<int>(r.integer(w[3], 0, 32767));
      // Frame ranges are inclusive, so "frames vesko 3 3" names one frame.
      if (q.kind == RigRequirement::Kind::Frames && q.second < q.first) r.fail("empty frame range");
      rest = 4;
    } else {
      r.fail("unknown kind '" + w[0] + "' (anim, frames, pair, start, twins)");
    }
    for (std::size_t i = rest; i < w.size(); ++i) q.what += (i > rest ? " " : "") + w[i];
    out.push_back(q);
  });
  return out;
}

std::vector<RigRequirement> readRequirements(const std::string& path) {
  return parseRequirements(readFile(path), path);
}

}  // namespace vk::tools
