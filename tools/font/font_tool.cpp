// font_tool: draws the program font's four faces from the stroke glyphs and writes the font
// archive and the glyph rectangle table that is compiled into the engine.
//   font_tool STROKES.txt OUT.kpa OUT_glyphs.cpp [PREVIEW_DIR]
// Each glyph index of a face gets the shape of the character that maps to it; an index shared by
// several characters gets the one the font's table names for it (font::SHARED_GLYPHS), and an
// index no character uses gets an empty rectangle. With PREVIEW_DIR the faces are also saved as
// PNG.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "assets/font_classes.h"
#include "tools/font/stroke_font.h"
#include "tools/kpa/archive_writer.h"

namespace {

using vk::tools::StrokeFont;
using vk::tools::StrokeGlyph;

struct Rgb {
  double r, g, b;
};

// How one face looks. Units are pixels; ux and uy are the grid unit across and down.
struct FaceStyle {
  double ux, uy;
  double stroke;       // width of the coloured stroke
  double outline;      // dark rim around the stroke on each side (0: none)
  double shadow;       // offset of the drop shadow down and to the right (0: none)
  double gap;          // empty pixels after each glyph
  Rgb top, bottom;     // vertical gradient of the stroke
  Rgb rim;
  int atlasWidth;
};

// 0: menus, 1: wide score digits and labels, 2: large titles, 3: small print.
const FaceStyle STYLES[vk::font::FACE_COUNT] = {
    {6.4, 6.4, 4.2, 2.2, 2.0, 5.0, {1.00, 1.00, 1.00}, {0.62, 0.84, 1.00}, {0.10, 0.14, 0.26}, 512},
    {9.4, 6.6, 5.0, 2.4, 3.0, 6.0, {1.00, 0.95, 0.45}, {1.00, 0.50, 0.10}, {0.24, 0.08, 0.00}, 512},
    {10.2, 10.2, 8.0, 3.4, 4.0, 9.0, {0.66, 0.98, 0.90}, {0.10, 0.52, 0.80}, {0.04, 0.06, 0.20}, 1024},
    {3.3, 3.3, 2.2, 0.0, 1.2, 2.5, {1.00, 1.00, 1.00}, {0.84, 0.90, 0.96}, {0.00, 0.00, 0.00}, 256},
};

constexpr double GRID_TOP = -0.3;    // highest stroke centre (parentheses)
constexpr double GRID_BOTTOM = 7.0;  // lowest stroke centre (descenders)
constexpr int ATLAS_SPACING = 2;     // transparent pixels between glyphs against filter bleed

struct Rect {
  std::uint32_t x = 0, y = 0, w = 0, h = 0;
};

// What each glyph index of a face shows: a character, or nothing (-1).
std::vector<int> glyphContents(int face) {
  std::vector<int> contents(vk::font::GLYPHS_PER_FACE, -1);
  for (const auto& cls : vk::font::CLASSES) {
    for (char16_t ch = cls.first; ch <= cls.last; ++ch) {
      const int g = vk::font::glyphIndexOf(face, ch);
      if (g < 0 || g >= vk::font::GLYPHS_PER_FACE) {
        throw std::runtime_error("face " + std::to_string(face) + ": a glyph index is outside 0..46");
      }
      contents[static_cast<std::size_t>(g)] = vk::font::shownCharacter(face, ch);
    }
  }
  return contents;
}

struct FaceImage {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rect> rects;
};

void paintGlyph(cairo_t* cr, const FaceStyle& s, const StrokeGlyph& glyph, double x, double y,
                double cellHeight) {
  const double half = s.stroke / 2 + s.outline;
  const double gx = x + half, gy = y + half - GRID_TOP * s.uy;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.shadow > 0) {
    cairo_new_path(cr);
    vk::tools::addGlyphPath(cr, glyph, gx + s.shadow, gy + s.shadow, s.ux, s.uy);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, s.stroke + 2 * s.outline);
    cairo_stroke(cr);
  }
  if (s.outline > 0) {
    cairo_new_path(cr);
    vk::tools::addGlyphPath(cr, glyph, gx, gy, s.ux, s.uy);
    cairo_set_source_rgb(cr, s.rim.r, s.rim.g, s.rim.b);
    cairo_set_line_width(cr, s.stroke + 2 * s.outline);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  vk::tools::addGlyphPath(cr, glyph, gx, gy, s.ux, s.uy);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + cellHeight);
  cairo_pattern_add_color_stop_rgb(g, 0.15, s.top.r, s.top.g, s.top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.85, s.bottom.r, s.bottom.g, s.bottom.b);
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, s.stroke);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
}

