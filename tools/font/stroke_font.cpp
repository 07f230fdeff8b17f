// Reading and drawing stroke glyphs.
#include "tools/font/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/common/source_text.h"

namespace vk::tools {

namespace {

// Names for glyphs that cannot be written as a single uppercase letter or digit in the file. The
// function-local static is built once, on the first call.
const std::map<std::string, char16_t>& namedCharacters() {
  static const std::map<std::string, char16_t> names = {
      {"dquote", u'"'},  {"apostrophe", u'\''}, {"lparen", u'('},  {"rparen", u')'},
      {"star", u'*'},    {"comma", u','},       {"minus", u'-'},   {"period", u'.'},
      {"colon", u':'},   {"semicolon", u';'},   {"copyright", u'\u00A9'}};
  return names;
}

// The whole string must parse: "2.5" gives 2.5, while "", "2.5," and values that are not finite
// (inf, nan) return false and leave *out untouched.
bool number(const std::string& s, double* out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Splits at the first comma, so "3,4.5" gives (3, 4.5). "3,4,5" fails because "4,5" is not a
// number. On failure the first coordinate may already be written.
bool point(const std::string& s, std::pair<double, double>* out) {
  const std::size_t comma = s.find(',');
  return comma != std::string::npos && number(s.substr(0, comma), &out->first) &&
         number(s.substr(comma + 1), &out->second);
}

}  // namespace

// Reads the file line by line. "glyph NAME WIDTH" opens a glyph, and each following line, dot or
// arc adds a part to it. current points into the map; std::map nodes do not move when other keys
// are inserted, so the pointer stays valid.
StrokeFont readStrokeFont(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw StrokeFontError(path + ": cannot open");
  StrokeFont font;
  StrokeGlyph* current = nullptr;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // lineNo counts every line, blank ones too, so the error position matches the file.
    auto fail = [&](const std::string& why) {
      throw StrokeFontError(path + ":" + std::to_string(lineNo) + ": " + why);
    };
    const std::vector<std::string> w = sourceWords(line);
    if (w.empty()) continue;
    if (w[0] == "glyph") {
      if (w.size() != 3) fail("expected \"glyph NAME WIDTH\"");
      char16_t ch;
      // Only a single uppercase letter or a digit names itself; "a" falls through to the named
      // table and fails.
      if (w[1].size() == 1 && ((w[1][0] >= 'A' && w[1][0] <= 'Z') || (w[1][0] >= '0' && w[1][0] <= '9'))) {
        ch = static_cast<char16_t>(w[1][0]);
      } else if (auto it = namedCharacters().find(w[1]); it != namedCharacters().end()) {
        ch = it->second;
      } else {
        fail("unknown glyph name \"" + w[1] + "\"");
      }
      // Checked before font[ch], because operator[] would insert the key and hide the duplicate.
      if (font.count(ch)) fail("glyph \"" + w[1] + "\" given twice");
      current = &font[ch];
      // number rejects NaN, so the 0..12 range check sees only finite widths.
      if (!number(w[2], &current->width) || current->width < 0 || current->width > 12) {
        fail("glyph width must be 0..12");
      }
      continue;
    }
    if (current == nullptr) fail("\"" + w[0] + "\" before the first glyph");
    StrokePart part;
    if (w[0] == "line") {
      part.kind = StrokePart::LINE;
      // w[0] is the command itself, so three words mean two points.
      if (w.size() < 3) fail("a line needs at least two points");
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::pair<double, double> p;
        if (!point(w[i], &p)) fail("bad point \"" + w[i] + "\"");
        part.points.push_back(p);
      }
    } else if (w[0] == "dot") {
      part.kind = StrokePart::DOT;
      std::pair<double, double> p;
      if (w.size() != 2 || !point(w[1], &p)) fail("expected \"dot X,Y\"");
      part.points.push_back(p);
    } else if (w[0] == "arc") {
      part.kind = StrokePart::ARC;
      std::pair<double, double> p;
      // The radius must be positive. The angles may be any finite value.
      if (w.size() != 5 || !point(w[1], &p) || !number(w[2], &part.radius) ||
          !number(w[3], &part.fromDegrees) || !number(w[4], &part.toDegrees) || part.radius <= 0) {
        fail("expected \"arc X,Y R FROM TO\"");
      }
      part.points.push_back(p);
    } else {
      fail("unknown command \"" + w[0] + "\"");
    }
    // The grid allows a unit of margin around the cap-to-descender area, with x in -1..13 and y in
    // -1..8.
    for (const auto& p : part.points) {
      if (p.first < -1 || p.first > 13 || p.second < -1 || p.second > 8) fail("point outside the grid");
    }
    current->parts.push_back(std::move(part));
  }
  return font;
}

// Only appends: no path is cleared here, so the caller starts a new path first. Each LINE begins
// with a move_to, so separate polylines are not joined to each other.
void addGlyphPath(cairo_t* cr, const StrokeGlyph& glyph, double x, double y, double ux, double uy) {
  for (const StrokePart& part : glyph.parts) {
    const auto at = [&](const std::pair<double, double>& p) {
      return std::pair<double, double>(x + p.first * ux, y + p.second * uy);
    };
    switch (part.kind) {
      case StrokePart::LINE: {
        const auto first = at(part.points[0]);
        cairo_move_to(cr, first.first, first.second);
        for (std::size_t i = 1; i < part.points.size(); ++i) {
          const auto p = at(part.points[i]);
          cairo_line_to(cr, p.first, p.second);
        }
        break;
      }
      case StrokePart::DOT: {
        // A zero-length segment: round caps make it a dot as wide as the stroke.
        const auto p = at(part.points[0]);
        cairo_move_to(cr, p.first, p.second);
        cairo_close_path(cr);
        break;
      }
      // new_sub_path stops a line being drawn from the previous point to the arc's start. The
      // scale turns a radius in grid units into an ellipse when ux != uy. The restore returns to
      // the caller's transform, so later stroke widths stay in pixels.
      case StrokePart::ARC: {
        const auto c = at(part.points[0]);
        const double a0 = part.fromDegrees * M_PI / 180.0, a1 = part.toDegrees * M_PI / 180.0;
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, c.first, c.second);
        cairo_scale(cr, ux, uy);
        cairo_arc(cr, 0, 0, part.radius, a0, a1);
        cairo_restore(cr);
        break;
      }
    }
  }
}

// Un-premultiplies with rounding: c = (p * 255 + a / 2) / a. For example, p = 64 at a = 128 gives
// 16384 / 128 = 128. Results are clamped to 255, and fully transparent pixels become all zero.
std::vector<std::uint8_t> straightBgra(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Output rows are packed at w * 4 bytes with no stride padding, in cairo's own per-pixel byte
  // order.
  std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + std::size_t(y) * stride + std::size_t(x) * 4;
      std::uint8_t* q = &out[(std::size_t(y) * w + x) * 4];
      const unsigned a = p[3];
      for (int c = 0; c < 3; ++c) {
        q[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
      }
      q[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

// The inverse of straightBgra: it premultiplies with truncation, so 255 at alpha 128 gives 128.
// The caller owns the returned surface and must destroy it. The flush comes before the writes and
// the mark_dirty after them, so cairo knows the memory changed.
cairo_surface_t* surfaceFromStraightBgra(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                         std::uint32_t height) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
      unsigned char* q = data + std::size_t(y) * stride + std::size_t(x) * 4;
      for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
      q[3] = p[3];
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace vk::tools
