// frontend_art: draws the title and player-select pictures with cairo and writes two archives;
// with --icons, draws the desktop icon from the title's emblem instead.
//   frontend_art STROKES.txt FRONTEND.txt VESKO_RIG.txt ROKKO_RIG.txt OUT_DIR [PREVIEW_DIR]
//   frontend_art --icons FRONTEND.txt OUT_DIR NAME
// vkx_title.kpa: 0 and 1 the top and bottom bands (drawn from their top-left corner), 2-4 the
//   title picture from back to front (sky, hills, logotype; centred), 5-11 the emblem's poses:
//   5-8 rising, 9 at rest, 10 its wings (drawn over 9), 11 the spark that follows it up.
// vkx_pselect.kpa: 0 and 1 Vesko's front and back card, 4 and 5 Rokko's; 2 and 3 hold no image.
//   The cards show the characters' own rigs (content/characters) in their "card" pose.
// Icons: OUT_DIR/<N>x<N>/apps/NAME.png for N = 48, 64, 128, 256 and OUT_DIR/scalable/apps/NAME.svg,
//   the layout of an icon theme, so that the folder installs as it is.
// Every picture is drawn from code and the text source; the output is the same on every run.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/characters/character_rig.h"
#include "tools/characters/rig_painter.h"
#include "tools/font/stroke_font.h"
#include "tools/frontend_art/art_source.h"
#include "tools/kpa/archive_writer.h"

namespace {

using vk::tools::ArtRgb;
using vk::tools::ArtSource;
using vk::tools::CharacterRig;
using vk::tools::StrokeFont;
using vk::tools::WriterArchive;
using vk::tools::WriterFrame;

constexpr double kPi = 3.14159265358979323846;

// One picture being drawn: a cairo surface that becomes a frame placed relative to its anchor.
class Canvas {
 public:
  Canvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)), width_(width), height_(height) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The frame with its image placed at (imageX, imageY) from the anchor.
  WriterFrame frame(double imageX, double imageY) {
    WriterFrame f;
    f.hasImage = true;
    f.width = static_cast<std::uint32_t>(width_);
    f.height = static_cast<std::uint32_t>(height_);
    f.imageX = static_cast<float>(imageX);
    f.imageY = static_cast<float>(imageY);
    f.pixels = vk::tools::straightBgra(surface_);
    return f;
  }
  WriterFrame centredFrame() { return frame(-width_ / 2.0, -height_ / 2.0); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int width_;
  int height_;
};

