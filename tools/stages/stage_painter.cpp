// Stage pictures, the stage archive and the review preview.
#include "tools/stages/stage_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tools/font/stroke_font.h"

namespace vk::tools {

namespace {

struct Vec {
  double x;
  double y;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Unit normal towards the solid side of a segment: its direction turned a quarter clockwise on
// screen (the solid lies on the runner's right).
Vec solidNormal(const StagePoint& a, const StagePoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  // The direction turned a quarter clockwise in y-down screen space: a floor drawn left to right,
  // (dx, dy) = (10, 0), gives (0, 1), which points down into the ground.
  return {-dy / len, dx / len};
}

// The chain's points offset by `depth` into the solid, with mitred corners.
std::vector<Vec> offsetIntoSolid(const std::vector<StagePoint>& pts, double depth) {
  std::vector<Vec> out;
  const std::size_t n = pts.size();
  // A chain whose first and last points coincide is treated as a ring, so its end corners are
  // mitred with the wrap-around segment instead of being offset square.
  const bool closed = n > 2 && pts.front().x == pts.back().x && pts.front().y == pts.back().y;
  for (std::size_t i = 0; i < n; ++i) {
    Vec before{0, 0};
    Vec after{0, 0};
    bool hasBefore = i > 0;
    bool hasAfter = i + 1 < n;
    if (hasBefore) before = solidNormal(pts[i - 1], pts[i]);
    if (hasAfter) after = solidNormal(pts[i], pts[i + 1]);
    // Segment n-2 to n-1 is the last one, and it ends at the point shared with the start.
    if (closed && i == 0) before = solidNormal(pts[n - 2], pts[n - 1]), hasBefore = true;
    if (closed && i + 1 == n) after = solidNormal(pts[0], pts[1]), hasAfter = true;
    // At an open end the single neighbouring normal serves for both sides, so the end is offset
    // straight along that normal.
    if (!hasBefore) before = after;
    if (!hasAfter) after = before;
    Vec m{before.x + after.x, before.y + after.y};
    const double len = std::sqrt(m.x * m.x + m.y * m.y);
    // Normals that cancel (a chain doubling straight back on itself) sum to nearly zero; using the
    // following segment's normal avoids dividing by that length.
    if (len < 1e-6) {
      m = after;
    } else {
      m = {m.x / len, m.y / len};
    }
    // Dividing by the cosine of the half turn keeps the offset edge at `depth` from both segments.
    // At a 90-degree corner m·after is about 0.707, so a depth of 9 moves the point about 12.7
    // along the bisector; the 0.35 floor limits sharp turns to about 2.9 times the depth.
    const double cosHalf = std::max(0.35, m.x * after.x + m.y * after.y);
    out.push_back({pts[i].x + m.x * depth / cosHalf, pts[i].y + m.y * depth / cosHalf});
  }
  return out;
}

// The outline of the chain's solid as the picture fills it.
std::vector<Vec> fillOutline(const StageChain& chain, int trim) {
  std::vector<Vec> out;
  for (const StagePoint& p : chain.points) out.push_back({double(p.x), double(p.y)});
  switch (chain.fill) {
    case Fill::Inside:
      break;
    case Fill::Below:
      // Below runs straight down from the last point and back from the first point, 200 pixels
      // past the picture's bottom, so the closing edge lies outside the picture.
      out.push_back({double(chain.points.back().x), STAGE_HEIGHT + 200.0});
      out.push_back({double(chain.points.front().x), STAGE_HEIGHT + 200.0});
      break;
    case Fill::Above:
      out.push_back({double(chain.points.back().x), -200.0});
      out.push_back({double(chain.points.front().x), -200.0});
      break;
    case Fill::Band:
    case Fill::None: {
      // The outline runs along the surface and returns along its offset copy in reverse order,
      // closing a strip as thick as the band, or as the trim when the fill is None.
      const auto inner = offsetIntoSolid(chain.points, chain.fill == Fill::Band ? chain.band : trim);
      out.insert(out.end(), inner.rbegin(), inner.rend());
      break;
    }
  }
  return out;
}

void tracePolygon(cairo_t* cr, const std::vector<Vec>& outline) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    if (i == 0) cairo_move_to(cr, outline[i].x, outline[i].y);
    else cairo_line_to(cr, outline[i].x, outline[i].y);
  }
  cairo_close_path(cr);
}

bool samePoint(const StagePoint& a, const StagePoint& b) { return a.x == b.x && a.y == b.y; }

// Where each chain's fill gradient starts: the highest point of every chain of the same material
// and picture joined to it end to end, so that the solid of two chains that meet runs on through
// the same colours instead of showing a seam where they meet.
std::vector<int> gradientTops(const StageDescription& stage) {
  const std::size_t n = stage.chains.size();
  std::vector<std::size_t> group(n);
  for (std::size_t i = 0; i < n; ++i) group[i] = i;
  // Follows parent links up to the set's representative; the links are not shortened, which only
  // costs time.
  const auto root = [&](std::size_t i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const StageChain& a = stage.chains[i];
      const StageChain& b = stage.chains[j];
      if (a.material != b.material || a.picture != b.picture) continue;
      // Two chains join when an end of one touches an end of the other in any pairing, including
      // two starts or two ends, so chains written in opposite directions still join.
      const bool meet = samePoint(a.points.back(), b.points.front()) ||
                        samePoint(b.points.back(), a.points.front()) ||
                        samePoint(a.points.back(), b.points.back()) ||
                        samePoint(a.points.front(), b.points.front());
      if (meet) group[root(j)] = root(i);
    }
  }
  // Starting from STAGE_HEIGHT means that a group whose points all lie below the picture gets the
  // picture's bottom as its top.
  std::vector<int> groupTop(n, STAGE_HEIGHT);
  for (std::size_t i = 0; i < n; ++i) {
    for (const StagePoint& p : stage.chains[i].points) {
      groupTop[root(i)] = std::min(groupTop[root(i)], p.y);
    }
  }
  std::vector<int> tops(n);
  for (std::size_t i = 0; i < n; ++i) tops[i] = groupTop[root(i)];
  return tops;
}

