// Stroke glyphs read from content/font/strokes.txt and drawn with cairo.
//
// A glyph is a set of polylines, dots and arcs on a grid (x right, y down, cap line 0, baseline
// 6, descender to 7). Drawing builds one cairo path in device pixels for a grid unit and origin,
// so the caller chooses line widths in pixels and paints outline, shadow and fill from that path.
#pragma once

#include <cairo.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk::tools {

struct StrokePart {
  enum Kind { LINE, DOT, ARC } kind = LINE;
  std::vector<std::pair<double, double>> points;  // LINE: the polyline; DOT, ARC: the centre
  double radius = 0;
  double fromDegrees = 0;
  double toDegrees = 0;
};

struct StrokeGlyph {
  double width = 0;  // grid units from x = 0 to the rightmost stroke centre
  std::vector<StrokePart> parts;
};

class StrokeFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Glyphs by character code (the names in the file are mapped to their characters).
using StrokeFont = std::map<char16_t, StrokeGlyph>;

// Throws StrokeFontError "file:line: reason".
StrokeFont readStrokeFont(const std::string& path);

// Appends the glyph's path: grid point (gx, gy) lands at (x + gx * ux, y + gy * uy).
void addGlyphPath(cairo_t* cr, const StrokeGlyph& glyph, double x, double y, double ux, double uy);

// Converts a cairo ARGB32 surface (premultiplied) into straight-alpha B, G, R, A bytes.
std::vector<std::uint8_t> straightBgra(cairo_surface_t* surface);
// The other way: a new ARGB32 surface from straight-alpha B, G, R, A bytes (previews, sheets).
cairo_surface_t* surfaceFromStraightBgra(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                         std::uint32_t height);

}  // namespace vk::tools