void setColor(cairo_t* cr, const ArtRgb& c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

ArtRgb mix(const ArtRgb& a, const ArtRgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A small linear congruential generator: the star field must not depend on the C library.
struct Random {
  std::uint32_t state;
  double next() {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65536.0;
  }
};

// ---- Text from the stroke glyphs ----

struct TextStyle {
  double unit;     // grid unit in pixels (glyphs are 6 units tall)
  double stroke;   // pixel width of the coloured stroke
  double outline;  // dark rim on each side (0: none)
  double spacing;  // grid units between glyphs
};

double glyphAdvance(const StrokeFont& font, char16_t ch, const TextStyle& s) {
  if (ch == u' ') return 3.0 * s.unit;
  auto it = font.find(ch);
  if (it == font.end()) throw std::runtime_error(std::string("no stroke glyph for '") +
                                                 static_cast<char>(ch) + "'");
  return (it->second.width + s.spacing) * s.unit;
}

double textWidth(const StrokeFont& font, const std::string& text, const TextStyle& s) {
  double w = 0;
  for (char c : text) w += glyphAdvance(font, static_cast<char16_t>(c), s);
  return w - s.spacing * s.unit;
}

void addTextPath(cairo_t* cr, const StrokeFont& font, const std::string& text, double x,
                 double y, const TextStyle& s) {
  for (char c : text) {
    const char16_t ch = static_cast<char16_t>(c);
    if (ch != u' ') vk::tools::addGlyphPath(cr, font.at(ch), x, y, s.unit, s.unit);
    x += glyphAdvance(font, ch, s);
  }
}

// Draws text with its top-left cap corner at (x, y): rim first, then the stroke in `fill`.
void drawText(cairo_t* cr, const StrokeFont& font, const std::string& text, double x, double y,
              const TextStyle& s, cairo_pattern_t* fill, const ArtRgb& rim) {
  if (s.outline > 0) {
    cairo_new_path(cr);
    addTextPath(cr, font, text, x, y, s);
    setColor(cr, rim);
    cairo_set_line_width(cr, s.stroke + 2 * s.outline);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  addTextPath(cr, font, text, x, y, s);
  cairo_set_source(cr, fill);
  cairo_set_line_width(cr, s.stroke);
  cairo_stroke(cr);
}

void drawTextCentred(cairo_t* cr, const StrokeFont& font, const std::string& text, double cx,
                     double y, const TextStyle& s, cairo_pattern_t* fill, const ArtRgb& rim) {
  drawText(cr, font, text, cx - textWidth(font, text, s) / 2, y, s, fill, rim);
}

cairo_pattern_t* solid(const ArtRgb& c) { return cairo_pattern_create_rgb(c.r, c.g, c.b); }

cairo_pattern_t* vertical(double y0, double y1, const ArtRgb& top, const ArtRgb& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  return p;
}

// ---- Shared shapes ----

// The project's mark: a ring with a forward chevron and three speed lines, radius r at (cx, cy).
void drawMark(cairo_t* cr, const ArtSource& src, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_pattern_t* face = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
  const ArtRgb& sun = src.color("sun");
  const ArtRgb& ember = src.color("ember");
  cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.97, 0.8);
  cairo_pattern_add_color_stop_rgb(face, 0.45, sun.r, sun.g, sun.b);
  cairo_pattern_add_color_stop_rgb(face, 1, ember.r, ember.g, ember.b);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  setColor(cr, src.color("night"));
  cairo_set_line_width(cr, r * 0.14);
  cairo_stroke(cr);

  // Chevron pointing right, leaning forward.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 0.30, cy - r * 0.52);
  cairo_line_to(cr, cx + r * 0.36, cy);
  cairo_line_to(cr, cx - r * 0.30, cy + r * 0.52);
  setColor(cr, src.color("night"));
  cairo_set_line_width(cr, r * 0.30);
  cairo_stroke_preserve(cr);
  setColor(cr, src.color("teal"));
  cairo_set_line_width(cr, r * 0.16);
  cairo_stroke(cr);

  // Speed lines behind it.
  for (int i = 0; i < 3; ++i) {
    const double y = cy + (i - 1) * r * 0.30;
    const double len = r * (0.30 - 0.06 * std::abs(i - 1));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.78, y);
    cairo_line_to(cr, cx - r * 0.78 + len, y);
    setColor(cr, src.color("night"));
    cairo_set_line_width(cr, r * 0.10);
    cairo_stroke(cr);
  }
}

// ---- Title archive ----

// A band of the title screen: night blue with slanted teal and ember stripes; `bottom` mirrors it.
WriterFrame band(const ArtSource& src, bool bottom) {
  Canvas c(1280, 128);
  cairo_t* cr = c.cr();
  cairo_pattern_t* bg = bottom ? vertical(0, 128, src.color("dusk"), src.color("night"))
                               : vertical(0, 128, src.color("night"), src.color("dusk"));
  cairo_rectangle(cr, 0, 0, 1280, 128);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);
  // Slanted stripes running to the right, thinner towards the edge of the picture.
  for (int i = 0; i < 14; ++i) {
    const double x = 40 + i * 96 + (bottom ? 48 : 0);
    const double w = 10 + (i % 3) * 6;
    cairo_new_path(cr);
    cairo_move_to(cr, x, 128);
    cairo_line_to(cr, x + w, 128);
    cairo_line_to(cr, x + w + 64, 0);
    cairo_line_to(cr, x + 64, 0);
    cairo_close_path(cr);
    setColor(cr, i % 2 ? src.color("teal") : src.color("violet"), 0.35);
    cairo_fill(cr);
  }
  // The edge line towards the picture.
  const double edge = bottom ? 3 : 125;
  cairo_rectangle(cr, 0, edge - 3, 1280, 6);
  setColor(cr, src.color("ember"));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, bottom ? edge + 5 : edge - 9, 1280, 2);
  setColor(cr, src.color("sun"), 0.8);
  cairo_fill(cr);
  return c.frame(0, 0);
}

