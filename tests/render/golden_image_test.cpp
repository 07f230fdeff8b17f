// Frames rendered by the real OpenGL path on SDL's off-screen driver (Mesa, no X server): pixel-
// exact placement at 1:1, a mirrored sprite that is not culled, normal and additive blending, layer
// order, the overlay polygon against a stored golden image, and the wave band row by row against
// the effect's formula. VESKORUN_UPDATE_GOLDEN=1 rewrites the golden image instead of comparing
// (tools/dev/update_goldens.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "render/wave_effect.h"
#include "core/engine_hooks.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "support/golden_png.h"
#include "support/offscreen_gl.h"
#include "tools/draw_check/check_scene.h"

namespace vk {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

class GoldenTest : public testing_support::OffscreenGl {
 protected:
  void SetUp() override {
    OffscreenGl::SetUp();
    globalTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
  void render() {
    draw_check::drawQueued();
    readBack();
  }
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * W + x]; }
};

TEST_F(GoldenTest, CheckSceneMatchesItsGoldenImage) {
  draw_check::queueCheckScene();
  render();

  // Independently of the golden image: the pattern lands texel for texel at (8, 8), and the
  // mirrored copy (not culled away) covers x 40..55 reversed.
  const std::vector<std::uint32_t> pattern = draw_check::patternTexels();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(pixel(8 + x, 8 + y), pattern[y * 16 + x]) << x << "," << y;
      ASSERT_EQ(pixel(40 + x, 8 + y), pattern[y * 16 + (15 - x)]) << x << "," << y;
    }
  }
  EXPECT_EQ(pixel(7, 8), 0xFF203040u);
  EXPECT_EQ(pixel(24, 8), 0xFF203040u);
  EXPECT_EQ(pixel(8, 24), 0xFF203040u);

  // Half red over green: normal gives about (128, 80, 0), additive about (128, 160, 0).
  const std::uint32_t normal = pixel(30, 66);
  const std::uint32_t additive = pixel(70, 66);
  EXPECT_NEAR(static_cast<int>((normal >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>((normal >> 8) & 0xFF), 80, 2);
  EXPECT_NEAR(static_cast<int>((additive >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>((additive >> 8) & 0xFF), 160, 2);
  // Same layer: the pattern (queued first) covers the green square (queued second).
  EXPECT_EQ(pixel(101, 61), pattern[1 * 16 + 1]);

  const std::string path = std::string(VESKORUN_SOURCE_DIR) + "/tests/golden/check_scene.png";
  constexpr int CW = 160;
  constexpr int CH = 120;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(CW) * CH * 4);
  for (int y = 0; y < CH; ++y) {
    for (int x = 0; x < CW; ++x) {
      const std::uint32_t p = pixel(x, y);
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * CW + x) * 4];
      out[0] = static_cast<unsigned char>(p >> 16);
      out[1] = static_cast<unsigned char>(p >> 8);
      out[2] = static_cast<unsigned char>(p);
      out[3] = 255;  // the back buffer's alpha is not shown
    }
  }
  testing_support::compareWithGoldenPng(path, CW, CH, rgba, 4);
}

// The shift in texels of a 1280-texel-wide image for back-buffer row r, by the effect's formula.
double waveShiftTexels(int row, float wave) {
  const double y = (row + 0.5) / H;
  const double offset = y * 512.0 + wave / 18.0;
  const double r = std::fmod(std::fabs(offset) / 6.283185, 10.0);
  const double s = ((r >= 2.0 && r < 4.0) || r >= 8.0) ? std::cos(offset / 2.0) : std::cos(offset);
  if (y < 0.366666 || y >= 0.5) return 0.0;
  return s * 0.000625 * W;
}

TEST_F(GoldenTest, WaveShiftsOnlyItsBandByTheFormula) {
  ASSERT_TRUE(WaveEffect::exists());
  draw_check::queueWaveScene(false);
  render();
  const std::vector<std::uint32_t> plain = pixels_;

  const float wave = -37.0f;
  WaveEffect::setParameter("wave", wave);
  draw_check::queueWaveScene(true);
  render();

  int bandRows = 0;
  int movedRows = 0;
  for (int row = 0; row < H; ++row) {
    const double shift = waveShiftTexels(row, wave);
    const bool inBand = row >= 352 && row < 480;
    ASSERT_EQ(shift != 0.0, inBand) << row;
    if (!inBand) {
      for (int x = 0; x < W; ++x) {
        ASSERT_EQ(pixel(x, row), plain[static_cast<std::size_t>(row) * W + x]) << x << "," << row;
      }
      continue;
    }
    ++bandRows;
    if (std::fabs(shift) > 0.25) ++movedRows;
    // Red climbs 16 per texel inside each run of 16 columns; linear filtering between neighbours
    // gives 16 x (column + shift) away from a run's ends.
    for (int x = 16; x < W - 16; ++x) {
      const int inRun = x % 16;
      if (inRun == 0 || inRun == 15) continue;
      const double expected = 16.0 * (inRun + shift);
      const int red = static_cast<int>((pixel(x, row) >> 16) & 0xFF);
      ASSERT_NEAR(red, expected, 2.0) << "column " << x << " row " << row << " shift " << shift;
    }
  }
  EXPECT_EQ(bandRows, 128);
  EXPECT_GT(movedRows, 32);  // the wave really moves rows by a visible fraction of a texel
}

TEST_F(GoldenTest, WithoutTheEffectTheBandIsDrawnPlainly) {
  draw_check::queueWaveScene(false);
  render();
  const std::vector<std::uint32_t> plain = pixels_;
  WaveEffect::release();
  WaveEffect::setParameter("wave", -37.0f);
  draw_check::queueWaveScene(true);
  render();
  EXPECT_TRUE(pixels_ == plain);
  EXPECT_EQ((pixel(5, 400) >> 16) & 0xFF, 80u);  // 16 x 5, unmoved
}

}  // namespace
}  // namespace vk
