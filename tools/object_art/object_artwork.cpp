// The stage objects' sprites, drawn with cairo (see object_artwork.h).
#include "tools/object_art/object_artwork.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/font/stroke_font.h"

namespace vk::tools {

namespace {

using vk::tools::Palette;
using vk::tools::Rgb;
using vk::tools::WriterArchive;
using vk::tools::WriterFrame;

constexpr double PI = 3.14159265358979323846;

void color(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
  cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
  cairo_close_path(cr);
}

// Draws one frame: an image of w x h whose top-left lies at (imageX, imageY) from the drawing
// point, with the given origin (the object's size at four times the base scale).
WriterFrame drawFrame(int w, int h, double imageX, double imageY, double originX, double originY,
                      const std::function<void(cairo_t*)>& paint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  // Draw in coordinates around the drawing point.
  cairo_translate(cr, -imageX, -imageY);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  WriterFrame f;
  f.hasImage = true;
  f.width = static_cast<std::uint32_t>(w);
  f.height = static_cast<std::uint32_t>(h);
  f.imageX = static_cast<float>(imageX);
  f.imageY = static_cast<float>(imageY);
  f.originX = static_cast<float>(originX);
  f.originY = static_cast<float>(originY);
  f.pixels = vk::tools::straightBgra(s);
  cairo_surface_destroy(s);
  return f;
}

// ---- Moving platform: a floating violet slab with a moss top, 256 wide, its top 32 above the
// position (half width 128, top offset 32).
WriterArchive platforms(const Palette& p) {
  WriterArchive a;
  a.identifier = 40126994;
  a.frames.push_back(drawFrame(256, 96, -128, -32, 128, 32, [&](cairo_t* cr) {
    cairo_move_to(cr, -126, -30);
    cairo_line_to(cr, 126, -30);
    cairo_line_to(cr, 96, 22);
    cairo_curve_to(cr, 40, 52, -40, 52, -96, 22);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -30, 0, 50);
    const Rgb top = p["earth_fill"], deep = p["earth_deep"];
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    color(cr, p["earth_floor"]);
    roundedRect(cr, -128, -32, 256, 18, 8);
    cairo_fill(cr);
    color(cr, p["lip"], 0.8);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, -120, -30), cairo_line_to(cr, 120, -30);
    cairo_stroke(cr);
    // Glow crystal hanging underneath.
    color(cr, p["glow"], 0.9);
    cairo_move_to(cr, -14, 30), cairo_line_to(cr, 0, 62), cairo_line_to(cr, 14, 30);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  return a;
}

// ---- Solid block: a 128 x 128 stone box with a bevel and a brass rivet in each corner.
WriterArchive solids(const Palette& p) {
  WriterArchive a;
  a.identifier = 743743748;
  a.frames.push_back(drawFrame(128, 128, -64, -64, 64, 64, [&](cairo_t* cr) {
    roundedRect(cr, -64, -64, 128, 128, 10);
    color(cr, p["stone_fill"]);
    cairo_fill(cr);
    roundedRect(cr, -52, -52, 104, 104, 6);
    color(cr, p["stone_deep"]);
    cairo_fill(cr);
    color(cr, p["stone_floor"]);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, -40, 40), cairo_line_to(cr, 40, -40);
    cairo_move_to(cr, -40, -40), cairo_line_to(cr, 40, 40);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, (i & 1) ? 52 : -52, (i & 2) ? 52 : -52, 6, 0, 2 * PI);
      color(cr, p["brass"]);
      cairo_fill(cr);
    }
    color(cr, p["lip"], 0.7);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, -56, -62), cairo_line_to(cr, 56, -62);
    cairo_stroke(cr);
  }));
  return a;
}

// ---- Bridge: frame 0 a log 64 wide (half width 32, top 8 above the position), frame 1 a post
// that stands on the ground at the bridge's ends.
WriterArchive bridges(const Palette& p) {
  WriterArchive a;
  a.identifier = 489325655;
  a.frames.push_back(drawFrame(64, 28, -32, -8, 32, 8, [&](cairo_t* cr) {
    roundedRect(cr, -31, -8, 62, 26, 9);
    color(cr, p["wood"]);
    cairo_fill_preserve(cr);
    color(cr, p["wood_dark"]);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -22, 2), cairo_line_to(cr, 20, 2);
    cairo_stroke(cr);
    color(cr, p["brass"]);
    cairo_rectangle(cr, -3, -8, 6, 26);
    cairo_fill(cr);
  }));
  a.frames.push_back(drawFrame(48, 144, -24, -84, 24, 84, [&](cairo_t* cr) {
    roundedRect(cr, -16, -70, 32, 130, 6);
    color(cr, p["wood"]);
    cairo_fill_preserve(cr);
    color(cr, p["wood_dark"]);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -70, 14, 0, 2 * PI);
    color(cr, p["glow"]);
    cairo_fill_preserve(cr);
    color(cr, p["sun"], 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    color(cr, p["brass"]);
    cairo_rectangle(cr, -20, -40, 40, 8);
    cairo_rectangle(cr, -20, 20, 40, 8);
    cairo_fill(cr);
  }));
  return a;
}