// Frame 2: the sky between the bands (1280 x 704, centred on the screen).
WriterFrame sky(const ArtSource& src) {
  Canvas c(1280, 704);
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 704);
  const ArtRgb& night = src.color("night");
  const ArtRgb& violet = src.color("violet");
  const ArtRgb& glow = src.color("glow");
  cairo_pattern_add_color_stop_rgb(p, 0.0, night.r, night.g, night.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, violet.r, violet.g, violet.b);
  cairo_pattern_add_color_stop_rgb(p, 0.75, glow.r, glow.g, glow.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 1.0, 0.85, 0.55);
  cairo_rectangle(cr, 0, 0, 1280, 704);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A soft glow where the emblem rises (screen (768, 330) is (768, 202) here).
  cairo_pattern_t* halo = cairo_pattern_create_radial(768, 260, 20, 768, 260, 420);
  cairo_pattern_add_color_stop_rgba(halo, 0, 1.0, 0.9, 0.6, 0.55);
  cairo_pattern_add_color_stop_rgba(halo, 1, 1.0, 0.9, 0.6, 0.0);
  cairo_rectangle(cr, 0, 0, 1280, 704);
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  // Stars in the upper sky.
  Random rng{src.seed};
  for (int i = 0; i < 90; ++i) {
    const double x = rng.next() * 1280;
    const double y = rng.next() * rng.next() * 300;
    const double r = 0.8 + rng.next() * 1.8;
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.5 + 0.5 * rng.next());
    cairo_fill(cr);
  }
  return c.centredFrame();
}

// Frame 3: the hills with a loop track, in front of the rising emblem.
WriterFrame hills(const ArtSource& src) {
  Canvas c(1280, 704);
  cairo_t* cr = c.cr();
  // Far ridge.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 470);
  for (int x = 0; x <= 1280; x += 16) {
    cairo_line_to(cr, x, 470 - 36 * std::sin(x / 170.0) - 20 * std::sin(x / 61.0 + 1.0));
  }
  cairo_line_to(cr, 1280, 704);
  cairo_line_to(cr, 0, 704);
  cairo_close_path(cr);
  setColor(cr, mix(src.color("violet"), src.color("night"), 0.45));
  cairo_fill(cr);
  // Near ground with the track.
  cairo_pattern_t* ground = vertical(430, 704, src.color("deepteal"), src.color("night"));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 560);
  cairo_curve_to(cr, 260, 500, 420, 520, 640, 540);
  cairo_curve_to(cr, 860, 560, 1000, 500, 1280, 520);
  cairo_line_to(cr, 1280, 704);
  cairo_line_to(cr, 0, 704);
  cairo_close_path(cr);
  cairo_set_source(cr, ground);
  cairo_fill(cr);
  cairo_pattern_destroy(ground);
  // The loop standing on the ground at the right.
  const double lx = 1090, ly = 420, lr = 84;
  cairo_new_path(cr);
  cairo_arc(cr, lx, ly, lr, 0, 2 * kPi);
  setColor(cr, src.color("night"));
  cairo_set_line_width(cr, 26);
  cairo_stroke_preserve(cr);
  setColor(cr, src.color("teal"));
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  // The track along the ground's edge.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 566);
  cairo_curve_to(cr, 260, 506, 420, 526, 640, 546);
  cairo_curve_to(cr, 860, 566, 1000, 506, 1280, 526);
  setColor(cr, src.color("sun"));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  return c.centredFrame();
}

// Frame 4: the logotype across the ground.
WriterFrame logotype(const ArtSource& src, const StrokeFont& font) {
  Canvas c(1280, 704);
  cairo_t* cr = c.cr();
  const TextStyle logo{19.0, 17.0, 7.0, 1.5};
  const std::string text = src.text("logo");
  const double w = textWidth(font, text, logo);
  const double x = 640 - w / 2;
  const double y = 566;
  // Speed lines trailing the word.
  for (int i = 0; i < 4; ++i) {
    const double ly = y + 12 + i * 26;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 150 + i * 24, ly);
    cairo_line_to(cr, x - 30, ly);
    setColor(cr, src.color("sun"), 0.85 - 0.15 * i);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  // Drop shadow, then the word with a sun-to-ember gradient.
  cairo_save(cr);
  cairo_translate(cr, 8, 8);
  cairo_new_path(cr);
  addTextPath(cr, font, text, x, y, logo);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_set_line_width(cr, logo.stroke + 2 * logo.outline);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_pattern_t* fill = vertical(y, y + 6 * logo.unit, src.color("sun"), src.color("ember"));
  drawText(cr, font, text, x, y, logo, fill, src.color("night"));
  cairo_pattern_destroy(fill);
  return c.centredFrame();
}

// The emblem drawn stretched by (sx, sy) with `trail` speed lines towards the lower left.
WriterFrame emblemPose(const ArtSource& src, double sx, double sy, int trail) {
  Canvas c(320, 320);
  cairo_t* cr = c.cr();
  for (int i = 0; i < trail; ++i) {
    const double off = (i - (trail - 1) / 2.0) * 34;
    cairo_new_path(cr);
    cairo_move_to(cr, 160 - 40 + off * 0.5, 160 + 40 + off * 0.5);
    cairo_line_to(cr, 160 - 150 + off * 0.5, 160 + 150 + off * 0.5);
    setColor(cr, src.color("sun"), 0.55);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 160, 160);
  cairo_scale(cr, sx, sy);
  drawMark(cr, src, 0, 0, 96);
  cairo_restore(cr);
  return c.centredFrame();
}

