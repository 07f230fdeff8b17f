// What reaches the device for a textured frame and for a coloured polygon: the corner transform
// and the -0.5 pixel convention, texture coordinates, culling by mirror bits, blending, fill
// modes, tint modes, and drawing through the wave effect or plainly without it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_platform.h"
#include "render/colored_polygon.h"
#include "render/draw_system.h"
#include "render/sprite_quad.h"
#include "render/wave_effect.h"

namespace vk {
namespace {

using platform::BlendMode;
using platform::CullMode;
using platform::FillMode;

// Installs the headless platform and builds a 32x16 frame drawn as 20x10 with its image offset at
// (-8, -4); textureScale 0.625 is 20/32 and 10/16, the part of the texture the image covers.
class SpriteVerticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::install(&os);
    ASSERT_EQ(os.videoPort.createDevice({}), platform::DeviceResult::Ok);
    frame.texture = os.videoPort.createTexture(32, 16);
    frame.buffer = os.videoPort.createVertexBuffer(platform::VertexFormat::Textured, 4);
    frame.imageOffset = Vec2(-8.0f, -4.0f);
    frame.size = Vec2(20.0f, 10.0f);
    frame.textureScale = Vec2(0.625f, 0.625f);
    globalTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The wave effect is released before the device and the tint restored, so later tests draw
  // plainly in white.
  void TearDown() override {
    WaveEffect::release();
    globalTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    os.videoPort.releaseDevice();
    platform::install(nullptr);
  }
  // The most recent draw record; callers must first make sure at least one draw was recorded.
  const platform::HeadlessVideo::DrawRecord& lastDraw() const { return os.videoPort.draws.back(); }

