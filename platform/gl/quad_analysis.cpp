#include "platform/gl/quad_analysis.h"

#include <cmath>

namespace vk::platform::gl {

namespace {

bool whole(float value) { return std::floor(value) == value; }

bool inUnitRange(float value) { return value >= 0.0f && value <= 1.0f; }

// Rows of margin drawn through the wave program although they cannot move, so that rounding in
// finding the band's rows never lets a moving row be drawn plainly.
constexpr double kWaveMarginRows = 2.0;

}  // namespace

bool uprightRectangle(const Quad& q) {
  return q[0].y == q[1].y && q[2].y == q[3].y && q[1].x == q[2].x && q[3].x == q[0].x &&
         q[0].x != q[1].x && q[0].y != q[3].y && q[0].v == q[1].v && q[2].v == q[3].v &&
         q[1].u == q[2].u && q[3].u == q[0].u;
}

bool largeRectangle(const Quad& q) {
  const float width = std::fabs(q[1].x - q[0].x) + std::fabs(q[3].x - q[0].x);
  const float height = std::fabs(q[3].y - q[0].y) + std::fabs(q[1].y - q[0].y);
  return width * height >= 256.0f * 256.0f;
}

bool texelForPixel(const Quad& q, int textureWidth, int textureHeight) {
  if (!uprightRectangle(q)) return false;
  if (!inUnitRange(q[0].u) || !inUnitRange(q[1].u) || !inUnitRange(q[0].v) ||
      !inUnitRange(q[3].v)) {
    return false;
  }
  const float tw = static_cast<float>(textureWidth);
  const float th = static_cast<float>(textureHeight);
  return whole(q[0].x + 0.5f) && whole(q[0].y + 0.5f) && whole(q[1].x + 0.5f) &&
         whole(q[3].y + 0.5f) && whole(q[0].u * tw) && whole(q[0].v * th) &&
         std::fabs((q[1].u - q[0].u) * tw) == std::fabs(q[1].x - q[0].x) &&
         std::fabs((q[3].v - q[0].v) * th) == std::fabs(q[3].y - q[0].y);
}

bool waveBand(const Quad& q, const WaveRows& rows, float texscaleY, int height, RowBand& band) {
  if (!uprightRectangle(q) || texscaleY == 0.0f) return false;
  // v runs linearly from q[0].v on the row edge y0 to q[3].v on the row edge y1; image y is
  // v / texscale_y. The pixel rows whose image y can fall in [top, bottom) lie between ya and yb.
  const double y0 = q[0].y, y1 = q[3].y, v0 = q[0].v, v1 = q[3].v;
  if (v1 == v0) return false;
  const double perV = (y1 - y0) / (v1 - v0);
  const double ya = y0 + (static_cast<double>(rows.top) * texscaleY - v0) * perV;
  const double yb = y0 + (static_cast<double>(rows.bottom) * texscaleY - v0) * perV;
  // Pixel row r spans r - 0.5 .. r + 0.5: rows [first, end) take the program, with the margin.
  const double first = std::floor(std::min(ya, yb) - kWaveMarginRows + 0.5);
  const double end = std::ceil(std::max(ya, yb) + kWaveMarginRows + 0.5);
  band.first = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(height)));
  band.end = static_cast<int>(std::clamp(end, 0.0, static_cast<double>(height)));
  return true;
}

void polygonModeIndices(FillMode fill, bool fan, const float* xy, int vertexCount, CullMode cull,
                        std::vector<std::uint32_t>& out) {
  out.clear();
  const auto triangle = [&](int a, int b, int c) {
    // Twice the signed area with y down: positive when the triangle turns clockwise on screen.
    // A triangle of no area faces neither way and is culled whenever culling is on.
    const double area = (static_cast<double>(xy[2 * b]) - xy[2 * a]) *
                            (static_cast<double>(xy[2 * c + 1]) - xy[2 * a + 1]) -
                        (static_cast<double>(xy[2 * c]) - xy[2 * a]) *
                            (static_cast<double>(xy[2 * b + 1]) - xy[2 * a + 1]);
    if ((cull == CullMode::CounterClockwise && !(area > 0.0)) ||
        (cull == CullMode::Clockwise && !(area < 0.0))) {
      return;
    }
    const std::uint32_t v[3] = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                static_cast<std::uint32_t>(c)};
    if (fill == FillMode::Points) {
      out.insert(out.end(), v, v + 3);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      out.push_back(v[i]);
      out.push_back(v[(i + 1) % 3]);
    }
  };
  if (fan) {
    for (int i = 1; i + 1 < vertexCount; ++i) triangle(0, i, i + 1);
  } else {
    for (int i = 0; i + 2 < vertexCount; i += 3) triangle(i, i + 1, i + 2);
  }
}

Box letterbox(int drawableW, int drawableH, int bufferW, int bufferH) {
  Box box;
  const long long byWidth = static_cast<long long>(drawableW) * bufferH;
  const long long byHeight = static_cast<long long>(drawableH) * bufferW;
  if (byWidth <= byHeight) {
    box.w = drawableW;
    box.h = static_cast<int>(byWidth / bufferW);
  } else {
    box.h = drawableH;
    box.w = static_cast<int>(byHeight / bufferH);
  }
  box.x = (drawableW - box.w) / 2;
  box.y = (drawableH - box.h) / 2;
  return box;
}

bool partlyCovered(const CoverMask* cover, int x0, int y0, int x1, int y1) {
  if (cover == nullptr) return false;
  constexpr int kCell = CoverMask::CELL;
  for (int row = std::max(y0, 0) / kCell; row < CoverMask::ROWS && row * kCell < y1; ++row) {
    for (int column = std::max(x0, 0) / kCell; column < CoverMask::COLUMNS && column * kCell < x1;
         ++column) {
      if (cover->covered(column, row)) return true;
    }
  }
  return false;
}

}  // namespace vk::platform::gl
