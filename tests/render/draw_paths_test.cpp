// The OpenGL device takes short cuts that must not change a pixel: a rectangle drawn texel for
// pixel samples the nearest texel and is drawn tile by tile (wholly transparent tiles left out,
// wholly opaque ones without blending), what opaque pictures drawn later cover is left out, an
// opaque rectangle is drawn without blending, a rectangle
// drawn through the wave program runs the program only on the rows it can move, and a window of
// the back buffer's size is drawn into directly
// instead of through the off-screen target. Each is compared with the long way round: the same two
// triangles given as a triangle list (which the device draws as they come), or the same frame
// drawn off-screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "assets/archive_parser.h"
#include "assets/graphics_archive.h"
#include "core/constants.h"
#include "platform/display.h"
#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "render/graphics_device.h"
#include "render/wave_effect.h"
#include "support/offscreen_gl.h"
#include "tools/draw_check/check_scene.h"
#include "tools/kpa/archive_writer.h"

namespace vk {
namespace {

using platform::TexturedVertex;

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

struct Placement {
  const char* name;
  float x, y;          // the rectangle's top-left pixel edge
  float w, h;          // its size in pixels (negative: mirrored)
  int textureW, textureH;
  float su, sv;        // the part of the texture it shows
  bool opaque;
};

class DrawPathsTest : public testing_support::OffscreenGl {
 protected:
  platform::GraphicsPort& port() { return platform::current().graphics(); }

  // Random texels; opaque ones have alpha 0xFF throughout.
  platform::TextureId noiseTexture(int w, int h, unsigned seed, bool opaque = false) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& t : texels) {
      t = static_cast<std::uint32_t>(random()) | (opaque ? 0xFF000000u : 0u);
    }
    const platform::TextureId id = port().createTexture(w, h);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(port().updateTexture(id, 0, 0, w, h, texels.data(), w));
    textures_.push_back(id);
    return id;
  }

  // The rectangle's four corners as the sprite drawing writes them (positions less half a pixel).
  static void corners(const Placement& p, TexturedVertex (&q)[4]) {
    const float x0 = p.w < 0 ? p.x - p.w : p.x;
    const float y0 = p.h < 0 ? p.y - p.h : p.y;
    const float xs[4] = {x0, x0 + p.w, x0 + p.w, x0};
    const float ys[4] = {y0, y0, y0 + p.h, y0 + p.h};
    const float us[4] = {0.0f, p.su, p.su, 0.0f};
    const float vs[4] = {0.0f, 0.0f, p.sv, p.sv};
    for (int i = 0; i < 4; ++i) {
      q[i] = TexturedVertex{xs[i] - 0.5f, ys[i] - 0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, us[i], vs[i]};
    }
  }

  // Clears, draws q either as a two-triangle fan or as the same two triangles in a list, reads
  // the frame back.
  std::vector<std::uint32_t> draw(const TexturedVertex (&q)[4], platform::TextureId texture,
                                  bool wave, bool asList) {
    const TexturedVertex list[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    const platform::VertexBufferId buffer =
        port().createVertexBuffer(platform::VertexFormat::Textured, 6);
    EXPECT_NE(buffer, 0u);
    platform::DrawState state;
    state.cull = platform::CullMode::None;
    state.texture = texture;
    state.waveEffect = wave;
    port().clear(0xFF102030u);
    port().beginBatch();
    if (asList) {
      EXPECT_TRUE(port().writeVertices(buffer, list, 6));
      port().drawTriangles(buffer, 2, state);
    } else {
      EXPECT_TRUE(port().writeVertices(buffer, q, 4));
      port().drawFan(buffer, 2, state);
    }
    port().endBatch();
    readBack();
    port().releaseVertexBuffer(buffer);
    return pixels_;
  }

  static int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
  }

  void TearDown() override {
    if (backend_) {
      for (platform::TextureId id : textures_) port().releaseTexture(id);
    }
    OffscreenGl::TearDown();
  }

  std::vector<platform::TextureId> textures_;
};

