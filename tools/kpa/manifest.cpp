// Manifest parsing: strict, line-numbered, no silent defaults for malformed values.
#include "tools/kpa/manifest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/common/source_text.h"

namespace vk::tools {

namespace {

// Keeps the trailing slash, so "art/a.txt" gives "art/". A path without a slash gives an empty
// base, so names resolve against the current directory.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Names starting with '/' are used as they are; any other name is joined to the manifest's folder.
std::string resolve(const std::string& base, const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : base + name;
}

// Accepts an optional sign and an optional 0x or 0X prefix, and from_chars must consume the whole
// rest; "-0x10" gives -16. A bare "0x" stays in base 10 and fails on the 'x'. Empty text is
// rejected.
bool parseLong(const std::string& s, long long* out) {
  int base = 10;
  std::string_view v = s;
  bool negative = false;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    base = 16;
    v.remove_prefix(2);
  }
  long long n = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), n, base);
  if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  *out = negative ? -n : n;
  return true;
}

// strtof must consume the whole string, and infinite or NaN results are rejected. That includes
// values too large for a float.
bool parseFloat(const std::string& s, float* out) {
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(f)) return false;
  *out = f;
  return true;
}

// Splits at the first comma; "1.5,-2" gives x 1.5 and y -2. Both halves must be valid floats.
bool parsePair(const std::string& s, float* x, float* y) {
  const std::size_t comma = s.find(',');
  return comma != std::string::npos && parseFloat(s.substr(0, comma), x) &&
         parseFloat(s.substr(comma + 1), y);
}


// Carries a file and 1-based line, so every error reads as "file:line: message".
struct Where {
  std::string file;
  int line;
  [[noreturn]] void fail(const std::string& message) const {
    throw ManifestError(file + ":" + std::to_string(line) + ": " + message);
  }
};

// Each non-blank line of a point file must hold exactly three words. Errors inside the file cite
// the point file and its own line numbers. A file that cannot be opened is reported at the
// manifest line that named it.
std::vector<WriterPoint> readPoints(const std::string& path, const Where& from) {
  std::ifstream in(path);
  if (!in) from.fail("cannot open point file " + path);
  std::vector<WriterPoint> points;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const Where here{path, ++n};
    const std::vector<std::string> w = sourceWords(line);
    if (w.empty()) continue;
    WriterPoint p;
    long long flags = 0;
    if (w.size() != 3) here.fail("expected \"x y flags\"");
    if (!parseFloat(w[0], &p.x) || !parseFloat(w[1], &p.y)) here.fail("bad coordinate");
    // Flags go through parseLong, so hex such as 0xFF is accepted, but the value must fit one
    // byte.
    if (!parseLong(w[2], &flags) || flags < 0 || flags > 255) here.fail("flags must be 0..255");
    p.flags = static_cast<std::uint8_t>(flags);
    points.push_back(p);
  }
  return points;
}

}  // namespace