// ---- Spring: rest and compressed pictures, normal (ember) and weak (teal). The solid size is
// frame 0's origin: half width 64, half height 32; the base sits 32 below the position.
WriterArchive springs(const Palette& p) {
  WriterArchive a;
  a.identifier = 0x03B80D4E;
  for (int weak = 0; weak < 2; ++weak) {
    for (int pressed = 0; pressed < 2; ++pressed) {
      const double top = pressed ? -8 : -32;  // the top plate's upper edge
      a.frames.push_back(drawFrame(128, 64, -64, -32, 64, 32, [&, top](cairo_t* cr) {
        color(cr, p["ink"]);
        roundedRect(cr, -60, 20, 120, 12, 4);
        cairo_fill(cr);
        color(cr, p["brass_dark"]);
        cairo_set_line_width(cr, 7);
        const int turns = 4;
        const double y0 = 20, y1 = top + 12;
        cairo_move_to(cr, -36, y0);
        for (int i = 1; i <= 2 * turns; ++i) {
          cairo_line_to(cr, (i & 1) ? 36 : -36, y0 + (y1 - y0) * i / (2 * turns));
        }
        cairo_stroke(cr);
        roundedRect(cr, -62, top, 124, 14, 6);
        color(cr, p[weak ? "teal" : "ember"]);
        cairo_fill(cr);
        color(cr, p["lip"], 0.8);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, -54, top + 3), cairo_line_to(cr, 54, top + 3);
        cairo_stroke(cr);
      }));
    }
  }
  // Animations 0..3: normal at rest, normal compressed (then back to rest), weak at rest, weak
  // compressed. Values: the frame delay, then frames; -1 restarts, -5 n switches to animation n.
  a.sequences = {{30, 0, -1}, {5, 1, 1, -5, 0}, {30, 2, -1}, {5, 3, 3, -5, 2}};
  return a;
}