TEST_F(DrawPathsTest, TexelForPixelRectanglesDrawAsLinearFilteringDoes) {
  const Placement cases[] = {
      {"whole texture", 40.0f, 30.0f, 64.0f, 48.0f, 64, 48, 1.0f, 1.0f, false},
      {"opaque texture", 40.0f, 30.0f, 64.0f, 48.0f, 64, 48, 1.0f, 1.0f, true},
      {"part of a larger texture", 301.0f, 177.0f, 40.0f, 24.0f, 64, 64, 0.625f, 0.375f, false},
      {"mirrored in x", 500.0f, 600.0f, -64.0f, 48.0f, 64, 48, 1.0f, 1.0f, false},
      {"mirrored in both", 900.0f, 700.0f, -40.0f, -24.0f, 64, 64, 0.625f, 0.375f, true},
      {"off the left and top edges", -20.0f, -10.0f, 64.0f, 48.0f, 64, 48, 1.0f, 1.0f, false},
      // Not texel for pixel: drawn with linear filtering either way.
      {"half a pixel off", 80.5f, 90.0f, 64.0f, 48.0f, 64, 48, 1.0f, 1.0f, false},
      {"scaled by two", 120.0f, 400.0f, 128.0f, 96.0f, 64, 48, 1.0f, 1.0f, true},
      {"repeated twice", 600.0f, 40.0f, 128.0f, 48.0f, 64, 48, 2.0f, 1.0f, false},
  };
  unsigned seed = 1;
  for (const Placement& p : cases) {
    SCOPED_TRACE(p.name);
    const platform::TextureId texture = noiseTexture(p.textureW, p.textureH, seed++, p.opaque);
    TexturedVertex q[4];
    corners(p, q);
    const std::vector<std::uint32_t> fan = draw(q, texture, false, false);
    const std::vector<std::uint32_t> list = draw(q, texture, false, true);
    EXPECT_EQ(differing(fan, list), 0);
    EXPECT_NE(fan[static_cast<std::size_t>(H / 2) * W + W / 2], 0u);
  }
}

// Alpha in regions that fall on tile boundaries and across them: a transparent band of columns, an
// opaque band, random alpha, a transparent area with one barely visible texel, a transparent band
// of rows.
std::vector<std::uint32_t> regionTexels(int w, int h) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t alpha = 0;
      if (x >= 40 && x < 100) alpha = 0xFF;
      if (x >= 100 && x < 140) alpha = random() & 0xFF;
      if (x == 170 && y == 70) alpha = 0x01;
      if (y >= 64 && y < 96) alpha = 0;
      texels[static_cast<std::size_t>(y) * w + x] = (alpha << 24) | (random() & 0xFFFFFFu);
    }
  }
  return texels;
}

TEST_F(DrawPathsTest, TransparentAndOpaqueTilesDrawAsTheWholeRectangleDoes) {
  // Pictures of at least 256 x 256 pixels are drawn by tiles; smaller ones in one go.
  constexpr int kW = 400, kH = 256;
  const std::vector<std::uint32_t> texels = regionTexels(kW, kH);
  const platform::TextureId texture = port().createTexture(kW, kH);
  ASSERT_NE(texture, 0u);
  ASSERT_TRUE(port().updateTexture(texture, 0, 0, kW, kH, texels.data(), kW));
  textures_.push_back(texture);
  struct Case {
    Placement p;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {{"whole texture", 40.0f, 30.0f, 400.0f, 256.0f, kW, kH, 1.0f, 1.0f, false}, 0xFFFFFFFFu},
      {{"part of the texture", 301.0f, 177.0f, 300.0f, 224.0f, kW, kH, 0.75f, 0.875f, false},
       0xFFFFFFFFu},
      {{"mirrored in x", 500.0f, 600.0f, -400.0f, 256.0f, kW, kH, 1.0f, 1.0f, false},
       0xFFC08040u},
      {{"mirrored in both", 900.0f, 700.0f, -400.0f, -256.0f, kW, kH, 1.0f, 1.0f, false},
       0xFFFFFFFFu},
      {{"off the left and bottom edges", -70.0f, 880.0f, 400.0f, 256.0f, kW, kH, 1.0f, 1.0f,
        false},
       0xFFFFFFFFu},
      {{"translucent colour: opaque tiles blend", 40.0f, 30.0f, 400.0f, 256.0f, kW, kH, 1.0f,
        1.0f, false},
       0x80FFFFFFu},
      {{"a sprite-sized rectangle, drawn in one go", 640.0f, 100.0f, 200.0f, 128.0f, kW, kH,
        0.5f, 0.5f, false},
       0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.name);
    TexturedVertex q[4];
    corners(c.p, q);
    for (TexturedVertex& v : q) v.color = c.colour;
    const std::vector<std::uint32_t> tiles = draw(q, texture, false, false);
    const std::vector<std::uint32_t> whole = draw(q, texture, false, true);
    EXPECT_EQ(differing(tiles, whole), 0);
  }
  // The first case's opaque band shows its texels (the short cut did draw it).
  TexturedVertex q[4];
  corners(cases[0].p, q);
  const std::vector<std::uint32_t> frame = draw(q, texture, false, false);
  EXPECT_EQ(frame[static_cast<std::size_t>(30 + 10) * W + 40 + 50], texels[10 * kW + 50]);
  EXPECT_EQ(frame[static_cast<std::size_t>(30 + 10) * W + 40 + 10], 0xFF102030u);
}