void paintChain(cairo_t* cr, const StageChain& chain, const Palette& palette, int scale, int top) {
  // At scale 2 the trim is 9 pixels deep.
  const int trim = 3 + 3 * scale;  // edge trim depth in pixels, thicker in the larger builds
  const std::vector<Vec> outline = fillOutline(chain, trim);
  const std::string& m = chain.material;

  cairo_save(cr);
  tracePolygon(cr, outline);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The clip is set from the outline and the path is kept for the fill, so the strata and trim
  // drawn after it stay inside the solid.
  cairo_clip_preserve(cr);
  // The gradient runs from the group's top 420 pixels downward; chains of one group share their
  // top, so their colours agree where they meet.
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, top + 420);
  const Rgb fill = palette[m + "_fill"];
  const Rgb deep = palette[m + "_deep"];
  cairo_pattern_add_color_stop_rgb(grad, 0, fill.r, fill.g, fill.b);
  cairo_pattern_add_color_stop_rgb(grad, 1, deep.r, deep.g, deep.b);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);

  // Strata: slanted bands every 8 x scale pixels, a fixed pattern, so the masses read as rock.
  setColor(cr, deep, 0.35);
  cairo_set_line_width(cr, 1.0 + scale);
  // At scale 2 the bands are 26 pixels apart.
  const double step = 10.0 * scale + 6.0;
  // Lines start 400 pixels above the picture and end 400 below it; because each line slopes down
  // by 0.35 per pixel across, this covers the picture's whole height at every x.
  for (double y = -400; y < STAGE_HEIGHT + 400; y += step) {
    cairo_move_to(cr, -10, y);
    for (double x = 0; x <= STAGE_WIDTH + 40; x += 40) {
      cairo_line_to(cr, x, y + 0.35 * x + 6.0 * std::sin(x * 0.021 + y * 0.05));
    }
    cairo_stroke(cr);
  }

  // The trim along the surface, per segment by its side: floors get the floor colour, walls and
  // ceilings the side colour. The clip keeps it inside the solid.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (std::size_t i = 0; i + 1 < chain.points.size(); ++i) {
    const StagePoint& a = chain.points[i];
    const StagePoint& b = chain.points[i + 1];
    // A segment flagged both floor and ceiling is coloured as a side.
    const bool floor = (a.flags & SideFlags::FLOOR) != 0 && (a.flags & SideFlags::CEILING) == 0;
    setColor(cr, palette[m + (floor ? "_floor" : "_side")]);
    // The stroke is centred on the surface, and the clip removes its outer half, leaving exactly
    // `trim` pixels of colour inside the solid.
    cairo_set_line_width(cr, 2.0 * trim);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
  }
  // A light lip on the very edge; a material may name its own (scenery that nobody runs on takes
  // a softer one, so it does not read as ground).
  setColor(cr, palette[palette.has(m + "_lip") ? m + "_lip" : "lip"], 0.8);
  cairo_set_line_width(cr, 1.0 + 0.5 * scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, chain.points[0].x, chain.points[0].y);
  for (const StagePoint& p : chain.points) cairo_line_to(cr, p.x, p.y);
  cairo_stroke(cr);
  cairo_restore(cr);
}

