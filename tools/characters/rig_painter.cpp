// Cairo drawing of rig poses and the cropped archive frames made from them.
#include "tools/characters/rig_painter.h"

#include <algorithm>
#include <cmath>

#include "tools/font/stroke_font.h"

namespace vk::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Canvas of a frame before cropping: the centre in the middle, room for 48 base pixels around it.
constexpr int kCanvas = 384;

// Mixes each channel linearly towards white when t is positive and scales it towards black
// otherwise; for example a channel of 0.5 becomes 0.5 + 0.5 * 0.38 = 0.69 with t = 0.38 and 0.5 *
// 0.68 = 0.34 with t = -0.32.
RigRgb shade(const RigRgb& c, double t) {  // t > 0 towards white, t < 0 towards black
  const auto f = [t](double v) { return t >= 0 ? v + (1 - v) * t : v * (1 + t); };
  return {f(c.r), f(c.g), f(c.b)};
}

struct Pt {
  double x, y;
};

// Pairs the arguments from index `from` into points and drops an odd value left over at the end;
// strokes pass 1 because their first argument is the line width.
std::vector<Pt> points(const RigShape& s, std::size_t from) {
  std::vector<Pt> p;
  for (std::size_t i = from; i + 1 < s.args.size(); i += 2) p.push_back({s.args[i], s.args[i + 1]});
  return p;
}

// Catmull-Rom through the points as cubic Beziers; closed shapes wrap around, open ones repeat
// their end points.
void smoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
  const std::size_t n = p.size();
  const long count = static_cast<long>(n);
  // Closed paths take indices modulo the count, so -1 reaches the last point; open paths clamp, so
  // an end point serves as its own missing neighbour. The point list must not be empty, because
  // p[0] is read unconditionally.
  const auto at = [&](long i) -> const Pt& {
    const long k = closed ? ((i % count) + count) % count : std::clamp(i, 0L, count - 1);
    return p[static_cast<std::size_t>(k)];
  };
  cairo_move_to(cr, p[0].x, p[0].y);
  // A closed path also needs the segment from the last point back to the first; an open path with
  // 3 points gets 2 segments.
  const long segments = closed ? count : count - 1;
  for (long i = 0; i < segments; ++i) {
    const Pt& a = at(i - 1);
    const Pt& b = at(i);
    const Pt& c = at(i + 1);
    const Pt& d = at(i + 2);
    // Uses the uniform Catmull-Rom to Bezier conversion: the control points are b + (c - a) / 6
    // and c - (d - b) / 6, so the curve passes through every point with a tangent that is
    // continuous across segments.
    cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                   c.y - (d.y - b.y) / 6, c.x, c.y);
  }
  if (closed) cairo_close_path(cr);
}

// A limb: the hull of two circles.
void capsulePath(cairo_t* cr, const std::vector<double>& a) {
  const double x0 = a[0], y0 = a[1], x1 = a[2], y1 = a[3], r0 = a[4], r1 = a[5];
  const double d = std::hypot(x1 - x0, y1 - y0);
  // When one circle lies inside the other, the hull is just the larger circle, and acos would get
  // an argument above 1; for example r0 = 3, r1 = 1 and d = 1.5 draw only the first circle.
  if (d <= std::abs(r0 - r1) + 1e-9) {
    if (r0 >= r1)
      cairo_arc(cr, x0, y0, r0, 0, 2 * kPi);
    else
      cairo_arc(cr, x1, y1, r1, 0, 2 * kPi);
    cairo_close_path(cr);
    return;
  }
  const double th = std::atan2(y1 - y0, x1 - x0);
  // phi is the angle between the centre line and the radius to each tangent point. Equal radii
  // give 90 degrees, so the ends become half circles; cairo adds the straight tangent lines
  // between the two arcs.
  const double phi = std::acos((r0 - r1) / d);
  cairo_arc(cr, x0, y0, r0, th + phi, th + 2 * kPi - phi);
  cairo_arc(cr, x1, y1, r1, th - phi, th + phi);
  cairo_close_path(cr);
}