// A frame of random colours whose alpha alphaAt(x, y) gives, centred on its drawing point.
template <class AlphaAt>
tools::WriterFrame randomFrame(std::uint32_t w, std::uint32_t h, unsigned seed, AlphaAt alphaAt) {
  std::mt19937 random(seed);
  tools::WriterFrame f;
  f.hasImage = true;
  f.width = w;
  f.height = h;
  f.originX = static_cast<float>(w / 2);
  f.originY = static_cast<float>(h / 2);
  f.imageX = -f.originX;
  f.imageY = -f.originY;
  f.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &f.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      const std::uint32_t bits = static_cast<std::uint32_t>(random());
      p[0] = static_cast<std::uint8_t>(bits);
      p[1] = static_cast<std::uint8_t>(bits >> 8);
      p[2] = static_cast<std::uint8_t>(bits >> 16);
      p[3] = alphaAt(x, y);
    }
  }
  return f;
}

TEST_F(DrawPathsTest, WhatOpaquePicturesCoverIsLeftOutWithoutChangingAPixel) {
  ASSERT_TRUE(WaveEffect::exists());
  tools::WriterArchive a;
  a.identifier = 0x7E57;
  // 0: the background (opaque); 1: a stage picture, sky transparent, ground opaque but for a
  // soft band and a hole; 2: an opaque sprite; 3: a half-transparent sprite.
  a.frames.push_back(randomFrame(1280, 960, 1, [](std::uint32_t, std::uint32_t) { return 0xFF; }));
  a.frames.push_back(randomFrame(1280, 960, 2, [](std::uint32_t x, std::uint32_t y) -> std::uint8_t {
    if (y < 300) return 0;
    if (y < 340) return static_cast<std::uint8_t>(y * 7);
    if (x >= 700 && x < 760 && y >= 600 && y < 650) return 0;
    return 0xFF;
  }));
  a.frames.push_back(randomFrame(200, 100, 3, [](std::uint32_t, std::uint32_t) { return 0xFF; }));
  a.frames.push_back(randomFrame(64, 64, 4, [](std::uint32_t x, std::uint32_t) {
    return static_cast<std::uint8_t>(x * 4);
  }));
  const std::vector<std::uint8_t> bytes = tools::writeArchive(a);
  ASSERT_TRUE(DrawSystem::registerResource(new GraphicsArchive(parseArchive(bytes))));
  DeviceResource* archive = DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, 0x7E57);
  ASSERT_NE(archive, nullptr);

  struct Item {
    int frame;
    float x, y;
    int layer;
    int effectPass;
    std::uint32_t colour;
  };
  // Within a layer the first queued is drawn last: the two sprites lie on the background, under
  // the picture.
  const Item items[] = {
      {3, 300.5f, 650.0f, 7, -1, 0xFFFFFFFFu},     // half a pixel off, partly under the ground
      {3, 732.0f, 620.0f, 7, -1, 0xFFFFFFFFu},     // seen through the hole
      {0, 640.0f, 480.0f, 7, 0, 0xFFFFFFFFu},      // through the wave, mostly under the ground
      {1, 640.0f, 480.0f, 6, -1, 0xFFFFFFFFu},     // the picture covering them
      {2, 400.0f, 700.0f, 3, -1, 0x80FFFFFFu},     // translucent: covers nothing
      {2, 1000.0f, 800.0f, 2, -1, 0xFFFFFFFFu},    // covers part of the picture
      {2, 50.0f, 20.0f, 1, -1, 0xFFFFFFFFu},       // off the top left: covers the sky's corner
  };
  WaveEffect::setParameter("wave", -21.0f);
  const auto frame = [&](bool skipping) {
    DrawSystem::clearQueue();
    for (const Item& item : items) {
      DrawCommand c;
      c.resource = archive;
      c.frame = static_cast<std::uint16_t>(item.frame);
      c.position = Vec2(item.x, item.y);
      c.effectPass = item.effectPass;
      c.tintMode = TINT_NONE;
      c.color = Color::fromArgb(item.colour);
      DrawSystem::queue(c, item.layer);
    }
    DrawSystem::setCoverSkipping(skipping);
    draw_check::drawQueued();
    readBack();
    return pixels_;
  };
  const bool wasSkipping = DrawSystem::coverSkipping();
  const std::vector<std::uint32_t> skipped = frame(true);
  const int coveredCells = DrawSystem::lastCoveredCells();
  const std::vector<std::uint32_t> plain = frame(false);
  DrawSystem::setCoverSkipping(wasSkipping);
  DrawSystem::clearQueue();
  // Under the picture, the ground's cells (rows 11 to 29, 40 each, less the 9 the hole touches)
  // are covered for the background and each sprite (the opaque sprite's 10 cells lie within
  // them); the opaque sprite covers its 10 cells for the picture and the translucent sprite. The
  // sprite off the top left edge (pixels -50..149 by -30..69) wholly holds the cells of columns 0
  // to 3 and rows 0 and 1, 8 cells, which it covers for all six commands drawn before it.
  EXPECT_EQ(coveredCells, 3 * (19 * 40 - 9) + 2 * 10 + 6 * 8);
  EXPECT_EQ(differing(skipped, plain), 0);
}