WriterFrame croppedFrame(cairo_surface_t* surface, const std::vector<LayerPoint>& points) {
  WriterFrame frame;
  frame.originX = 640.0f;  // the picture's point that is drawn at the stage origin
  frame.originY = 480.0f;
  for (const LayerPoint& p : points) frame.points.push_back({p.x, p.y, p.flags});
  cairo_surface_flush(surface);
  // The frame keeps only the bounding box of pixels whose alpha is non-zero; alpha is byte 3 of
  // each B, G, R, A pixel.
  const std::vector<std::uint8_t> pixels = straightBgra(surface);
  int x0 = STAGE_WIDTH, y0 = STAGE_HEIGHT, x1 = -1, y1 = -1;
  for (int y = 0; y < STAGE_HEIGHT; ++y) {
    for (int x = 0; x < STAGE_WIDTH; ++x) {
      if (pixels[(static_cast<std::size_t>(y) * STAGE_WIDTH + x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return frame;  // nothing drawn: a frame without an image
  frame.hasImage = true;
  // The image position is relative to the origin at (640, 480): a first opaque pixel at (100, 300)
  // gives imageX -540 and imageY -180.
  frame.imageX = static_cast<float>(x0 - 640);
  frame.imageY = static_cast<float>(y0 - 480);
  frame.width = static_cast<std::uint32_t>(x1 - x0 + 1);
  frame.height = static_cast<std::uint32_t>(y1 - y0 + 1);
  frame.pixels.reserve(std::size_t(frame.width) * frame.height * 4);
  for (int y = y0; y <= y1; ++y) {
    const auto row = pixels.begin() + (static_cast<std::ptrdiff_t>(y) * STAGE_WIDTH + x0) * 4;
    frame.pixels.insert(frame.pixels.end(), row, row + std::ptrdiff_t(frame.width) * 4);
  }
  return frame;
}

void label(cairo_t* cr, double x, double y, const std::string& text) {
  // The text is outlined in black 3 pixels wide and then filled white, so it stays readable over
  // both light and dark ground.
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

const WriterArchive* archiveNamed(const std::vector<NamedArchive>& objects, const char* name) {
  for (const NamedArchive& a : objects) {
    if (a.name == name) return &a.archive;
  }
  return nullptr;
}

// Draws a sprite frame (straight-alpha B, G, R, A at four times the base size) with its drawing
// point at (x, y), scaled to the build.
void drawSprite(cairo_t* cr, const WriterFrame& frame, double x, double y, double scale,
                bool mirror) {
  if (!frame.hasImage) return;
  const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const std::uint8_t* px = &frame.pixels[(static_cast<std::size_t>(row) * w + col) * 4];
      std::uint32_t* out = reinterpret_cast<std::uint32_t*>(data + row * stride) + col;
      // Cairo's ARGB32 expects premultiplied colour, so each channel is scaled by alpha: a red of
      // 200 at alpha 128 is stored as 100.
      const std::uint32_t a = px[3];
      *out = (a << 24) | ((px[2] * a / 255) << 16) | ((px[1] * a / 255) << 8) | (px[0] * a / 255);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A negative x scale mirrors the sprite about its drawing point; the surface is placed at the
  // frame's image offset, so the drawing point lands on (x, y).
  cairo_scale(cr, mirror ? -scale : scale, scale);
  cairo_set_source_surface(cr, s, frame.imageX, frame.imageY);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// The sprites of the objects at their places and, for moving ones, the line they travel along.
void drawObjects(cairo_t* cr, const StageDescription& stage, const std::vector<NamedArchive>& objects) {
  const double scale = stage.scale;
  // Sprites are stored at four times the base size, so at scale 2 they are drawn at half their
  // stored size.
  const double q = scale / 4.0;
  const double dashes[] = {6, 4};
  const auto travel = [&](double x0, double y0, double x1, double y1) {
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  };
  // The span an oscillator offset covers: 0 .. 2 x centre (or R minus that when reversed).
  const auto span = [&](double centre, bool reversed, double r, double& lo, double& hi) {
    lo = reversed ? r - 2 * centre * scale : 0;
    // With centre 64 at scale 2, the span is 0 to 256 pixels; reversed with r = 128 it runs from
    // -128 to 128.
    hi = reversed ? r : 2 * centre * scale;
  };
  for (const StagePlacement& o : stage.objects) {
    // The top bit of the parameter reverses the motion and its low four bits choose the kind of
    // motion.
    const bool reversed = (o.param & 0x80000000u) != 0;
    const unsigned kind = o.param & 15;
    double lo = 0, hi = 0;
    if (o.kind == "MovingPlatform") {
      const WriterArchive* a = archiveNamed(objects, "vkx_platforms");
      if (a == nullptr) continue;
      span(64, reversed, 64 * scale, lo, hi);  // oscillators 6 and 7 both swing about 64
      // Kinds 1 and 2 travel horizontally and kinds 3 and 4 vertically, with a positive offset
      // drawn upward.
      if (kind == 1 || kind == 2) travel(o.x + lo, o.y, o.x + hi, o.y);
      if (kind == 3 || kind == 4) travel(o.x, o.y - lo, o.x, o.y - hi);
      drawSprite(cr, a->frames[0], o.x, o.y, q, false);
    } else if (o.kind == "SolidBlock") {
      const WriterArchive* a = archiveNamed(objects, "vkx_solids");
      if (a == nullptr) continue;
      // Both tables are indexed by the kind of motion; entry 0 is unused, and kinds 1 to 3 move
      // horizontally while kinds 4 to 6 move vertically.
      const double centres[7] = {0, 24, 64, 64, 24, 64, 64};
      const double ranges[7] = {0, 24, 64, 64, 56, 64, 64};
      if (kind >= 1 && kind <= 6) {
        span(centres[kind], reversed, ranges[kind] * scale, lo, hi);
        if (kind <= 3) travel(o.x + lo, o.y, o.x + hi, o.y);
        else travel(o.x, o.y - lo, o.x, o.y - hi);
      }
      drawSprite(cr, a->frames[0], o.x, o.y, q, false);
    } else if (o.kind == "Spring") {
      const WriterArchive* a = archiveNamed(objects, "vkx_springs");
      if (a != nullptr) drawSprite(cr, a->frames[(o.param & 2) ? 2 : 0], o.x, o.y, q, false);
    } else if (o.kind == "Bridge") {
      const WriterArchive* a = archiveNamed(objects, "vkx_bridges");
      if (a == nullptr) continue;
      // rx is half a bridge segment's width in build pixels, taken from the frame's origin at four
      // times size.
      const double rx = std::floor(q * a->frames[0].originX);
      if (reversed) {
        drawSprite(cr, a->frames[1], o.x + rx, o.y, q, false);
      } else {
        const std::uint32_t n = o.param & 0x7FFFFFFFu;
        for (std::uint32_t k = 0; k < n; ++k) {
          // The n segments are centred on o.x and spaced 2·rx apart: n = 3 puts them at -2·rx, 0
          // and +2·rx.
          drawSprite(cr, a->frames[0], o.x - (n - 1.0) * rx + 2.0 * k * rx, o.y, q, false);
        }
      }
    } else if (o.kind == "ChainPlatform") {
      const WriterArchive* a = archiveNamed(objects, "vkx_chains");
      if (a == nullptr) continue;
      const std::uint32_t n = o.param & 0x7FFFFFFFu;
      // At scale 2 with four links, the platform hangs 16·2·4 − 16 = 112 pixels below the pivot.
      const double hang = 16 * scale * n - 8 * scale;
      cairo_set_source_rgb(cr, 1.0, 0.85, 0.3);
      cairo_set_dash(cr, dashes, 2, 0);
      // The arc from 0 to pi lies below the pivot in y-down coordinates, tracing the swing of the
      // platform.
      cairo_arc(cr, o.x, o.y, hang, 0, 3.14159265358979);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      for (std::uint32_t i = 0; i < n; ++i) {
        // The first link uses frame 0, the others frame 1, spaced 16 pixels per scale unit; frame
        // 2, the platform, is drawn at the end of the hang.
        drawSprite(cr, a->frames[i == 0 ? 0 : 1], o.x, o.y + 16 * scale * i, q, false);
      }
      drawSprite(cr, a->frames[2], o.x, o.y + hang, q, false);
    } else if (o.kind == "Decoration") {
      const WriterArchive* a = archiveNamed(objects, "vkx_pindrake");
      // The parameter indexes a sequence, and that sequence's second entry is the frame drawn, so
      // both are range-checked before use.
      if (a == nullptr || o.param >= a->sequences.size() || a->sequences[o.param].size() < 2) continue;
      const int frame = a->sequences[o.param][1];
      if (frame >= 0 && static_cast<std::size_t>(frame) < a->frames.size()) {
        // An odd parameter draws the frame mirrored.
        drawSprite(cr, a->frames[frame], o.x, o.y, q, (o.param & 1) != 0);
      }
    }
  }
}

}  // namespace

// The pictures own both surfaces; a surface that was never created stays null and is skipped.
StagePictures::~StagePictures() {
  if (back != nullptr) cairo_surface_destroy(back);
  if (front != nullptr) cairo_surface_destroy(front);
}

void paintStage(const StageDescription& stage, const Palette& palette, StagePictures& out) {
  out.back = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, STAGE_WIDTH, STAGE_HEIGHT);
  out.front = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, STAGE_WIDTH, STAGE_HEIGHT);
  // The gradient tops are computed once over every chain, because the pictures are grouped by
  // picture inside gradientTops itself.
  const std::vector<int> tops = gradientTops(stage);
  for (cairo_surface_t* s : {out.back, out.front}) {
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Each chain is painted only on its own picture; chains whose picture is None appear on
    // neither.
    const Picture want = s == out.back ? Picture::Back : Picture::Front;
    for (std::size_t i = 0; i < stage.chains.size(); ++i) {
      if (stage.chains[i].picture == want) paintChain(cr, stage.chains[i], palette, stage.scale, tops[i]);
    }
    // Cairo records errors on the context instead of returning them per call, so one check after
    // all the painting catches any failure; the status is read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
    }
  }
}

WriterArchive stageArchive(const StageDescription& stage, const StagePictures& pictures) {
  WriterArchive archive;
  archive.identifier = stage.identifier;
  // Frame 0 pairs the back picture with collision layer 0 and frame 1 pairs the front picture with
  // layer 1.
  archive.frames.push_back(croppedFrame(pictures.back, layerPoints(stage, 0)));
  archive.frames.push_back(croppedFrame(pictures.front, layerPoints(stage, 1)));
  return archive;
}

void writePreview(const StageDescription& stage, const StagePictures& pictures,
                  const std::vector<NamedArchive>& objects, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, STAGE_WIDTH, STAGE_HEIGHT);
  cairo_t* cr = cairo_create(s);
  // A solid background makes the transparent parts of the pictures distinguishable from dark
  // ground.
  cairo_set_source_rgb(cr, 0.20, 0.22, 0.40);
  cairo_paint(cr);
  cairo_set_source_surface(cr, pictures.back, 0, 0);
  cairo_paint(cr);
  drawObjects(cr, stage, objects);
  cairo_set_source_surface(cr, pictures.front, 0, 0);
  // The front picture is drawn at 60 percent, so the objects and the back picture beneath it
  // remain visible.
  cairo_paint_with_alpha(cr, 0.6);

  // Collision lines: layer 0 white, layer 1 orange (drawn a little apart where both share a line).
  for (int layer = 0; layer < 2; ++layer) {
    const double shift = layer == 0 ? 0.0 : 2.0;
    for (const StageChain& chain : stage.chains) {
      if (!chain.layers[layer]) continue;
      if (layer == 0) cairo_set_source_rgb(cr, 1, 1, 1);
      else cairo_set_source_rgb(cr, 1.0, 0.55, 0.1);
      cairo_set_line_width(cr, 2);
      cairo_new_path(cr);
      // Right after new_path, the first line_to acts as a move_to.
      for (const StagePoint& p : chain.points) cairo_line_to(cr, p.x + shift, p.y + shift);
      cairo_stroke(cr);
      // Side flags: a tick into the solid at each segment's middle, coloured by side
      // (floor green, ceiling red, left wall yellow, right wall magenta).
      for (std::size_t i = 0; i + 1 < chain.points.size(); ++i) {
        const StagePoint& a = chain.points[i];
        const StagePoint& b = chain.points[i + 1];
        const Vec n = solidNormal(a, b);
        const double mx = (a.x + b.x) / 2.0 + shift, my = (a.y + b.y) / 2.0 + shift;
        const struct {
          std::uint8_t flag;
          double r, g, bl, len;
        } ticks[] = {{SideFlags::FLOOR, 0.2, 1.0, 0.2, 9},
                     {SideFlags::CEILING, 1.0, 0.2, 0.2, 9},
                     {SideFlags::LEFT_WALL, 1.0, 1.0, 0.1, 6},
                     {SideFlags::RIGHT_WALL, 1.0, 0.3, 1.0, 6}};
        for (const auto& t : ticks) {
          if ((a.flags & t.flag) == 0) continue;
          cairo_set_source_rgb(cr, t.r, t.g, t.bl);
          cairo_move_to(cr, mx, my);
          cairo_line_to(cr, mx + n.x * t.len, my + n.y * t.len);
          cairo_stroke(cr);
        }
      }
      cairo_set_source_rgb(cr, 0.1, 0.9, 1.0);
      // A filled dot marks the chain's start and an open ring its end, showing which way the chain
      // runs.
      cairo_arc(cr, chain.points.front().x + shift, chain.points.front().y + shift, 3, 0, 6.3);
      cairo_fill(cr);
      cairo_arc(cr, chain.points.back().x + shift, chain.points.back().y + shift, 4, 0, 6.3);
      cairo_stroke(cr);
    }
  }
  // Objects: a cross and the class name with its parameter; path switchers and roll triggers
  // also show their line.
  for (const StagePlacement& o : stage.objects) {
    cairo_set_source_rgb(cr, 0.3, 1.0, 1.0);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, o.x - 8, o.y), cairo_line_to(cr, o.x + 8, o.y);
    cairo_move_to(cr, o.x, o.y - 8), cairo_line_to(cr, o.x, o.y + 8);
    cairo_stroke(cr);
    if (o.kind == "PathSwitcher" || o.kind == "RollTrigger") {
      // The half length is 32 shifted left by the low two parameter bits, times the scale: bits 2
      // at scale 2 give 256; bit 4 chooses a horizontal line.
      const double half = (32 << (o.param & 3)) * stage.scale;
      const double dashes[] = {6, 4};
      cairo_set_dash(cr, dashes, 2, 0);
      if ((o.param & 4) != 0) cairo_move_to(cr, o.x - half, o.y), cairo_line_to(cr, o.x + half, o.y);
      else cairo_move_to(cr, o.x, o.y - half), cairo_line_to(cr, o.x, o.y + half);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%X", o.kind.c_str(), o.param);
    label(cr, o.x + 6, o.y - 6, text);
  }
  for (std::size_t i = 0; i < stage.starts.size(); ++i) {
    const StagePlacement& p = stage.starts[i];
    // The box is 18 by 40 base pixels, scaled like the collision.
    const double hw = 9.0 * stage.scale, hh = 20.0 * stage.scale;  // standing half extents
    cairo_set_source_rgb(cr, i == 0 ? 0.2 : 1.0, i == 0 ? 1.0 : 0.9, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, p.x - hw, p.y - hh, 2 * hw, 2 * hh);
    cairo_stroke(cr);
    label(cr, p.x - hw, p.y - hh - 4, i == 0 ? "P1" : "P2");
  }
  char title[96];
  std::snprintf(title, sizeof title, "%s  0x%08X  scale %d", stage.name.c_str(), stage.identifier,
                stage.scale);
  label(cr, 8, 952, title);
  cairo_destroy(cr);
  // The context is destroyed before the surface is written, and the surface is freed before any
  // failure is thrown, so nothing is held when the exception leaves.
  const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(path + ": cannot write the preview");
}

void drawObjectSprites(cairo_t* cr, const StageDescription& stage,
                       const std::vector<NamedArchive>& objects) {
  // Draws the same sprites and travel lines as the preview, onto a context supplied by the caller.
  drawObjects(cr, stage, objects);
}

}  // namespace vk::tools
