// pictures_tool: draws the front-end and background pictures with cairo and writes their archives.
//   pictures_tool license CARD_TEXT STROKES OUT.kpa      two 1280x960 cards, anchored at their centre
//   pictures_tool backgrounds OUT.kpa                    the 1280x960 stage background, at (0, 0)
// Everything is drawn from fixed shapes and seeds, so two builds give the same bytes.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/font/stroke_font.h"
#include "tools/kpa/archive_writer.h"

namespace {

constexpr int W = 1280;
constexpr int H = 960;
constexpr std::uint32_t LICENSE_ID = 3427918;
constexpr std::uint32_t BACKGROUNDS_ID = 55541955;

// A small fixed linear congruential generator: the same numbers on every machine.
struct Lcg {
  std::uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

vk::tools::WriterFrame frameFrom(cairo_surface_t* s, float imageX, float imageY) {
  vk::tools::WriterFrame f;
  f.hasImage = true;
  f.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(s));
  f.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(s));
  f.imageX = imageX;
  f.imageY = imageY;
  f.pixels = vk::tools::straightBgra(s);
  return f;
}

// ---- Text with the stroke glyphs ----

double textWidth(const vk::tools::StrokeFont& font, const std::u16string& text, double unit) {
  double w = 0;
  for (char16_t ch : text) {
    if (ch == u' ') {
      w += 3.0 * unit;
      continue;
    }
    const auto it = font.find(ch);
    if (it != font.end()) w += (it->second.width + 2.0) * unit;
  }
  return w > 0 ? w - 2.0 * unit : 0;
}

void drawText(cairo_t* cr, const vk::tools::StrokeFont& font, const std::u16string& text, double cx,
              double top, double unit, double r, double g, double b) {
  double x = cx - textWidth(font, text, unit) / 2;
  cairo_new_path(cr);
  for (char16_t ch : text) {
    if (ch == u' ') {
      x += 3.0 * unit;
      continue;
    }
    const auto it = font.find(ch);
    if (it == font.end()) continue;
    vk::tools::addGlyphPath(cr, it->second, x, top, unit, unit);
    x += (it->second.width + 2.0) * unit;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_set_line_width(cr, std::max(1.6, unit * 0.55));
  cairo_stroke(cr);
}

std::u16string widen(const std::string& s, const std::string& where) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
    } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA9) {
      out.push_back(u'\u00A9');
      ++i;
    } else {
      throw std::runtime_error(where + ": only ASCII and the copyright sign are drawn");
    }
  }
  return out;
}

struct CardLine {
  int card;
  double unit;
  std::u16string text;
};

std::vector<CardLine> readCardText(const std::string& path, const vk::tools::StrokeFont& font) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::vector<CardLine> lines;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::string where = path + ":" + std::to_string(n);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    CardLine l;
    if (!(words >> l.card >> l.unit) || l.card < 0 || l.card > 1 || l.unit < 1 || l.unit > 20) {
      throw std::runtime_error(where + ": expected \"CARD SIZE TEXT\" with CARD 0 or 1, SIZE 1..20");
    }
    std::string rest;
    std::getline(words, rest);
    const std::size_t start = rest.find_first_not_of(' ');
    l.text = widen(start == std::string::npos ? "" : rest.substr(start), where);
    for (char16_t ch : l.text) {
      if (ch != u' ' && font.find(ch) == font.end()) {
        throw std::runtime_error(where + ": no glyph for character " + std::to_string(ch));
      }
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

// The licence notice: a deep blue field with a framed panel and the notice text.
void paintNoticeBackground(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.07, 0.16);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.03, 0.08);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, 120, 110, W - 240, H - 220);
  cairo_set_source_rgba(cr, 0.30, 0.55, 0.95, 0.10);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.35, 0.62, 1.0);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// The second card: a dark field with a swept emblem of three speed arcs.
void paintEmblem(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.01, 0.01, 0.02);
  cairo_paint(cr);
  const double cx = W / 2.0, cy = 400;
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 90 + 34 * i, M_PI * (0.80 + 0.06 * i), M_PI * (2.05 - 0.05 * i));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 16);
    cairo_set_source_rgb(cr, 0.15 + 0.3 * i, 0.75 - 0.15 * i, 0.95 - 0.25 * i);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 44, cy - 40);
  cairo_line_to(cr, cx, cy + 44);
  cairo_line_to(cr, cx + 44, cy - 40);
  cairo_set_line_width(cr, 18);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1.0, 0.85, 0.30);
  cairo_stroke(cr);
}