  platform::HeadlessPlatform os;
  TexturedFrame frame;
};

TEST_F(SpriteVerticesTest, PlainSpriteLandsOnWholePixelsWithTextureScale) {
  DrawCommand command;
  command.position = Vec2(100.0f, 50.0f);
  drawTexturedFrame(command, frame);
  ASSERT_EQ(os.videoPort.draws.size(), 1u);
  const auto& draw = lastDraw();
  EXPECT_EQ(draw.format, platform::VertexFormat::Textured);
  EXPECT_EQ(draw.triangles, 2);
  EXPECT_EQ(draw.state.texture, frame.texture);
  EXPECT_EQ(draw.state.cull, CullMode::CounterClockwise);
  EXPECT_EQ(draw.state.blend, BlendMode::Normal);
  EXPECT_EQ(draw.state.fill, FillMode::Solid);
  EXPECT_FALSE(draw.state.antialias);
  EXPECT_FALSE(draw.state.waveEffect);
  // Position (100, 50) plus offset (-8, -4) gives (92, 46), minus 0.5 gives (91.5, 45.5); the far
  // corner adds the size (20, 10) to reach (111.5, 55.5).
  const float expected[4][4] = {{91.5f, 45.5f, 0.0f, 0.0f},
                                {111.5f, 45.5f, 0.625f, 0.0f},
                                {111.5f, 55.5f, 0.625f, 0.625f},
                                {91.5f, 55.5f, 0.0f, 0.625f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& v = draw.vertices[i];
    EXPECT_EQ(v.x, expected[i][0]);
    EXPECT_EQ(v.y, expected[i][1]);
    EXPECT_EQ(v.u, expected[i][2]);
    EXPECT_EQ(v.v, expected[i][3]);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
  }
}

TEST_F(SpriteVerticesTest, MirrorBitsFlipCornersAndChooseTheCulling) {
  struct Case {
    int mx, my;
    CullMode cull;
    float x0, y0;  // first corner (image top-left) after the transform
  } cases[] = {{0, 0, CullMode::CounterClockwise, 91.5f, 45.5f},
               {1, 0, CullMode::Clockwise, 107.5f, 45.5f},
               {0, 1, CullMode::Clockwise, 91.5f, 53.5f},
               {1, 1, CullMode::CounterClockwise, 107.5f, 53.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx << c.my);
    DrawCommand command;
    command.position = Vec2(100.0f, 50.0f);
    command.mirrorX = static_cast<std::uint8_t>(c.mx);
    command.mirrorY = static_cast<std::uint8_t>(c.my);
    drawTexturedFrame(command, frame);
    EXPECT_EQ(lastDraw().state.cull, c.cull);
    EXPECT_EQ(lastDraw().vertices[0].x, c.x0);
    EXPECT_EQ(lastDraw().vertices[0].y, c.y0);
    EXPECT_EQ(lastDraw().vertices[0].u, 0.0f);  // texture coordinates do not mirror
  }
}

TEST_F(SpriteVerticesTest, RotationThenScaleThenPosition) {
  DrawCommand command;
  command.position = Vec2(200.0f, 100.0f);
  command.rotation = 1.5707963267948966f;  // a quarter turn, clockwise on screen
  command.scale = Vec2(2.0f, 3.0f);
  drawTexturedFrame(command, frame);
  // Corner (-8, -4) turns to about (4, -8), scales to (8, -24), lands at (208, 76), minus 0.5.
  const auto& v = lastDraw().vertices[0];
  EXPECT_NEAR(v.x, 207.5f, 1e-4f);
  EXPECT_NEAR(v.y, 75.5f, 1e-4f);
}

// A left-facing character on a slope: mirrored, rotated and scaled at once. The corners turn
// first, then scale, then mirror; any other order puts them elsewhere (mirroring before the turn
// would tilt the sprite the wrong way).
TEST_F(SpriteVerticesTest, MirrorAppliesAfterRotationAndScale) {
  DrawCommand command;
  command.position = Vec2(200.0f, 100.0f);
  command.rotation = 1.5707963267948966f;  // a quarter turn: (x, y) becomes (-y, x)
  command.scale = Vec2(2.0f, 3.0f);
  command.mirrorX = 1;
  drawTexturedFrame(command, frame);
  // Image corners (-8, -4), (12, -4), (12, 6), (-8, 6): turned (4, -8), (4, 12), (-6, 12),
  // (-6, -8); scaled (8, -24), (8, 36), (-12, 36), (-12, -24); mirrored in x; moved by
  // (200, 100); minus 0.5.
  const float expected[4][2] = {{191.5f, 75.5f}, {191.5f, 135.5f}, {211.5f, 135.5f},
                                {211.5f, 75.5f}};
  const auto& draw = lastDraw();
  // One mirror bit, so culling is clockwise; the quarter turn alone does not change the winding.
  EXPECT_EQ(draw.state.cull, CullMode::Clockwise);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(draw.vertices[i].x, expected[i][0], 1e-4f);
    EXPECT_NEAR(draw.vertices[i].y, expected[i][1], 1e-4f);
  }
  EXPECT_EQ(draw.vertices[1].u, 0.625f);  // texture coordinates stay with their corners
  EXPECT_EQ(draw.vertices[3].v, 0.625f);
}

TEST_F(SpriteVerticesTest, AdditiveFrameTintModesAndGlobalTint) {
  frame.additive = true;
  globalTint = Color(0.5f, 1.0f, 0.0f, 1.0f);
  struct Case {
    int tintMode;
    std::uint32_t argb;
  } cases[] = {{0, 0x80404000u}, {1, 0x80404000u}, {2, 0x808040FFu}, {-1, 0x808040FFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tintMode);
    DrawCommand command;
    command.color = Color(0.5f, 0.25f, 1.0f, 0.5f);
    command.tintMode = c.tintMode;
    drawTexturedFrame(command, frame);
    EXPECT_EQ(lastDraw().state.blend, BlendMode::Additive);
    EXPECT_EQ(lastDraw().vertices[0].color, c.argb);
  }
}

TEST_F(SpriteVerticesTest, EffectPassDrawsThroughTheWaveOnlyWhenItExists) {
  DrawCommand command;
  // Only pass 0 selects the effect, and only while it exists and its device is not lost; each draw
  // carries the current wave value and the frame's texture scale.
  command.effectPass = 0;
  drawTexturedFrame(command, frame);  // no effect created yet: plain
  EXPECT_FALSE(lastDraw().state.waveEffect);

  ASSERT_TRUE(WaveEffect::create());
  WaveEffect::setParameter("wave", -12.0f);
  drawTexturedFrame(command, frame);
  EXPECT_TRUE(lastDraw().state.waveEffect);
  EXPECT_EQ(lastDraw().wave, -12.0f);
  EXPECT_EQ(lastDraw().texscaleX, 0.625f);
  EXPECT_EQ(lastDraw().texscaleY, 0.625f);

  command.effectPass = -1;
  drawTexturedFrame(command, frame);
  EXPECT_FALSE(lastDraw().state.waveEffect);
  command.effectPass = 1;  // the effect has one pass only
  drawTexturedFrame(command, frame);
  EXPECT_FALSE(lastDraw().state.waveEffect);

  command.effectPass = 0;
  WaveEffect::onLostDevice();
  drawTexturedFrame(command, frame);
  EXPECT_FALSE(lastDraw().state.waveEffect);
  WaveEffect::onResetDevice();
  drawTexturedFrame(command, frame);
  EXPECT_TRUE(lastDraw().state.waveEffect);
}

TEST_F(SpriteVerticesTest, FrameWithoutTextureOrBufferDrawsNothing) {
  DrawCommand command;
  TexturedFrame noTexture = frame;
  noTexture.texture = 0;
  TexturedFrame noBuffer = frame;
  noBuffer.buffer = 0;
  drawTexturedFrame(command, noTexture);
  drawTexturedFrame(command, noBuffer);
  EXPECT_TRUE(os.videoPort.draws.empty());
}

TEST_F(SpriteVerticesTest, ColoredPolygonFillModesAndCorners) {
  struct Case {
    int fillMode;
    FillMode fill;
    BlendMode blend;
  } cases[] = {{FILL_SOLID, FillMode::Solid, BlendMode::Normal},
               {FILL_WIREFRAME, FillMode::Wireframe, BlendMode::Normal},
               {FILL_ADDITIVE, FillMode::Solid, BlendMode::Additive},
               {3, FillMode::Points, BlendMode::Normal},
               {17, FillMode::Points, BlendMode::Normal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillMode);
    // A 1280x960 polygon spans -0.5 to 1279.5 and -0.5 to 959.5 whatever the position, and
    // frameOrigin returns its centre (640, 480) for any index; fill modes beyond the named ones,
    // such as 3 or 17, all draw as points.
    ColoredPolygon polygon(9, 1280.0f, 960.0f, c.fillMode);
    ASSERT_TRUE(polygon.restoreDeviceObjects());
    EXPECT_EQ(polygon.frameOrigin(123).x.value(), 640.0f);
    EXPECT_EQ(polygon.frameOrigin(-1).y.value(), 480.0f);
    DrawCommand command;
    command.resource = &polygon;
    command.position = Vec2(640.0f, 480.0f);
    command.color = Color(0.0f, 0.0f, 0.0f, 0.5f);
    polygon.draw(command);
    const auto& draw = lastDraw();
    EXPECT_EQ(draw.format, platform::VertexFormat::Colored);
    EXPECT_EQ(draw.state.texture, 0u);
    EXPECT_TRUE(draw.state.antialias);
    EXPECT_EQ(draw.state.fill, c.fill);
    EXPECT_EQ(draw.state.blend, c.blend);
    EXPECT_EQ(draw.triangles, 2);
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_EQ(draw.vertices[0].x, -0.5f);
    EXPECT_EQ(draw.vertices[0].y, -0.5f);
    EXPECT_EQ(draw.vertices[2].x, 1279.5f);
    EXPECT_EQ(draw.vertices[2].y, 959.5f);
    // Black at alpha 0.5 gives 0x80000000.
    EXPECT_EQ(draw.vertices[1].color, 0x80000000u);
  }
}

TEST_F(SpriteVerticesTest, PolygonBufferFollowsRestoreAndInvalidate) {
  const auto before = os.videoPort.vertexBuffers().size();
  {
    // Restoring twice keeps one buffer, invalidating frees it, and drawing without a buffer
    // records nothing; a buffer restored again is freed when the polygon is destroyed.
    ColoredPolygon polygon(-5, 10.0f, 10.0f, FILL_SOLID);
    EXPECT_TRUE(polygon.restoreDeviceObjects());
    EXPECT_TRUE(polygon.restoreDeviceObjects());  // no second buffer
    EXPECT_EQ(os.videoPort.vertexBuffers().size(), before + 1);
    polygon.invalidateDeviceObjects();
    EXPECT_EQ(os.videoPort.vertexBuffers().size(), before);
    DrawCommand command;
    command.resource = &polygon;
    polygon.draw(command);  // no buffer: nothing drawn
    EXPECT_TRUE(os.videoPort.draws.empty());
    EXPECT_TRUE(polygon.restoreDeviceObjects());
  }
  EXPECT_EQ(os.videoPort.vertexBuffers().size(), before);  // released with the polygon
  // With vertex buffers refused, restore reports failure.
  os.videoPort.failVertexBuffers = true;
  ColoredPolygon refused(-5, 10.0f, 10.0f, FILL_SOLID);
  EXPECT_FALSE(refused.restoreDeviceObjects());
}

}  // namespace
}  // namespace vk