TEST_F(DrawPathsTest, WaveRectanglesDrawAsTheWholeProgramDoes) {
  ASSERT_TRUE(WaveEffect::exists());
  const Placement cases[] = {
      {"the screen", 0.0f, 0.0f, 1280.0f, 960.0f, 1280, 960, 1.0f, 1.0f, false},
      {"the screen, opaque", 0.0f, 0.0f, 1280.0f, 960.0f, 1280, 960, 1.0f, 1.0f, true},
      {"part of a texture", 100.0f, 250.0f, 200.0f, 300.0f, 256, 512, 0.78125f, 0.5859375f,
       true},
      {"mirrored in y", 640.0f, 100.0f, 256.0f, -512.0f, 256, 512, 1.0f, 1.0f, false},
      {"half a pixel off", 700.5f, 300.0f, 256.0f, 512.0f, 256, 512, 1.0f, 1.0f, true},
      {"band above the screen", 0.0f, -400.0f, 256.0f, 512.0f, 256, 512, 1.0f, 1.0f, false},
  };
  const float waves[] = {0.0f, -37.0f, -1000.0f};
  unsigned seed = 11;
  for (const Placement& p : cases) {
    const platform::TextureId texture = noiseTexture(p.textureW, p.textureH, seed++, p.opaque);
    TexturedVertex q[4];
    corners(p, q);
    for (const float wave : waves) {
      SCOPED_TRACE(::testing::Message() << p.name << ", wave " << wave);
      port().setWaveParameter("wave", wave);
      port().setWaveParameter("texscale_x", p.su);
      port().setWaveParameter("texscale_y", p.sv);
      const std::vector<std::uint32_t> pieces = draw(q, texture, true, false);
      const std::vector<std::uint32_t> whole = draw(q, texture, true, true);
      EXPECT_EQ(differing(pieces, whole), 0);
    }
  }
}