void writeLicense(const std::string& cardText, const std::string& strokes, const std::string& out) {
  const vk::tools::StrokeFont font = vk::tools::readStrokeFont(strokes);
  const std::vector<CardLine> lines = readCardText(cardText, font);
  vk::tools::WriterArchive archive;
  archive.identifier = LICENSE_ID;
  for (int card = 0; card < 2; ++card) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    if (card == 0) paintNoticeBackground(cr); else paintEmblem(cr);
    double height = 0;
    for (const CardLine& l : lines) {
      if (l.card == card) height += l.unit * 11;
    }
    double y = card == 0 ? (H - height) / 2 : 560;
    for (const CardLine& l : lines) {
      if (l.card != card) continue;
      const bool title = l.unit >= 6;
      drawText(cr, font, l.text, W / 2.0, y, l.unit, title ? 1.0 : 0.86, title ? 0.86 : 0.90,
               title ? 0.35 : 1.0);
      y += l.unit * 11;
    }
    cairo_destroy(cr);
    vk::tools::WriterFrame f = frameFrom(s, -W / 2.0f, -H / 2.0f);
    f.originX = W / 2.0f;
    f.originY = H / 2.0f;
    archive.frames.push_back(std::move(f));
    cairo_surface_destroy(s);
  }
  vk::tools::writeArchiveFile(archive, out);
}

// ---- The stage background ----
// Sky above, a far ridge meeting the water at 36.7% of the height, the water band down to 50% with
// reflections and glints (vertical edges show the sideways wave best), and hills below.

// The sun's reflection: a faint warm sheen under the sun and, over it, rows of streaks, each row
// broken into dashes. At the horizon the rows are thick, close together, bright and as wide as the
// sun; towards the shore they get thinner, narrower, fainter and further apart, and the dashes
// away from the middle of a row drop out more often. Dashes start and end on whole pixels, so
// their ends are sharp vertical edges that the wave visibly shifts.
void paintSunGlitter(cairo_t* cr, double sunX, double sunRadius, double horizon, double waterEnd) {
  const double depth = waterEnd - horizon;
  cairo_save(cr);
  cairo_rectangle(cr, 0, horizon, W, depth);
  cairo_clip(cr);
  cairo_translate(cr, sunX, horizon);
  cairo_scale(cr, 1.4 * sunRadius / depth, 1.0);
  cairo_pattern_t* sheen = cairo_pattern_create_radial(0, 0, 0, 0, 0, depth);
  cairo_pattern_add_color_stop_rgba(sheen, 0.0, 0.95, 0.52, 0.36, 0.30);
  cairo_pattern_add_color_stop_rgba(sheen, 1.0, 0.95, 0.52, 0.36, 0.0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);

  Lcg rng{24052026};
  double y = horizon + 1;
  while (y < waterEnd - 1) {
    const double t = (y - horizon) / depth;  // 0 at the horizon, 1 at the shore
    const double thickness = std::min(std::max(1.0, std::round(4.0 - 4.0 * t)), waterEnd - y);
    const double half = std::floor(sunRadius * (1.0 - 0.65 * t) * (0.7 + 0.3 * rng.next()));
    const double alpha = 1.0 - 0.4 * t;
    const double centre = std::floor(sunX + (rng.next() - 0.5) * 16.0);
    // Cream in the middle of the row through sun yellow to glow orange at its ends.
    cairo_pattern_t* row = cairo_pattern_create_linear(centre - half, 0, centre + half, 0);
    cairo_pattern_add_color_stop_rgba(row, 0.0, 0.95, 0.52, 0.36, alpha * 0.75);
    cairo_pattern_add_color_stop_rgba(row, 0.3, 1.0, 0.83, 0.28, alpha);
    cairo_pattern_add_color_stop_rgba(row, 0.5, 1.0, 0.95, 0.86, alpha);
    cairo_pattern_add_color_stop_rgba(row, 0.7, 1.0, 0.83, 0.28, alpha);
    cairo_pattern_add_color_stop_rgba(row, 1.0, 0.95, 0.52, 0.36, alpha * 0.75);
    double x = centre - half + std::floor(rng.next() * 8.0);
    while (x < centre + half) {
      const double length =
          std::min(std::floor((4.0 + rng.next() * rng.next() * 60.0) * (1.0 - 0.5 * t)), centre + half - x);
      const double away = std::fabs(x + length / 2 - centre) / half;  // 0 in the middle, 1 at an end
      if (rng.next() > away * away * (0.6 + 0.4 * t)) cairo_rectangle(cr, x, y, std::max(length, 2.0), thickness);
      x += length + std::floor(2.0 + rng.next() * (3.0 + 10.0 * t));
    }
    cairo_set_source(cr, row);
    cairo_fill(cr);
    cairo_pattern_destroy(row);
    y += thickness + std::floor(1.0 + t * 5.0 + rng.next() * 2.0);
  }
}