FaceImage drawFace(int face, const StrokeFont& font) {
  const FaceStyle& s = STYLES[face];
  const std::vector<int> contents = glyphContents(face);
  const double half = s.stroke / 2 + s.outline;
  const auto cellHeight =
      static_cast<std::uint32_t>(std::ceil((GRID_BOTTOM - GRID_TOP) * s.uy + 2 * half + s.shadow));
  if (cellHeight > vk::font::FACE_METRICS[face].lineHeight) {
    throw std::runtime_error("face " + std::to_string(face) + ": glyphs taller than a line");
  }
  FaceImage img;
  img.rects.resize(vk::font::GLYPHS_PER_FACE);
  // Lay out rows left to right.
  std::uint32_t x = 0, y = 0;
  for (int g = 0; g < vk::font::GLYPHS_PER_FACE; ++g) {
    if (contents[g] < 0) continue;
    const auto it = font.find(static_cast<char16_t>(contents[g]));
    if (it == font.end()) throw std::runtime_error("no strokes for character " + std::to_string(contents[g]));
    const double w = it->second.width * s.ux + 2 * half + s.shadow + s.gap;
    const auto width = static_cast<std::uint32_t>(std::ceil(w));
    if (x + width > static_cast<std::uint32_t>(s.atlasWidth)) {
      x = 0;
      y += cellHeight + ATLAS_SPACING;
    }
    img.rects[g] = Rect{x, y, width, cellHeight};
    x += width + ATLAS_SPACING;
  }
  img.width = static_cast<std::uint32_t>(s.atlasWidth);
  img.height = y + cellHeight;

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(img.width), static_cast<int>(img.height));
  cairo_t* cr = cairo_create(surface);
  for (int g = 0; g < vk::font::GLYPHS_PER_FACE; ++g) {
    if (contents[g] < 0) continue;
    const Rect& r = img.rects[g];
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    paintGlyph(cr, s, font.at(static_cast<char16_t>(contents[g])), r.x, r.y, r.h);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  img.pixels = vk::tools::straightBgra(surface);
  cairo_surface_destroy(surface);
  return img;
}

void writeGlyphTable(const std::string& path, const std::vector<FaceImage>& faces) {
  std::ofstream out(path);
  out << "// Glyph rectangles of the program font, written by tools/font/font_tool together with\n"
         "// the face images of data/kpa/vkx_font.kpa. Generated at build time; not edited.\n"
         "#include \"assets/font_faces.h\"\n\nnamespace vk {\n\n"
         "const GlyphRect FONT_GLYPH_RECTS[font::FACE_COUNT][font::GLYPHS_PER_FACE] = {\n";
  for (const FaceImage& f : faces) {
    out << "    {\n";
    for (const Rect& r : f.rects) {
      out << "        {" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "},\n";
    }
    out << "    },\n";
  }
  out << "};\n\n}  // namespace vk\n";
  if (!out) throw std::runtime_error(path + ": write failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: font_tool STROKES.txt OUT.kpa OUT_glyphs.cpp [PREVIEW_DIR]\n");
    return 2;
  }
  try {
    const StrokeFont font = vk::tools::readStrokeFont(argv[1]);
    std::vector<FaceImage> faces;
    vk::tools::WriterArchive archive;
    archive.identifier = vk::font::FONT_ARCHIVE_ID;
    for (int face = 0; face < vk::font::FACE_COUNT; ++face) {
      faces.push_back(drawFace(face, font));
      vk::tools::WriterFrame frame;
      frame.hasImage = true;
      frame.width = faces.back().width;
      frame.height = faces.back().height;
      frame.pixels = faces.back().pixels;
      archive.frames.push_back(std::move(frame));
      if (argc == 5) {
        // Preview only: premultiplied again for cairo's PNG writer.
        const FaceImage& f = faces.back();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(f.width), int(f.height));
        cairo_surface_flush(s);
        unsigned char* d = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (std::uint32_t yy = 0; yy < f.height; ++yy) {
          for (std::uint32_t xx = 0; xx < f.width; ++xx) {
            const std::uint8_t* p = &f.pixels[(yy * f.width + xx) * 4];
            unsigned char* q = d + yy * stride + xx * 4;
            for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
            q[3] = p[3];
          }
        }
        cairo_surface_mark_dirty(s);
        cairo_surface_write_to_png(s, (std::string(argv[4]) + "/font_face" + std::to_string(face) + ".png").c_str());
        cairo_surface_destroy(s);
      }
    }
    vk::tools::writeArchiveFile(archive, argv[2]);
    writeGlyphTable(argv[3], faces);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