// Takes the size from the file name. For "hero.32x16.bgra" the stem is "hero.32x16", the last dot
// precedes "32x16", w is 32 and h is 16, and the file must hold exactly 2048 bytes.
void loadRawImage(const std::string& path, WriterFrame& frame) {
  // name.WxH.bgra
  const std::string suffix = ".bgra";
  if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
    throw std::runtime_error("unsupported image type (expected name.WxH.bgra)");
  }
  const std::string stem = path.substr(0, path.size() - suffix.size());
  const std::size_t dot = stem.find_last_of('.');
  // The search for 'x' starts at the last dot, so an 'x' earlier in the name is not taken as the
  // separator.
  const std::size_t x = stem.find('x', dot == std::string::npos ? 0 : dot);
  long long w = 0, h = 0;
  if (dot == std::string::npos || x == std::string::npos ||
      !parseLong(stem.substr(dot + 1, x - dot - 1), &w) || !parseLong(stem.substr(x + 1), &h) ||
      w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    throw std::runtime_error("raw image name must carry its size, as name.WxH.bgra");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open image " + path);
  // The whole file is read as bytes, and its length is checked against the size given in the name.
  std::vector<std::uint8_t> px((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (px.size() != static_cast<std::size_t>(w * h * 4)) {
    throw std::runtime_error("image " + path + " holds " + std::to_string(px.size()) +
                             " bytes, not " + std::to_string(w * h * 4));
  }
  frame.width = static_cast<std::uint32_t>(w);
  frame.height = static_cast<std::uint32_t>(h);
  frame.pixels = std::move(px);
  frame.hasImage = true;
}

// Reads the manifest one line at a time, and each line starts with a keyword. The identifier is
// required and may appear only once. A repeated reserved line overwrites the earlier value.
// Sequences and frames are appended in file order, which becomes their order in the archive.
WriterArchive readManifest(const std::string& path, const ImageLoader& loadImage) {
  std::ifstream in(path);
  if (!in) throw ManifestError(path + ": cannot open manifest");
  const std::string base = folderOf(path);
  WriterArchive archive;
  bool haveIdentifier = false;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const Where here{path, ++n};
    const std::vector<std::string> w = sourceWords(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "identifier" || key == "single_position" || key == "reserved") {
      long long v = 0;
      if (w.size() != 2 || !parseLong(w[1], &v)) here.fail(key + " takes one number");
      if (v < 0 || v > 0xFFFFFFFFll) here.fail(key + " must fit 32 unsigned bits");
      if (key == "identifier") {
        if (haveIdentifier) here.fail("identifier given twice");
        haveIdentifier = true;
        archive.identifier = static_cast<std::uint32_t>(v);
      } else if (key == "reserved") {
        archive.reserved = static_cast<std::uint32_t>(v);
      } else {
        if (v > 1) here.fail("single_position is 0 or 1");
        // Each frame decides whether it may carry placement data at the moment it is parsed, so
        // the flag cannot change once frames exist.
        if (!archive.frames.empty()) here.fail("single_position must come before the frames");
        archive.singlePosition = v == 1;
      }
    } else if (key == "sequence") {
      std::vector<std::int16_t> values;
      for (std::size_t i = 1; i < w.size(); ++i) {
        long long v = 0;
        // The range check happens on the long long before narrowing, so 40000 is reported rather
        // than wrapped. A sequence line with no values gives an empty sequence.
        if (!parseLong(w[i], &v) || v < -32768 || v > 32767) {
          here.fail("sequence value \"" + w[i] + "\" is not a 16-bit signed number");
        }
        values.push_back(static_cast<std::int16_t>(v));
      }
      archive.sequences.push_back(std::move(values));
    } else if (key == "frame") {
      WriterFrame frame;
      // This mirrors the writer's rule: every frame carries placement data unless the archive is
      // single-position, where only the first frame does.
      const bool carries = !archive.singlePosition || archive.frames.empty();
      for (std::size_t i = 1; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        if (eq == std::string::npos) here.fail("expected name=value, got \"" + w[i] + "\"");
        const std::string name = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        if (name == "image") {
          try {
            loadImage(resolve(base, value), frame);
          } catch (const ManifestError&) {
            throw;
          } catch (const std::exception& e) {
            here.fail(e.what());
          }
        } else if (name == "origin" || name == "offset") {
          float x = 0.0f, y = 0.0f;
          if (!parsePair(value, &x, &y)) here.fail(name + " takes X,Y");
          if (name == "origin") {
            if (!carries) here.fail("only frame 0 of a single-position archive has an origin");
            frame.originX = x;
            frame.originY = y;
          } else {
            frame.imageX = x;
            frame.imageY = y;
          }
        } else if (name == "additive") {
          if (value != "0" && value != "1") here.fail("additive is 0 or 1");
          // additive=0 is still allowed on frames that cannot carry the flag, since it matches the
          // default.
          if (!carries && value == "1") here.fail("only frame 0 of a single-position archive is additive");
          frame.additive = value == "1";
        } else if (name == "points") {
          if (!carries) here.fail("only frame 0 of a single-position archive has points");
          frame.points = readPoints(resolve(base, value), here);
        } else {
          here.fail("unknown frame field \"" + name + "\"");
        }
      }
      // This is checked after all fields are read, so image= and additive= may appear in either
      // order. Single-position archives are exempt because frame 0 stores the flag without an
      // image.
      if (frame.additive && !frame.hasImage && !archive.singlePosition) {
        here.fail("additive needs an image");
      }
      archive.frames.push_back(std::move(frame));
    } else {
      here.fail("unknown keyword \"" + key + "\"");
    }
  }
  // A missing identifier is reported against the file as a whole, with no line number.
  if (!haveIdentifier) throw ManifestError(path + ": no identifier line");
  return archive;
}

}  // namespace vk::tools
