// Archives and fonts as drawing resources on the headless device: textures sized and filled from
// the images (power-of-two when the device needs it), buffers following restore and invalidate,
// sprites drawn with the frame's texture scale, and text drawn in triangle-list batches.
#include <gtest/gtest.h>

#include "assets/bitmap_font.h"
#include "assets/graphics_archive.h"
#include "platform/headless/headless_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "tools/kpa/archive_writer.h"

namespace vk {
namespace {

// Builds a two-frame archive with identifier 0x1234 by writing it and parsing it back: frame 0 is
// a w by h image whose origin sits at (-3, -2), frame 1 has no image.
ArchiveContents imageArchive(std::uint32_t w, std::uint32_t h, bool additive) {
  tools::WriterArchive a;
  a.identifier = 0x1234;
  tools::WriterFrame f;
  f.hasImage = true;
  f.additive = additive;
  f.width = w;
  f.height = h;
  f.imageX = -3;
  f.imageY = -2;
  for (std::uint32_t i = 0; i < w * h; ++i) {
    // Only the blue byte varies, as the low byte of the pixel index, so each texel's position can
    // be checked; for example pixel 99 * 300 + 299 has blue 0x5B.
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(i), 0x20, 0x30, 0xFF};  // B G R A
    f.pixels.insert(f.pixels.end(), px, px + 4);
  }
  a.frames = {f, tools::WriterFrame{}};
  return parseArchive(tools::writeArchive(a));
}

class ArchiveDeviceTest : public ::testing::Test {
 protected:
  // Installs the headless platform first and empties the scene and queue, so nothing left by
  // another test gets drawn.
  void SetUp() override {
    platform::install(&os);
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
  }
  // Device objects are invalidated before the device is released, and the shared pow2Textures flag
  // is reset so it does not leak into later tests.
  void TearDown() override {
    DrawSystem::destroyScene();
    DrawSystem::clearQueue();
    DrawSystem::invalidateDeviceObjects();
    os.videoPort.releaseDevice();
    GraphicsDevice::state().pow2Textures = false;
    platform::install(nullptr);
  }
  // The video port and GraphicsDevice::state() must both be told about power-of-two textures.
  void startDevice(bool pow2) {
    os.videoPort.powerOfTwoTextures = pow2;
    ASSERT_EQ(os.videoPort.createDevice({}), platform::DeviceResult::Ok);
    GraphicsDevice::state().pow2Textures = pow2;
    DrawSystem::restoreDeviceObjects();  // state blocks, as after device creation
  }

  platform::HeadlessPlatform os;
};

TEST_F(ArchiveDeviceTest, PowerOfTwoTextureHoldsImageInItsCorner) {
  startDevice(true);
  auto* archive = new GraphicsArchive(imageArchive(300, 100, false));
  ASSERT_TRUE(DrawSystem::registerResource(archive));
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_GRAPHICS_ARCHIVE, 0x1234), archive);
  const ArchiveFrame& f = archive->frame(0);
  ASSERT_NE(f.texture, 0u);
  // A 300 by 100 image lands in a 512 by 512 texture.
  EXPECT_EQ(f.textureWidth, 512u);
  EXPECT_EQ(f.textureHeight, 512u);
  // The scale is the image's share of the texture: 300 / 512 = 0.5859375 and 100 / 512 =
  // 0.1953125.
  EXPECT_EQ(f.textureScale, Vec2(0.5859375f, 0.1953125f));
  const auto& tex = os.videoPort.textures().at(f.texture);
  ASSERT_EQ(tex.width, 512);
  EXPECT_EQ(tex.texels[0], 0xFF302000u);            // B 0x00, G 0x20, R 0x30, A 0xFF
  // The image's last texel, at row 99 and column 299, with a row stride of 512 texels.
  EXPECT_EQ(tex.texels[512 * 99 + 299], 0xFF302000u | ((99 * 300 + 299) & 0xFF));
  EXPECT_EQ(tex.texels[300], 0u);                   // right of the image: transparent black
  EXPECT_EQ(tex.texels[512 * 100], 0u);             // below it
  EXPECT_EQ(archive->frame(1).texture, 0u);         // no image, no texture
  EXPECT_EQ(archive->frame(1).buffer, 0u);
  // A second creation without destruction fails for the imaged frame.
  EXPECT_FALSE(archive->createDeviceObjects());
}

