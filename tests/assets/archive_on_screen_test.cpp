// The generated archives drawn by the real OpenGL path on SDL's off-screen driver: a licence card
// lands texel for texel at 1:1, and text shows each glyph's opaque texels at the pen position.
// With VESKORUN_SCREENSHOT=FILE.png a composed frame (background through the wave effect, the
// four faces) is also written for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/bitmap_font.h"
#include "assets/graphics_archive.h"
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

namespace vk {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;
// Generated archives are read from the build tree, so these tests need the content pipeline to
// have run first.
const std::string KPA = std::string(VESKORUN_BUILD_DIR) + "/data/kpa/";

class ArchiveOnScreenTest : public testing_support::OffscreenGl {
 protected:
  void SetUp() override {
    OffscreenGl::SetUp();
    // The tint is reset before each test so that a value left by another test cannot change the
    // colours compared below.
    globalTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The clear colour is opaque black, and readBack fills pixels_ only after flush has drawn the
  // queued commands; any texel that is not drawn reads as 0x000000.
  void render() {
    GraphicsDevice::clearTarget(0xFF000000u);
    DrawSystem::flush();
    readBack();
  }
  // Pixels are stored row by row, W to a row. The top byte is masked off so that only colour is
  // compared and alpha in the read-back buffer does not matter.
  std::uint32_t rgb(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * W + x] & 0xFFFFFFu; }
};

// Frame texels are four bytes each. Byte 2 goes to bits 16-23 and byte 0 to the low byte, so the
// value packs in the same order as rgb(): bytes {0x10, 0x20, 0x30, a} give 0x302010.
std::uint32_t texelRgb(const ArchiveFrame& f, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = &f.pixels[(std::size_t(y) * f.width + x) * 4];
  return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST_F(ArchiveOnScreenTest, LicenceCardLandsTexelForTexel) {
  auto* card = new GraphicsArchive(KPA + "vkx_license.kpa");
  ASSERT_TRUE(DrawSystem::registerResource(card));
  DrawCommand c;
  c.resource = card;
  // The licence frames are 1280x960 with image offset (-640, -480), so drawing at (640, 480) puts
  // texel (x, y) on screen pixel (x, y). The loop below relies on that and indexes the frame with
  // screen coordinates.
  c.position = Vec2(640, 480);
  c.tintMode = TINT_NONE;
  DrawSystem::queue(c, 0);
  render();
  const ArchiveFrame& f = card->frame(0);
  int wrong = 0;
  // Every third pixel in each direction is sampled, which still covers the whole card.
  for (int y = 0; y < H; y += 3) {
    for (int x = 0; x < W; x += 3) wrong += rgb(x, y) != texelRgb(f, x, y);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ArchiveOnScreenTest, TextShowsGlyphTexelsAtThePen) {
  auto* font = new BitmapFont(KPA + "vkx_font.kpa", programFontFaces().data(), font::FACE_COUNT);
  ASSERT_TRUE(DrawSystem::registerResource(font));
  const std::u16string text = u"V5";
  DrawSystem::queue(textCommand(font, Vec2(100, 200), text.c_str(), 0, TINT_NONE, Color(1, 1, 1, 1)), 0);
  render();
  const ArchiveFrame& f = font->frame(0);
  const GlyphRect& v = programFontFaces()[0].glyphs[static_cast<std::size_t>(font::glyphIndexOf(0, u'V'))];
  const GlyphRect& five = programFontFaces()[0].glyphs[static_cast<std::size_t>(font::glyphIndexOf(0, u'5'))];
  int opaque = 0, wrong = 0;
  // The pen starts at x 100 for 'V', and '5' starts right after V's width, so the layout is
  // expected to add no spacing between the two glyphs.
  for (const auto& [rect, penX] : {std::pair{v, 100u}, std::pair{five, 100u + v.width}}) {
    for (std::uint32_t y = 0; y < rect.height; ++y) {
      for (std::uint32_t x = 0; x < rect.width; ++x) {
        // Only fully opaque texels are checked, because partly transparent ones blend with the
        // black clear colour and would not match the texel.
        if (f.pixels[(std::size_t(rect.y + y) * f.width + rect.x + x) * 4 + 3] != 255) continue;
        ++opaque;
        wrong += rgb(static_cast<int>(penX + x), static_cast<int>(200 + y)) != texelRgb(f, rect.x + x, rect.y + y);
      }
    }
  }
  // A minimum count keeps the test from passing when no texel qualifies, for example with an empty
  // glyph rect.
  EXPECT_GT(opaque, 200);
  EXPECT_EQ(wrong, 0);
}

TEST_F(ArchiveOnScreenTest, ComposedFrameForALook) {
  auto* background = new GraphicsArchive(KPA + "vkx_backgrounds.kpa");
  auto* font = new BitmapFont(KPA + "vkx_font.kpa", programFontFaces().data(), font::FACE_COUNT);
  ASSERT_TRUE(DrawSystem::registerResource(background));
  ASSERT_TRUE(DrawSystem::registerResource(font));
  DrawCommand bg;
  bg.resource = background;
  bg.effectPass = 0;
  DrawSystem::queue(bg, 7);
  WaveEffect::setParameter("wave", -30.0f);
  const std::u16string lines[4] = {u"STAGE SELECT\n\t1. EMBER HILLS\n\t2. \"TIDE\" WORKS",
                                   u"SCORE\t001230\nTIME 0:42", u"VESKORUN", u"© THE VESKORUN PROJECT (2026) *"};
  // Each of the four faces gets its own line of text at its own height.
  const float ys[4] = {560, 760, 120, 900};
  for (int face = 0; face < 4; ++face) {
    DrawSystem::queue(textCommand(font, Vec2(80, ys[face]), lines[face].c_str(),
                                  static_cast<std::uint16_t>(face), TINT_NONE, Color(1, 1, 1, 1)), 0);
  }
  render();
  // Above the wave band the background drawn through the effect is its image, unchanged.
  int wrong = 0;
  // Row 300 lies above rows 352..479, the band the background test names as the one the wave
  // shifts, so there the effect pass must reproduce the image exactly.
  for (int x = 0; x < W; ++x) wrong += rgb(x, 300) != texelRgb(background->frame(0), x, 300);
  EXPECT_EQ(wrong, 0);
  const char* out = std::getenv("VESKORUN_SCREENSHOT");
  // Without the variable no file is written, and the test ends after the check.
  if (out == nullptr) return;
  std::vector<unsigned char> rgbBytes;
  // Each packed pixel becomes three bytes, red, green and blue, with the top byte dropped, to
  // match the three channels given to writePng.
  for (std::uint32_t p : pixels_) {
    rgbBytes.push_back(static_cast<unsigned char>(p >> 16));
    rgbBytes.push_back(static_cast<unsigned char>(p >> 8));
    rgbBytes.push_back(static_cast<unsigned char>(p));
  }
  ASSERT_TRUE(testing_support::writePng(out, W, H, 3, rgbBytes.data()));
}

}  // namespace
}  // namespace vk