// Drawn into the window, the rasteriser flips rows that the off-screen target keeps, which moves
// interpolated texture coordinates by a rounding step. Texel-centred drawing does not notice; the
// wave band, where v is multiplied by 512 before a cosine, may differ by one level.
// No depth buffer is kept: a rectangle drawn over another at depth 0 shows as the depth test
// would have let it, and a write off depth 0, which the test would have judged, is refused and
// leaves the buffer drawing what it held.
TEST_F(DrawPathsTest, DrawingWithoutADepthBufferKeepsToDepthZero) {
  const platform::TextureId under = noiseTexture(64, 48, 11, true);
  const platform::TextureId over = noiseTexture(64, 48, 12, true);
  TexturedVertex q[4];
  corners({"over", 40.0f, 30.0f, 64.0f, 48.0f, 64, 48, 1.0f, 1.0f, true}, q);
  const std::vector<std::uint32_t> alone = draw(q, over, false, false);

  const platform::VertexBufferId buffer = port().createVertexBuffer(platform::VertexFormat::Textured, 4);
  platform::DrawState state;
  state.cull = platform::CullMode::None;
  port().clear(0xFF102030u);
  port().beginBatch();
  state.texture = under;
  ASSERT_TRUE(port().writeVertices(buffer, q, 4));
  port().drawFan(buffer, 2, state);
  state.texture = over;
  port().drawFan(buffer, 2, state);
  port().endBatch();
  readBack();
  EXPECT_EQ(differing(pixels_, alone), 0) << "the later rectangle at depth 0 is drawn on top";

  TexturedVertex deeper[4];
  std::copy(std::begin(q), std::end(q), std::begin(deeper));
  deeper[2].z = 0.5f;
  EXPECT_FALSE(port().writeVertices(buffer, deeper, 4));
  port().clear(0xFF102030u);
  port().beginBatch();
  port().drawFan(buffer, 2, state);
  port().endBatch();
  readBack();
  EXPECT_EQ(differing(pixels_, alone), 0) << "the refused write left the buffer as it was";
  port().releaseVertexBuffer(buffer);
}

TEST_F(DrawPathsTest, AWindowOfTheBackBufferSizeShowsTheFrameDrawnOffScreen) {
  struct Frames {
    std::vector<std::uint32_t> check, wave;
  };
  const auto draw = [&](int windowW, int windowH) {
    platform::current().display().setClientSize(windowW, windowH);
    Frames frames;
    draw_check::queueCheckScene();
    draw_check::drawQueued();
    readBack();
    frames.check = pixels_;
    WaveEffect::setParameter("wave", -21.0f);
    draw_check::queueBenchScene(300);
    draw_check::drawQueued();
    readBack();
    frames.wave = pixels_;
    EXPECT_EQ(port().present(), platform::DeviceResult::Ok);
    return frames;
  };
  const Frames direct = draw(W, H);
  const Frames offScreen = draw(W * 3 / 4, H * 3 / 4);
  EXPECT_EQ(differing(direct.check, offScreen.check), 0);
  EXPECT_EQ(direct.check[0], 0xFF203040u);  // the cleared colour, read back opaque
  int bandDifferences = 0;
  for (int row = 0; row < H; ++row) {
    const bool inBand = row >= 352 && row < 480;
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(row) * W + x;
      if (direct.wave[i] == offScreen.wave[i]) continue;
      ASSERT_TRUE(inBand) << "column " << x << " row " << row;
      ++bandDifferences;
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((direct.wave[i] >> shift) & 0xFF);
        const int b = static_cast<int>((offScreen.wave[i] >> shift) & 0xFF);
        ASSERT_LE(std::abs(a - b), 1) << "column " << x << " row " << row;
      }
    }
  }
  EXPECT_LT(bandDifferences, W * 128 / 100);  // rounding, not a different picture
}

}  // namespace
}  // namespace vk