// Frame 10: the emblem's two wings, drawn over the resting emblem.
WriterFrame wings(const ArtSource& src) {
  Canvas c(400, 240);
  cairo_t* cr = c.cr();
  for (int side = -1; side <= 1; side += 2) {
    for (int f = 0; f < 3; ++f) {
      const double root = 200 + side * 88;
      const double tip = 200 + side * (190 - f * 26);
      const double y0 = 96 + f * 22;
      cairo_new_path(cr);
      cairo_move_to(cr, root, y0 + 16);
      cairo_curve_to(cr, root + side * 30, y0 - 20, tip - side * 20, y0 - 40, tip, y0 - 50 + f * 6);
      cairo_curve_to(cr, tip - side * 30, y0 - 10, root + side * 30, y0 + 24, root, y0 + 34);
      cairo_close_path(cr);
      setColor(cr, src.color("night"));
      cairo_set_line_width(cr, 6);
      cairo_stroke_preserve(cr);
      setColor(cr, f == 0 ? src.color("cream") : src.color("teal"));
      cairo_fill(cr);
    }
  }
  return c.centredFrame();
}

// Frame 11: a four-pointed spark.
WriterFrame spark(const ArtSource& src) {
  Canvas c(96, 96);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4 - kPi / 2;
    const double r = i % 2 ? 12 : 44;
    const double x = 48 + r * std::cos(a), y = 48 + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  setColor(cr, src.color("night"));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  setColor(cr, src.color("cream"));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 48, 48, 7, 0, 2 * kPi);
  setColor(cr, src.color("teal"));
  cairo_fill(cr);
  return c.centredFrame();
}

WriterArchive titleArchive(const ArtSource& src, const StrokeFont& font) {
  WriterArchive a;
  a.identifier = 0x12FF8E4;
  a.frames.push_back(band(src, false));
  a.frames.push_back(band(src, true));
  a.frames.push_back(sky(src));
  a.frames.push_back(hills(src));
  a.frames.push_back(logotype(src, font));
  a.frames.push_back(emblemPose(src, 0.45, 1.25, 3));  // 5: a streak low in the sky
  a.frames.push_back(emblemPose(src, 0.8, 1.1, 3));    // 6: rising fast
  a.frames.push_back(emblemPose(src, 1.0, 1.0, 1));    // 7: slowing
  a.frames.push_back(emblemPose(src, 1.14, 0.86, 0));  // 8: squashed at the top
  a.frames.push_back(emblemPose(src, 1.0, 1.0, 0));    // 9: at rest
  a.frames.push_back(wings(src));
  a.frames.push_back(spark(src));
  return a;
}

// ---- Player-select archive ----

