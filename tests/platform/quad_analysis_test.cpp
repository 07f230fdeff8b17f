// The drawing core's choices about a draw, worked out without a GPU: which rectangles are drawn
// texel for pixel, which rows a wave rectangle hands to the program, the letterbox, and the parts
// of a rectangle a cover mask leaves to draw (checked pixel by pixel against the mask).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gl/quad_analysis.h"

namespace vk {
namespace {

using namespace platform::gl;
using platform::CoverMask;
using platform::TexturedVertex;

// A rectangle as sprites are written: pixel edges at x - 0.5, u and v over [u0, u1] x [v0, v1].
void rectangle(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
               Quad& q) {
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q[i] = TexturedVertex{xs[i] - 0.5f, ys[i] - 0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, us[i], vs[i]};
  }
}

TEST(QuadAnalysis, TexelForPixelNeedsWholePixelsAndOneTexelEach) {
  struct Case {
    const char* what;
    float x, y, w, h, u0, v0, u1, v1;
    bool upright, texelForPixel, large;
  } cases[] = {
      {"a 64 x 32 texture shown whole", 10, 20, 64, 32, 0, 0, 1, 1, true, true, false},
      {"mirrored in x", 10, 20, 64, 32, 1, 0, 0, 1, true, true, false},
      {"its right half", 10, 20, 32, 32, 0.5f, 0, 1, 1, true, true, false},
      {"stretched twice", 10, 20, 128, 64, 0, 0, 1, 1, true, false, false},
      {"off the pixel grid", 10.25f, 20, 64, 32, 0, 0, 1, 1, true, false, false},
      {"wrapping past the texture", 10, 20, 128, 32, 0, 0, 2, 1, true, false, false},
      {"a 256 x 256 picture", 0, 0, 256, 256, 0, 0, 4, 8, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quad q;
    rectangle(c.x, c.y, c.w, c.h, c.u0, c.v0, c.u1, c.v1, q);
    EXPECT_EQ(uprightRectangle(q), c.upright);
    EXPECT_EQ(texelForPixel(q, 64, 32), c.texelForPixel);
    EXPECT_EQ(largeRectangle(q), c.large);
  }
  Quad sheared;
  rectangle(0, 0, 64, 32, 0, 0, 1, 1, sheared);
  sheared[2].x += 1.0f;
  EXPECT_FALSE(uprightRectangle(sheared));
  EXPECT_FALSE(texelForPixel(sheared, 64, 32));
}

TEST(QuadAnalysis, TheWaveBandCoversTheMovingRowsWithAMargin) {
  const platform::WaveRows rows{0.25f, 0.5f};
  Quad q;
  // 100 rows of image y 0..1 from screen row 40: moving rows 65..89, two rows of margin each side.
  rectangle(0, 40, 320, 100, 0, 0, 1, 1, q);
  RowBand band;
  ASSERT_TRUE(waveBand(q, rows, 1.0f, 960, band));
  EXPECT_EQ(band.first, 63);
  EXPECT_EQ(band.end, 92);
  // Flipped upside down the same rows move, counted from the bottom.
  rectangle(0, 40, 320, 100, 0, 1, 1, 0, q);
  ASSERT_TRUE(waveBand(q, rows, 1.0f, 960, band));
  EXPECT_EQ(band.first, 88);
  EXPECT_EQ(band.end, 117);
  // Near the bottom of the screen the band is clipped to the back buffer.
  rectangle(0, 900, 320, 200, 0, 0, 1, 1, q);
  ASSERT_TRUE(waveBand(q, rows, 1.0f, 960, band));
  EXPECT_EQ(band.first, 948);
  EXPECT_EQ(band.end, 960);
  // No v to go by: not a rectangle the band applies to.
  rectangle(0, 40, 320, 100, 0, 0.5f, 1, 0.5f, q);
  EXPECT_FALSE(waveBand(q, rows, 1.0f, 960, band));
  rectangle(0, 40, 320, 100, 0, 0, 1, 1, q);
  EXPECT_FALSE(waveBand(q, rows, 0.0f, 960, band));
}

TEST(QuadAnalysis, LetterboxKeepsTheAspectCentred) {
  struct Case {
    int dw, dh, x, y, w, h;
  } cases[] = {
      {1280, 960, 0, 0, 1280, 960},   {1920, 1080, 240, 0, 1440, 1080},
      {800, 1000, 0, 200, 800, 600},  {641, 480, 0, 0, 640, 480},
      {1, 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dw << " x " << c.dh);
    const Box box = letterbox(c.dw, c.dh, 1280, 960);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.w, c.w);
    EXPECT_EQ(box.h, c.h);
  }
}

TEST(QuadAnalysis, VisiblePartsAreExactlyTheUncoveredPixels) {
  CoverMask mask;
  for (int column = 3; column < 9; ++column) mask.cover(column, 2);
  mask.cover(0, 0);
  mask.cover(5, 3);
  mask.cover(39, 29);
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
  } cases[] = {
      {"across the covered row", 50, 40, 400, 150},
      {"reaching off the top left", -20, -10, 100, 40},
      {"the bottom right corner", 1200, 900, 1300, 1000},
      {"inside one covered cell", 100, 70, 120, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> drawn(1280 * 960, 0);
    forEachVisibleRect(&mask, 1280, 960, c.x0, c.y0, c.x1, c.y1, [&](int a, int b, int e, int d) {
      ASSERT_LT(a, e);
      ASSERT_LT(b, d);
      for (int y = b; y < d; ++y) {
        for (int x = a; x < e; ++x) ++drawn[static_cast<std::size_t>(y) * 1280 + x];
      }
    });
    bool anyCovered = false;
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 1280; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        const bool covered = mask.covered(x / 32, y / 32);
        anyCovered = anyCovered || (inside && covered);
        ASSERT_EQ(drawn[static_cast<std::size_t>(y) * 1280 + x], inside && !covered ? 1 : 0)
            << "pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(partlyCovered(&mask, c.x0, c.y0, c.x1, c.y1), anyCovered);
  }
  // A covered block leaves four rectangles around it, whatever the rows it spans: the rows above,
  // the block's rows left and right of it, the rows below.
  CoverMask block;
  for (int row = 10; row < 20; ++row) {
    for (int column = 5; column < 12; ++column) block.cover(column, row);
  }
  std::vector<std::array<int, 4>> parts;
  forEachVisibleRect(&block, 1280, 960, 0, 0, 1280, 960,
                     [&](int a, int b, int e, int d) { parts.push_back({a, b, e, d}); });
  std::sort(parts.begin(), parts.end());
  const std::vector<std::array<int, 4>> expected = {
      {0, 0, 1280, 320}, {0, 320, 160, 640}, {0, 640, 1280, 960}, {384, 320, 1280, 640}};
  EXPECT_EQ(parts, expected);
  // Without a mask, or over a back buffer of another size, the rectangle is drawn whole.
  int calls = 0;
  forEachVisibleRect(nullptr, 1280, 960, 0, 0, 100, 100, [&](int, int, int, int) { ++calls; });
  forEachVisibleRect(&mask, 640, 480, 0, 0, 100, 100, [&](int, int, int, int) { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(partlyCovered(nullptr, 0, 0, 1280, 960));
}

}  // namespace
}  // namespace vk