// cairo stores path points in device space when they are added, so the caller can reset the matrix
// after this call without moving the path.
void shapePath(cairo_t* cr, const RigShape& s) {
  cairo_new_path(cr);
  const auto& a = s.args;
  switch (s.kind) {
    case ShapeKind::Circle:
      cairo_arc(cr, a[0], a[1], a[2], 0, 2 * kPi);
      cairo_close_path(cr);
      break;
    case ShapeKind::Ellipse: {
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      cairo_translate(cr, a[0], a[1]);
      cairo_scale(cr, a[2], a[3]);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_close_path(cr);
      // Restoring the matrix after the unit circle keeps the ellipse's unequal scale out of the
      // line widths that the caller uses afterwards.
      cairo_set_matrix(cr, &m);
      break;
    }
    case ShapeKind::Capsule:
      capsulePath(cr, a);
      break;
    case ShapeKind::Poly: {
      const std::vector<Pt> p = points(s, 0);
      // Needs at least one point, because p[0] is read before the loop runs.
      cairo_move_to(cr, p[0].x, p[0].y);
      for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
      cairo_close_path(cr);
      break;
    }
    case ShapeKind::Blob:
      smoothPath(cr, points(s, 0), true);
      break;
    case ShapeKind::Stroke:
      smoothPath(cr, points(s, 1), false);
      break;
  }
}

struct Placed {
  std::size_t part;
  cairo_matrix_t matrix;
};

// Every visible part with its matrix, in drawing order (z, then the order of definition).
std::vector<Placed> placeParts(cairo_t* cr, const CharacterRig& rig, const RigPose& pose,
                               const PoseView& view) {
  // A part reads m[parent] and shown[parent], so every parent must come earlier in rig.parts than
  // its children. The pose's per-part vectors must hold at least n entries each.
  const std::size_t n = rig.parts.size();
  std::vector<cairo_matrix_t> m(n);
  std::vector<bool> shown(n);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // The view transform is applied outermost, so the flip mirrors the body after the pose's own
  // move, turn and scale; it also mirrors about the centre that lands at (view.x, view.y).
  cairo_translate(cr, view.x, view.y);
  cairo_rotate(cr, view.rotate * kDeg);
  cairo_scale(cr, view.flip ? -view.pixels : view.pixels, view.pixels);
  cairo_translate(cr, pose.moveX, pose.moveY);
  cairo_rotate(cr, pose.turn * kDeg);
  cairo_scale(cr, pose.scaleX, pose.scaleY);
  cairo_matrix_t root;
  cairo_get_matrix(cr, &root);
  for (std::size_t i = 0; i < n; ++i) {
    const RigPart& p = rig.parts[i];
    cairo_set_matrix(cr, p.parent < 0 ? &root : &m[static_cast<std::size_t>(p.parent)]);
    cairo_translate(cr, p.jointX + pose.shiftX[i], p.jointY + pose.shiftY[i]);
    cairo_rotate(cr, pose.angle[i] * kDeg);
    cairo_scale(cr, 1.0, pose.stretch[i]);
    cairo_get_matrix(cr, &m[i]);
    const bool own = pose.visible[i] < 0 ? !p.hidden : pose.visible[i] == 1;
    // A part is drawn only if its parent is drawn, so hiding a part hides everything that hangs on
    // it.
    shown[i] = own && (p.parent < 0 || shown[static_cast<std::size_t>(p.parent)]);
  }
  // Restores the caller's matrix; the computed matrices are kept only in m.
  cairo_restore(cr);
  std::vector<Placed> out;
  for (std::size_t i = 0; i < n; ++i) {
    if (shown[i]) out.push_back({i, m[i]});
  }
  // The sort is stable, so parts with equal z keep their order of definition.
  std::stable_sort(out.begin(), out.end(), [&](const Placed& a, const Placed& b) {
    return rig.parts[a.part].z < rig.parts[b.part].z;
  });
  return out;
}

