// character_art: draws the player characters from their rigs and writes their archives.
//   character_art NUMBERS.txt OUT_DIR RIG.txt... [--sheet DIR]
// Each rig names its archive file and identifier; NUMBERS.txt is the table of animation and frame
// numbers the game requests, checked against every rig before anything is written. --sheet also
// writes, per character, a contact sheet for review: NAME_sheet.png (every frame at archive size
// with its number, its origin cross and the ground line 20 base pixels below the centre) and
// NAME_sheet_1x.png (the frames at a quarter size over a mid-tone ground, as showcase1x draws
// them). The sheets use cairo's own text and are not part of the build's output.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/characters/character_archive.h"
#include "tools/characters/character_rig.h"
#include "tools/font/stroke_font.h"
#include "tools/kpa/archive_writer.h"

namespace {

using vk::tools::CharacterRig;
using vk::tools::WriterArchive;
using vk::tools::WriterFrame;

// Standing feet and the curled ball's bottom, base pixels below the centre.
constexpr double kGroundLine = 20.0;

// One sheet: cells of `cell` pixels, frames drawn at `zoom` with their anchor at the cell's
// centre; `ground` paints the outdoor-like backdrop of the 1x sheet.
void writeSheet(const WriterArchive& a, const std::string& title, const std::string& path,
                double zoom, int cell, bool ground) {
  const int columns = 12;
  const int count = static_cast<int>(a.frames.size());
  const int rows = (count + columns - 1) / columns;
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cell, rows * cell + 24);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, ground ? 0.42 : 0.86, ground ? 0.56 : 0.86, ground ? 0.47 : 0.84);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, 6, 17);
  cairo_show_text(cr, title.c_str());
  for (int i = 0; i < count; ++i) {
    const double cx = (i % columns) * cell + cell / 2.0;
    const double cy = 24 + (i / columns) * cell + cell / 2.0;
    const double line = cy + kGroundLine * vk::tools::RIG_PIXELS * zoom;
    if (ground) {
      cairo_rectangle(cr, cx - cell / 2.0, line, cell, cy + cell / 2.0 - line);
      cairo_set_source_rgb(cr, 0.55, 0.42, 0.30);
      cairo_fill(cr);
    }
    const WriterFrame& f = a.frames[static_cast<std::size_t>(i)];
    if (f.hasImage) {
      cairo_surface_t* img = vk::tools::surfaceFromStraightBgra(f.pixels, f.width, f.height);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, zoom, zoom);
      cairo_set_source_surface(cr, img, f.imageX, f.imageY);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(img);
    }
    cairo_set_line_width(cr, 1);
    if (!ground) {
      cairo_set_source_rgba(cr, 0.2, 0.5, 0.2, 0.8);
      cairo_move_to(cr, cx - cell / 2.0 + 4, line + 0.5);
      cairo_line_to(cr, cx + cell / 2.0 - 4, line + 0.5);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
      cairo_move_to(cr, cx - 6, cy + 0.5);
      cairo_line_to(cr, cx + 6, cy + 0.5);
      cairo_move_to(cr, cx + 0.5, cy - 6);
      cairo_line_to(cr, cx + 0.5, cy + 6);
      cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, ground ? 10 : 13);
    char label[64];
    if (ground || !f.hasImage) {
      std::snprintf(label, sizeof(label), "%d", i);
    } else {
      std::snprintf(label, sizeof(label), "%d  (%g, %g)", i, f.originX, f.originY);
    }
    cairo_move_to(cr, cx - cell / 2.0 + 3, cy - cell / 2.0 + 12);
    cairo_show_text(cr, label);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(sheet, path.c_str());
  cairo_surface_destroy(sheet);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string sheetDir;
  const auto sheet = std::find(args.begin(), args.end(), "--sheet");
  if (sheet != args.end()) {
    if (sheet + 1 == args.end())
      args.clear();
    else {
      sheetDir = *(sheet + 1);
      args.erase(sheet, sheet + 2);
    }
  }
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: character_art NUMBERS.txt OUT_DIR RIG.txt... [--sheet DIR]\n");
    return 2;
  }
  try {
    const auto table = vk::tools::readRequirements(args[0]);
    std::vector<CharacterRig> rigs;
    for (std::size_t i = 2; i < args.size(); ++i)
      rigs.push_back(vk::tools::readCharacterRig(args[i]));
    for (const CharacterRig& rig : rigs) {
      const WriterArchive a = vk::tools::buildCharacterArchive(rig, table);
      vk::tools::writeArchiveFile(a, args[1] + "/" + rig.output);
      if (!sheetDir.empty()) {
        writeSheet(a, rig.name + " at archive size (x0.5)", sheetDir + "/" + rig.who + "_sheet.png",
                   0.5, 110, false);
        writeSheet(a, rig.name + " as showcase1x draws it",
                   sheetDir + "/" + rig.who + "_sheet_1x.png", 0.25, 56, true);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "character_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