void writeBackgrounds(const std::string& out) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  const double horizon = std::floor(H * 0.3666667), waterEnd = H * 0.5;

  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.16, 0.22, 0.52);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.55, 0.48, 0.72);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.98, 0.70, 0.52);
  cairo_rectangle(cr, 0, 0, W, horizon);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // A low sun on the horizon and bands of cloud.
  const double sunX = 900, sunRadius = 70;
  cairo_arc(cr, sunX, horizon, sunRadius, M_PI, 2 * M_PI);
  cairo_set_source_rgb(cr, 1.0, 0.90, 0.60);
  cairo_fill(cr);
  Lcg rng{20261213};
  for (int i = 0; i < 9; ++i) {
    const double cy = 40 + rng.next() * (horizon - 150), cx = rng.next() * W, len = 160 + rng.next() * 260;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + len, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 10 + rng.next() * 14);
    cairo_set_source_rgba(cr, 1.0, 0.92, 0.95, 0.35);
    cairo_stroke(cr);
  }

  // Far ridge of rounded peaks standing on the horizon, and a row of tall stone spires.
  std::vector<double> ridge;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, horizon);
  for (int x = 0; x <= W; x += 8) {
    const double h = 40 + 28 * std::sin(x * 0.011) + 18 * std::sin(x * 0.031 + 1.3) + 9 * std::sin(x * 0.077);
    ridge.push_back(h);
    cairo_line_to(cr, x, horizon - h);
  }
  cairo_line_to(cr, W, horizon);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.30, 0.26, 0.46);
  cairo_fill(cr);
  struct Spire {
    double x, w, h;
  };
  std::vector<Spire> spires;
  for (double x = 30; x < W; x += 90 + rng.next() * 120) spires.push_back({x, 14 + rng.next() * 16, 60 + rng.next() * 80});
  for (const Spire& sp : spires) {
    cairo_rectangle(cr, sp.x, horizon - sp.h, sp.w, sp.h);
    cairo_set_source_rgb(cr, 0.22, 0.18, 0.36);
    cairo_fill(cr);
    cairo_rectangle(cr, sp.x + sp.w * 0.6, horizon - sp.h, sp.w * 0.4, sp.h);
    cairo_set_source_rgb(cr, 0.36, 0.30, 0.52);
    cairo_fill(cr);
  }

  // Water: a darker gradient, the spires mirrored as vertical bars, the sun's glitter path, thin
  // glint columns.
  cairo_pattern_t* water = cairo_pattern_create_linear(0, horizon, 0, waterEnd);
  cairo_pattern_add_color_stop_rgb(water, 0, 0.34, 0.36, 0.62);
  cairo_pattern_add_color_stop_rgb(water, 1, 0.10, 0.20, 0.42);
  cairo_rectangle(cr, 0, horizon, W, waterEnd - horizon);
  cairo_set_source(cr, water);
  cairo_fill(cr);
  cairo_pattern_destroy(water);
  for (const Spire& sp : spires) {
    cairo_rectangle(cr, sp.x, horizon, sp.w, std::min(sp.h, waterEnd - horizon));
    cairo_set_source_rgba(cr, 0.16, 0.14, 0.30, 0.7);
    cairo_fill(cr);
  }
  paintSunGlitter(cr, sunX, sunRadius, horizon, waterEnd);
  for (int i = 0; i < 160; ++i) {
    const double x = std::floor(rng.next() * W), y = horizon + 3 + std::floor(rng.next() * (waterEnd - horizon - 10));
    const double len = 3 + std::floor(rng.next() * 8);
    cairo_rectangle(cr, x, y, 2, len);
    cairo_set_source_rgba(cr, 1.0, 0.95, 0.85, 0.55 + rng.next() * 0.4);
    cairo_fill(cr);
  }

  // Below the water: a dark shore, then two layers of rolling hills that stay under the band.
  cairo_rectangle(cr, 0, waterEnd, W, H - waterEnd);
  cairo_set_source_rgb(cr, 0.08, 0.26, 0.24);
  cairo_fill(cr);
  for (int layer = 0; layer < 2; ++layer) {
    const double base = waterEnd + 44 + layer * 90;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= W; x += 8) {
      cairo_line_to(cr, x, base - 10 + 24 * std::sin(x * (0.006 + layer * 0.004) + layer * 2.1));
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.14 + layer * 0.08, 0.42 + layer * 0.10, 0.30 - layer * 0.06);
    cairo_fill(cr);
  }
  cairo_destroy(cr);

  vk::tools::WriterArchive archive;
  archive.identifier = BACKGROUNDS_ID;
  archive.frames.push_back(frameFrom(s, 0, 0));
  cairo_surface_destroy(s);
  vk::tools::writeArchiveFile(archive, out);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "license" && argc == 5) {
      writeLicense(argv[2], argv[3], argv[4]);
    } else if (what == "backgrounds" && argc == 3) {
      writeBackgrounds(argv[2]);
    } else {
      std::fprintf(stderr,
                   "usage: pictures_tool license CARD_TEXT STROKES OUT.kpa\n"
                   "       pictures_tool backgrounds OUT.kpa\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pictures_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
