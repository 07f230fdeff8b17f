// What the drawing core works out about a draw before issuing it, without touching the graphics
// API: the shape of a four-vertex textured fan (upright rectangle, texel for pixel, large), the
// rows a wave rectangle can move, the letterbox of a presented frame, and the parts of a pixel
// rectangle a cover mask leaves visible. Pure functions, so the choices are tested natively.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics_port.h"

namespace vk::platform::gl {

using Quad = TexturedVertex[4];

// A four-vertex fan whose edges 0-1 and 2-3 are rows and 1-2 and 3-0 columns on screen, with v
// constant along the rows and u along the columns: an upright rectangle, perhaps mirrored.
bool uprightRectangle(const Quad& q);

// Tiles pay for their extra draws only over large pictures (256 x 256 pixels or more); a sprite is
// drawn in one go.
bool largeRectangle(const Quad& q);

// An upright rectangle drawn texel for pixel: its edges on pixel edges (x + 0.5 whole), one texel
// per pixel in both directions, texel edges at its corners and all of it inside the texture.
// Every pixel centre then samples a texel centre, where linear filtering returns that texel alone
// and no addressing mode comes into play.
bool texelForPixel(const Quad& q, int textureWidth, int textureHeight);

// Pixel rows [first, end) of an upright rectangle that the wave program must draw: those whose
// image y (v / texscaleY) can fall in rows, plus a margin of two rows, clipped to [0, height).
// False when the rectangle's v does not vary (it cannot be split by rows).
struct RowBand {
  int first = 0;
  int end = 0;
};
bool waveBand(const Quad& q, const WaveRows& rows, float texscaleY, int height, RowBand& band);

// Where polygon modes are missing (ES), the vertex indices that draw a wireframe fill as GL_LINES
// (each triangle's three edges) or a point fill as GL_POINTS (each triangle's three vertices),
// triangles numbered as a fan (fan) or a list, positions x, y per vertex. Triangles the cull mode
// removes are left out, as polygon modes cull before they rasterise; shared edges and vertices
// come once per triangle, as polygon modes draw them.
void polygonModeIndices(FillMode fill, bool fan, const float* xy, int vertexCount, CullMode cull,
                        std::vector<std::uint32_t>& out);

// The largest rectangle of the buffer's aspect centred in the drawable.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};
Box letterbox(int drawableW, int drawableH, int bufferW, int bufferH);

// Some cell under the pixel rectangle [x0, x1) x [y0, y1) is covered.
bool partlyCovered(const CoverMask* cover, int x0, int y0, int x1, int y1);

// Calls draw(x0, y0, x1, y1) for the parts of the pixel rectangle [x0, x1) x [y0, y1), clipped to
// the buffer, that the cover mask leaves visible (the whole rectangle without a mask or when the
// buffer is not the mask's 1280 x 960): runs of visible cells along each row of cells, where the
// same run continues on the following rows drawn once as one rectangle over all of them (each
// draw under the scissor costs the rasteriser a pass over its triangles).
template <class Draw>
void forEachVisibleRect(const CoverMask* cover, int bufferW, int bufferH, int x0, int y0, int x1,
                        int y1, Draw draw) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, bufferW);
  y1 = std::min(y1, bufferH);
  if (x1 <= x0 || y1 <= y0) return;
  constexpr int kCell = CoverMask::CELL;
  if (cover == nullptr || bufferW != CoverMask::COLUMNS * kCell ||
      bufferH != CoverMask::ROWS * kCell) {
    draw(x0, y0, x1, y1);
    return;
  }
  // Runs still open: their columns [first, end) and the top pixel row they started on.
  struct Run {
    int first, end, top;
  };
  std::vector<Run> open, next;
  const auto close = [&](const Run& r, int bottom) {
    draw(std::max(x0, r.first * kCell), r.top, std::min(x1, r.end * kCell), bottom);
  };
  for (int row = y0 / kCell; row * kCell < y1; ++row) {
    const int ry0 = std::max(y0, row * kCell);
    next.clear();
    int column = x0 / kCell;
    while (column * kCell < x1) {
      if (cover->covered(column, row)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end * kCell < x1 && !cover->covered(end, row)) ++end;
      // Runs of a row come left to right, so an open run with the same columns is found in order.
      const auto same = std::find_if(open.begin(), open.end(), [&](const Run& r) {
        return r.first == column && r.end == end;
      });
      next.push_back(Run{column, end, same != open.end() ? same->top : ry0});
      if (same != open.end()) same->end = -1;  // carried on: not closed below
      column = end;
    }
    for (const Run& r : open) {
      if (r.end >= 0) close(r, ry0);
    }
    open.swap(next);
  }
  for (const Run& r : open) close(r, y1);
}

}  // namespace vk::platform::gl