// ---- Chain platform: frame 0 the anchor ring, frame 1 a link, frame 2 the platform (half width
// 112, top 24 above the position). Links hang 64 apart at this size and are not turned with the
// swing, so each is a round ring of about that diameter: neighbours touch at every swing angle.
WriterArchive chains(const Palette& p) {
  WriterArchive a;
  a.identifier = 0x01A767EF;
  a.frames.push_back(drawFrame(56, 56, -28, -28, 28, 28, [&](cairo_t* cr) {
    cairo_arc(cr, 0, 0, 24, 0, 2 * PI);
    color(cr, p["brass"]);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 10, 0, 2 * PI);
    color(cr, p["ink"]);
    cairo_fill(cr);
  }));
  a.frames.push_back(drawFrame(64, 64, -32, -32, 32, 32, [&](cairo_t* cr) {
    cairo_arc(cr, 0, 0, 26, 0, 2 * PI);
    color(cr, p["brass_dark"]);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc(cr, -3, -3, 26, PI, 1.5 * PI);
    color(cr, p["brass"]);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }));
  a.frames.push_back(drawFrame(224, 72, -112, -24, 112, 24, [&](cairo_t* cr) {
    roundedRect(cr, -112, -24, 224, 40, 10);
    color(cr, p["wood"]);
    cairo_fill_preserve(cr);
    color(cr, p["wood_dark"]);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = -2; i <= 2; ++i) {
      cairo_move_to(cr, i * 40, -20), cairo_line_to(cr, i * 40, 14);
    }
    cairo_stroke(cr);
    color(cr, p["brass"]);
    cairo_move_to(cr, -30, 16), cairo_line_to(cr, 0, 46), cairo_line_to(cr, 30, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  return a;
}

// ---- Decorations ("pindrake"), standing on the ground 24 below their position.
// 0: a pool of reeds with rising bubbles; 1: a lantern flower; 2: a fern; 3: a pindrake, a small
// round creature with pin ears that blinks.
WriterArchive pindrake(const Palette& p) {
  WriterArchive a;
  a.identifier = 0x054551B9;
  for (int f = 0; f < 3; ++f) {  // frames 0..2
    a.frames.push_back(drawFrame(192, 112, -96, -88, 96, 88, [&, f](cairo_t* cr) {
      cairo_save(cr);
      cairo_scale(cr, 1, 0.12);
      cairo_arc(cr, 0, 12 / 0.12, 90, 0, 2 * PI);
      cairo_restore(cr);
      color(cr, p["deepteal"]);
      cairo_fill(cr);
      color(cr, p["teal"]);
      cairo_set_line_width(cr, 5);
      for (int i = 0; i < 6; ++i) {
        const double x = -70 + i * 28;
        const double sway = 6 * std::sin(f * 2.1 + i);
        cairo_move_to(cr, x, 30);
        cairo_curve_to(cr, x, 0, x + sway, -30, x + sway * 2, -50 - (i % 3) * 12);
        cairo_stroke(cr);
      }
      color(cr, p["cream"], 0.8);
      for (int i = 0; i < 3; ++i) {
        const double y = 20 - std::fmod(f * 26.0 + i * 31.0, 90.0);
        cairo_arc(cr, -30 + i * 30, y, 5, 0, 2 * PI);
        cairo_fill(cr);
      }
    }));
  }
  for (int f = 0; f < 2; ++f) {  // frames 3, 4
    a.frames.push_back(drawFrame(80, 176, -40, -152, 40, 152, [&, f](cairo_t* cr) {
      color(cr, p["deepteal"]);
      cairo_set_line_width(cr, 6);
      cairo_move_to(cr, 0, 24);
      cairo_curve_to(cr, 0, -40, f ? 8 : -8, -80, f ? 6 : -6, -110);
      cairo_stroke(cr);
      cairo_arc(cr, f ? 6 : -6, -126, 20, 0, 2 * PI);
      color(cr, p["glow"]);
      cairo_fill(cr);
      cairo_arc(cr, f ? 6 : -6, -126, 9, 0, 2 * PI);
      color(cr, p["sun"]);
      cairo_fill(cr);
    }));
  }
  for (int f = 0; f < 2; ++f) {  // frames 5, 6
    a.frames.push_back(drawFrame(128, 128, -64, -104, 64, 104, [&, f](cairo_t* cr) {
      color(cr, p["teal"]);
      for (int i = -2; i <= 2; ++i) {
        const double tip = i * 22 + (f ? 5 : -5);
        cairo_move_to(cr, 0, 24);
        cairo_curve_to(cr, i * 10, -20, tip, -60, tip * 1.4, -90 + std::abs(i) * 14);
        cairo_curve_to(cr, tip, -50, i * 6 + 6, -10, 8, 24);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
    }));
  }
  for (int f = 0; f < 2; ++f) {  // frames 7, 8: eyes open, eyes shut
    a.frames.push_back(drawFrame(96, 120, -48, -96, 48, 96, [&, f](cairo_t* cr) {
      color(cr, p["violet"]);
      cairo_move_to(cr, -26, -40), cairo_line_to(cr, -34, -92), cairo_line_to(cr, -10, -50);
      cairo_move_to(cr, 26, -40), cairo_line_to(cr, 34, -92), cairo_line_to(cr, 10, -50);
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, -10, 36, 0, 2 * PI);
      cairo_fill(cr);
      cairo_arc(cr, 0, 0, 22, 0, PI);
      color(cr, p["cream"]);
      cairo_fill(cr);
      color(cr, p["ink"]);
      if (f == 0) {
        cairo_arc(cr, -13, -18, 6, 0, 2 * PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 13, -18, 6, 0, 2 * PI);
        cairo_fill(cr);
        color(cr, p["cream"]);
        cairo_arc(cr, -11, -20, 2, 0, 2 * PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 15, -20, 2, 0, 2 * PI);
        cairo_fill(cr);
      } else {
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, -19, -18), cairo_line_to(cr, -7, -18);
        cairo_move_to(cr, 7, -18), cairo_line_to(cr, 19, -18);
        cairo_stroke(cr);
      }
      color(cr, p["ember"]);
      cairo_rectangle(cr, -24, 20, 16, 6);
      cairo_rectangle(cr, 8, 20, 16, 6);
      cairo_fill(cr);
    }));
  }
  a.sequences = {{7, 0, 1, 2, 1, -1}, {13, 3, 4, -1}, {11, 5, 6, -1}, {23, 7, 7, 7, 8, 7, 8, -1}};
  return a;
}

}  // namespace

std::vector<NamedArchive> drawObjectArchives(const Palette& palette) {
  return {{"vkx_platforms", platforms(palette)}, {"vkx_solids", solids(palette)},
          {"vkx_bridges", bridges(palette)},     {"vkx_springs", springs(palette)},
          {"vkx_chains", chains(palette)},       {"vkx_pindrake", pindrake(palette)}};
}

}  // namespace vk::tools