// An additive frame draws with additive blending, and without power-of-two textures the texture is
// exactly the image's size.
TEST_F(ArchiveDeviceTest, FramesDrawAsSpritesWithTextureScale) {
  startDevice(false);
  auto* archive = new GraphicsArchive(imageArchive(30, 10, true));
  ASSERT_TRUE(DrawSystem::registerResource(archive));
  DrawCommand c;
  c.resource = archive;
  c.position = Vec2(100, 200);
  DrawSystem::queue(c, 0);
  c.frame = 0xFFFF;  // frame -1: nothing
  DrawSystem::queue(c, 0);
  c.frame = 1;       // no image: nothing
  DrawSystem::queue(c, 0);
  DrawSystem::flush();
  // Of the three queued commands, only frame 0 produces a draw.
  ASSERT_EQ(os.videoPort.draws.size(), 1u);
  const auto& d = os.videoPort.draws[0];
  EXPECT_EQ(d.state.blend, platform::BlendMode::Additive);
  // x is the position plus imageX (-3), minus 0.5.
  EXPECT_EQ(d.vertices[0].x, 100.0f - 3.0f - 0.5f);
  // The bottom edge is 200 - 2 + 10 (height) - 0.5.
  EXPECT_EQ(d.vertices[2].y, 200.0f - 2.0f + 10.0f - 0.5f);
  // u reaches 1 because the texture is exactly as wide as the image.
  EXPECT_EQ(d.vertices[2].u, 1.0f);
  // Around a reset: buffers go and come back, textures stay.
  const auto texture = archive->frame(0).texture;
  // Invalidation drops the vertex buffers but keeps the textures, and a restore recreates the
  // buffers.
  DrawSystem::invalidateDeviceObjects();
  EXPECT_EQ(archive->frame(0).buffer, 0u);
  EXPECT_TRUE(DrawSystem::restoreDeviceObjects());
  EXPECT_NE(archive->frame(0).buffer, 0u);
  EXPECT_EQ(archive->frame(0).texture, texture);
  DrawSystem::invalidateDeviceObjects();
  DrawSystem::destroyDeviceObjects();
  EXPECT_TRUE(os.videoPort.textures().empty());
  EXPECT_TRUE(os.videoPort.vertexBuffers().empty());
}

// With texture creation failing, registration reports false and a queued command for that archive
// draws nothing.
TEST_F(ArchiveDeviceTest, FailedTexturesReportFalseAndDrawNothing) {
  startDevice(false);
  os.videoPort.failTextures = true;
  auto* archive = new GraphicsArchive(imageArchive(4, 4, false));
  EXPECT_FALSE(DrawSystem::registerResource(archive));
  DrawCommand c;
  c.resource = archive;
  DrawSystem::queue(c, 3);
  DrawSystem::flush();
  EXPECT_TRUE(os.videoPort.draws.empty());
}

// The expected two draws are the 81 glyphs split as 80 + 1 (160 and 2 triangles); the face 9 text
// adds no draw.
TEST_F(ArchiveDeviceTest, TextIsDrawnInBatchesOfEightyGlyphs) {
  startDevice(true);
  auto* font = new BitmapFont(std::string(VESKORUN_BUILD_DIR) + "/data/kpa/vkx_font.kpa",
                              programFontFaces().data(), font::FACE_COUNT);
  ASSERT_TRUE(DrawSystem::registerResource(font));
  EXPECT_EQ(DrawSystem::findResource(RESOURCE_BITMAP_FONT, static_cast<std::int32_t>(font::FONT_ARCHIVE_ID)), font);
  const std::u16string text(81, u'5');
  DrawSystem::queue(textCommand(font, Vec2(10, 20), text.c_str(), 2, TINT_NONE, Color(1, 0, 0, 1)), 0);
  const std::u16string other = u"face 9";
  DrawSystem::queue(textCommand(font, Vec2(10, 20), other.c_str(), 9, TINT_NONE, Color(1, 1, 1, 1)), 0);
  DrawSystem::flush();
  ASSERT_EQ(os.videoPort.draws.size(), 2u);
  EXPECT_TRUE(os.videoPort.draws[0].triangleList);
  EXPECT_EQ(os.videoPort.draws[0].triangles, 160);
  EXPECT_EQ(os.videoPort.draws[1].triangles, 2);
  EXPECT_EQ(os.videoPort.draws[0].state.texture, font->frame(2).texture);
  EXPECT_EQ(os.videoPort.draws[0].state.cull, platform::CullMode::CounterClockwise);
  EXPECT_EQ(os.videoPort.draws[0].vertices[1].x, 10.0f - 0.5f);
  // Color(1, 0, 0, 1) arrives as the packed value 0xFFFF0000.
  EXPECT_EQ(os.videoPort.draws[0].vertices[1].color, 0xFFFF0000u);
  // Texture coordinates follow the power-of-two face texture.
  const GlyphRect& r = programFontFaces()[2].glyphs[static_cast<std::size_t>(font::glyphIndexOf(2, u'5'))];
  // u is the glyph rectangle's x divided by the power-of-two face texture's width, not by the
  // image's width.
  EXPECT_EQ(os.videoPort.draws[0].vertices[1].u,
            static_cast<float>(r.x) / static_cast<float>(font->frame(2).textureWidth));
  // Without the shared buffer nothing is drawn.
  DrawSystem::invalidateDeviceObjects();
  // Cleared so that only what the flush after invalidation produces is checked.
  os.videoPort.draws.clear();
  DrawSystem::flush();
  EXPECT_TRUE(os.videoPort.draws.empty());
}

}  // namespace
}  // namespace vk