void setRgb(cairo_t* cr, const RigRgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Fills the current (device-space) path lit from the rig's light direction.
void litFill(cairo_t* cr, const CharacterRig& rig, const RigRgb& c) {
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  // The path is in device space here because the caller has set the identity matrix. For extents
  // of 20 by 10 pixels, r = 10.5, and with the light at (-0.6, -0.8) the highlight centre lies
  // 5.25 pixels from the middle, at (-3.15, -4.2).
  const double r = std::max(x1 - x0, y1 - y0) / 2 + 0.5;
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double len = std::hypot(rig.lightX, rig.lightY);
  // A zero light vector puts both gradient circles at the centre of the extents, which gives a
  // symmetric shading.
  const double lx = len > 0 ? rig.lightX / len : 0, ly = len > 0 ? rig.lightY / len : 0;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx + lx * r * 0.5, cy + ly * r * 0.5, 0,
                                                   cx + lx * r * 0.2, cy + ly * r * 0.2, r * 1.25);
  const RigRgb hi = shade(c, 0.38), lo = shade(c, -0.32);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  // Keeps the path so that paintPose can stroke the inner line along the same outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

void paintPose(cairo_t* cr, const CharacterRig& rig, const RigPose& pose, const PoseView& view) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const std::vector<Placed> placed = placeParts(cr, rig, pose, view);
  const RigRgb ink = rig.color(rig.outlineColor, view.colorSet);
  // The outline is converted to device pixels because every stroke below is drawn under the
  // identity matrix.
  const double outline = rig.outline * view.pixels;
  // Pass 1: the silhouette grown by the outline width, all in the outline colour.
  for (const Placed& p : placed) {
    for (const RigShape& s : rig.parts[p.part].shapes) {
      cairo_set_matrix(cr, &p.matrix);
      shapePath(cr, s);
      cairo_identity_matrix(cr);
      setRgb(cr, ink);
      if (s.kind == ShapeKind::Stroke) {
        cairo_set_line_width(cr, s.args[0] * view.pixels + 2 * outline);
      } else {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2 * outline);
      }
      cairo_stroke(cr);
    }
  }
  // Pass 2: the fills, each with a thin line where it overlaps what lies behind it.
  for (const Placed& p : placed) {
    for (const RigShape& s : rig.parts[p.part].shapes) {
      const RigRgb c = rig.color(s.color, view.colorSet);
      cairo_set_matrix(cr, &p.matrix);
      shapePath(cr, s);
      cairo_identity_matrix(cr);
      if (s.kind == ShapeKind::Stroke) {
        setRgb(cr, c);
        cairo_set_line_width(cr, s.args[0] * view.pixels);
        cairo_stroke(cr);
        continue;
      }
      if (s.flat) {
        setRgb(cr, c);
        cairo_fill_preserve(cr);
      } else {
        litFill(cr, rig, c);
      }
      if (s.noLine) {
        cairo_new_path(cr);
      } else {
        setRgb(cr, ink);
        // The inner line is centred on the shape's edge, so only a quarter of an outline width
        // spills over the part behind it.
        cairo_set_line_width(cr, outline * 0.5);
        cairo_stroke(cr);
      }
    }
  }
  cairo_restore(cr);
}

WriterFrame renderRigFrame(const CharacterRig& rig, const RigFrameDef& def) {
  // cairo creates the canvas fully transparent, and the view's default scale of RIG_PIXELS leaves
  // 192 device pixels, or 48 base pixels, on each side of the centre.
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvas, kCanvas);
  cairo_t* cr = cairo_create(canvas);
  PoseView view;
  view.x = view.y = kCanvas / 2;
  view.rotate = def.rotate;
  view.flip = def.flip;
  view.colorSet = def.colorSet;
  paintPose(cr, rig, rig.poses[static_cast<std::size_t>(def.pose)], view);
  cairo_destroy(cr);
  // Flushes pending drawing so that the raw pixel data read below is complete.
  cairo_surface_flush(canvas);

  // The bounding box of every pixel with any coverage.
  const unsigned char* data = cairo_image_surface_get_data(canvas);
  const int stride = cairo_image_surface_get_stride(canvas);
  int x0 = kCanvas, y0 = kCanvas, x1 = -1, y1 = -1;
  for (int y = 0; y < kCanvas; ++y) {
    for (int x = 0; x < kCanvas; ++x) {
      // Reads byte 3 of each four-byte pixel as its alpha; anything above zero counts, so the
      // faintest anti-aliased edge still widens the box.
      if (data[std::size_t(y) * stride + std::size_t(x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  // A box touching the border may have been clipped, so the frame is rejected. The canvas is
  // destroyed before the throw so that it is not leaked.
  if (x1 < 0 || x0 == 0 || y0 == 0 || x1 == kCanvas - 1 || y1 == kCanvas - 1) {
    cairo_surface_destroy(canvas);
    throw RigError(rig.path + ":" + std::to_string(def.line) + ": frame " +
                   std::to_string(def.number) +
                   (x1 < 0 ? " draws nothing" : " reaches the edge of its canvas"));
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  cairo_surface_t* crop = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cc = cairo_create(crop);
  // Painting the canvas at (-x0, -y0) copies the box into the new surface with its top-left corner
  // at (0, 0).
  cairo_set_source_surface(cc, canvas, -x0, -y0);
  cairo_paint(cc);
  cairo_destroy(cc);
  cairo_surface_destroy(canvas);

  WriterFrame f;
  f.hasImage = true;
  f.width = static_cast<std::uint32_t>(w);
  f.height = static_cast<std::uint32_t>(h);
  // Gives the crop's top-left corner relative to the centre, in device pixels; for x0 = 150 this
  // gives imageX = -42 and originX = 42.
  f.imageX = static_cast<float>(x0 - kCanvas / 2);
  f.imageY = static_cast<float>(y0 - kCanvas / 2);
  f.originX = -f.imageX;
  f.originY = -f.imageY;
  f.pixels = straightBgra(crop);
  cairo_surface_destroy(crop);
  return f;
}

}  // namespace vk::tools