// The character of a card: the rig's "card" pose, the same rig the stages show. The back of the
// card shows it as a silhouette in the card's shade.
void drawCardCharacter(cairo_t* cr, const CharacterRig& rig, const ArtSource& src, bool back) {
  vk::tools::PoseView view;
  view.x = 88;
  view.y = 88;
  view.pixels = 2.7;
  cairo_push_group(cr);
  // A pale glow behind the figure keeps dark hoods apart from the card's night blue.
  cairo_pattern_t* glow = cairo_pattern_create_radial(88, 80, 8, 88, 80, 64);
  const ArtRgb& cream = src.color("cream");
  cairo_pattern_add_color_stop_rgba(glow, 0, cream.r, cream.g, cream.b, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, cream.r, cream.g, cream.b, 0.0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, 88, 80, 64, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  vk::tools::paintPose(cr, rig, rig.pose("card"), view);
  if (back) {
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColor(cr, mix(src.color("dusk"), src.color("night"), 0.55), 0.82);
    cairo_paint(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

// One selector card (176 x 200, centred): a framed medallion with the character and its name.
WriterFrame card(const ArtSource& src, const StrokeFont& font, const CharacterRig& rig, bool rokko,
                 bool back) {
  Canvas c(176, 200);
  cairo_t* cr = c.cr();
  const ArtRgb frameColor = back ? mix(src.color("dusk"), src.color("night"), 0.4) : src.color("dusk");
  cairo_new_path(cr);
  const double r = 18;
  cairo_arc(cr, 8 + r, 8 + r, r, kPi, 1.5 * kPi);
  cairo_arc(cr, 168 - r, 8 + r, r, 1.5 * kPi, 2 * kPi);
  cairo_arc(cr, 168 - r, 192 - r, r, 0, 0.5 * kPi);
  cairo_arc(cr, 8 + r, 192 - r, r, 0.5 * kPi, kPi);
  cairo_close_path(cr);
  setColor(cr, frameColor);
  cairo_fill_preserve(cr);
  setColor(cr, back ? src.color("violet") : src.color("sun"));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  drawCardCharacter(cr, rig, src, back);
  const TextStyle name{4.2, 3.6, 1.8, 1.5};
  cairo_pattern_t* fill = solid(back ? src.color("violet") : src.color("cream"));
  drawTextCentred(cr, font, src.text(rokko ? "player_b" : "player_a"), 88, 160, name, fill,
                  src.color("night"));
  cairo_pattern_destroy(fill);
  return c.centredFrame();
}

WriterArchive pselectArchive(const ArtSource& src, const StrokeFont& font, const CharacterRig& vesko,
                             const CharacterRig& rokko) {
  WriterArchive a;
  a.identifier = 0x2E2F1C7;
  a.frames.push_back(card(src, font, vesko, false, false));
  a.frames.push_back(card(src, font, vesko, false, true));
  a.frames.push_back(WriterFrame{});
  a.frames.push_back(WriterFrame{});
  a.frames.push_back(card(src, font, rokko, true, false));
  a.frames.push_back(card(src, font, rokko, true, true));
  return a;
}

// Saves every imaged frame of an archive as NAME_N.png (premultiplied again for cairo's writer).
void savePreviews(const WriterArchive& a, const std::string& dir, const std::string& name) {
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const WriterFrame& f = a.frames[i];
    if (!f.hasImage) continue;
    cairo_surface_t* s = vk::tools::surfaceFromStraightBgra(f.pixels, f.width, f.height);
    cairo_surface_write_to_png(s, (dir + "/" + name + "_" + std::to_string(i) + ".png").c_str());
    cairo_surface_destroy(s);
  }
}

// ---- Desktop icon ----

// The emblem on a rounded night-sky tile, drawn into a size x size square.
void drawIcon(cairo_t* cr, const ArtSource& src, double size) {
  const double m = size * 0.04;  // margin: themes expect a little air around the tile
  const double r = size * 0.18;  // corner radius
  const double x0 = m, y0 = m, x1 = size - m, y1 = size - m;
  cairo_new_path(cr);
  cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
  cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
  cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  cairo_pattern_t* sky = vertical(y0, y1, src.color("night"), src.color("violet"));
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  drawMark(cr, src, size * 0.5, size * 0.5, size * 0.34);
}

void writeIcons(const ArtSource& src, const std::string& out, const std::string& name) {
  namespace fs = std::filesystem;
  for (int size : {48, 64, 128, 256}) {
    const std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    fs::create_directories(dir);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    drawIcon(cr, src, size);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(s, (dir + "/" + name + ".png").c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write the icon in " + dir);
  }
  const std::string dir = out + "/scalable/apps";
  fs::create_directories(dir);
  cairo_surface_t* s = cairo_svg_surface_create((dir + "/" + name + ".svg").c_str(), 256, 256);
  cairo_t* cr = cairo_create(s);
  drawIcon(cr, src, 256);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  const cairo_status_t status = cairo_surface_status(s);
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write the icon in " + dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--icons") {
    try {
      writeIcons(vk::tools::readArtSource(argv[2]), argv[3], argv[4]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "frontend_art: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr,
                 "usage: frontend_art STROKES.txt FRONTEND.txt VESKO_RIG.txt ROKKO_RIG.txt OUT_DIR "
                 "[PREVIEW_DIR]\n"
                 "       frontend_art --icons FRONTEND.txt OUT_DIR NAME\n");
    return 2;
  }
  try {
    const StrokeFont font = vk::tools::readStrokeFont(argv[1]);
    const ArtSource src = vk::tools::readArtSource(argv[2]);
    const CharacterRig vesko = vk::tools::readCharacterRig(argv[3]);
    const CharacterRig rokko = vk::tools::readCharacterRig(argv[4]);
    const std::string out = argv[5];
    const std::string preview = argc == 7 ? argv[6] : "";
    const WriterArchive archives[] = {titleArchive(src, font), pselectArchive(src, font, vesko, rokko)};
    const char* const names[] = {"vkx_title", "vkx_pselect"};
    for (int i = 0; i < 2; ++i) {
      vk::tools::writeArchiveFile(archives[i], out + "/" + names[i] + ".kpa");
      if (!preview.empty()) savePreviews(archives[i], preview, names[i]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frontend_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
