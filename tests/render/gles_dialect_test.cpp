// The web build draws through the same OpenGL core in its ES 3.00 dialect (WebGL 2): swizzled
// texel uploads and read-back, the rewritten wave program, no polygon mode. Drawn natively on an
// OpenGL ES 3.0 context of Mesa's, every scene must give the desktop dialect's pixels exactly, with
// all the drawing short cuts (texel for pixel, tiles, wave rows, cover skipping) in play.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "render/draw_command.h"
#include "core/constants.h"
#include "platform/platform.h"
#include "render/draw_system.h"
#include "render/wave_effect.h"
#include "support/offscreen_gl.h"
#include "tools/draw_check/check_scene.h"

namespace vk {
namespace {

class GlesDialectTest : public testing_support::OffscreenGl {
 protected:
  // Each frame brings up its own platform in the dialect asked for.
  void SetUp() override {}
  void TearDown() override {}

  std::vector<std::uint32_t> frame(bool gles, bool coverSkipping,
                                   const std::function<void()>& queue) {
    gles_ = gles;
    OffscreenGl::SetUp();
    if (::testing::Test::HasFatalFailure()) return {};
    EXPECT_STREQ(platform::current().name(), gles ? "sdl-gles" : "sdl");
    EXPECT_TRUE(WaveEffect::exists());
    globalTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    const bool wasSkipping = DrawSystem::coverSkipping();
    DrawSystem::setCoverSkipping(coverSkipping);
    queue();
    draw_check::drawQueued();
    readBack();
    DrawSystem::setCoverSkipping(wasSkipping);
    std::vector<std::uint32_t> pixels = pixels_;
    OffscreenGl::TearDown();
    return pixels;
  }

  // A frame cleared and drawn straight through the port.
  std::vector<std::uint32_t> portFrame(bool gles,
                                       const std::function<void(platform::GraphicsPort&)>& draw) {
    gles_ = gles;
    OffscreenGl::SetUp();
    if (::testing::Test::HasFatalFailure()) return {};
    platform::GraphicsPort& port = platform::current().graphics();
    port.clear(0xFF203040u);
    port.beginBatch();
    draw(port);
    port.endBatch();
    readBack();
    std::vector<std::uint32_t> pixels = pixels_;
    OffscreenGl::TearDown();
    return pixels;
  }
};

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

TEST_F(GlesDialectTest, EveryScenesPixelsEqualTheDesktopDialects) {
  struct Scene {
    const char* name;
    bool coverSkipping;
    std::function<void()> queue;
  } scenes[] = {
      {"check scene", false, [] { draw_check::queueCheckScene(); }},
      {"wave scene through the effect", false, [] { draw_check::queueWaveScene(true); }},
      {"wave scene drawn plainly", false, [] { draw_check::queueWaveScene(false); }},
      {"300 sprites over the wave", true, [] { draw_check::queueBenchScene(300, true); }},
      {"300 sprites over a plain picture", false, [] { draw_check::queueBenchScene(300, false); }},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    const std::vector<std::uint32_t> desktop = frame(false, scene.coverSkipping, scene.queue);
    const std::vector<std::uint32_t> es = frame(true, scene.coverSkipping, scene.queue);
    ASSERT_EQ(desktop.size(), es.size());
    ASSERT_FALSE(desktop.empty());
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < desktop.size(); ++i) {
      if (desktop[i] == es[i]) continue;
      if (differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0) << "first at (" << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH
                            << "): desktop " << std::hex << desktop[first] << ", ES " << es[first];
    // The scene drew more than the clear colour.
    const std::set<std::uint32_t> colours(desktop.begin(), desktop.end());
    EXPECT_GT(colours.size(), 8u);
  }
}

// ES has no polygon mode: wireframe and point fills are drawn as the edges and vertices of the
// triangles the cull mode keeps. A translucent fan whose triangles turn both ways (and a list of
// them), under each cull mode, must give the desktop's polygon-mode pixels, shared edges and
// vertices blended once per triangle.
TEST_F(GlesDialectTest, WireframeAndPointFillsDrawTheDesktopsPixels) {
  // Around the centre: three triangles clockwise on screen, then one turning back.
  const platform::ColoredVertex fan[6] = {
      {640.0f, 480.0f, 0.0f, 1.0f, 0x80FF0000u}, {200.0f, 100.0f, 0.0f, 1.0f, 0xC000FF00u},
      {1100.0f, 150.0f, 0.0f, 1.0f, 0x800000FFu}, {1000.0f, 850.0f, 0.0f, 1.0f, 0xFFFFFFFFu},
      {150.0f, 700.0f, 0.0f, 1.0f, 0x80FFFF00u},  {1200.0f, 600.0f, 0.0f, 1.0f, 0x6000FFFFu},
  };
  using platform::CullMode;
  using platform::FillMode;
  for (const FillMode fill : {FillMode::Wireframe, FillMode::Points}) {
    for (const CullMode cull : {CullMode::None, CullMode::CounterClockwise, CullMode::Clockwise}) {
      for (const bool asList : {false, true}) {
        SCOPED_TRACE(::testing::Message() << (fill == FillMode::Wireframe ? "wireframe" : "points")
                                          << ", cull " << static_cast<int>(cull)
                                          << (asList ? ", list" : ", fan"));
        const auto draw = [&](platform::GraphicsPort& port) {
          const platform::ColoredVertex list[12] = {fan[0], fan[1], fan[2], fan[0], fan[2], fan[3],
                                                    fan[0], fan[3], fan[4], fan[0], fan[4], fan[5]};
          const platform::VertexBufferId buffer =
              port.createVertexBuffer(platform::VertexFormat::Colored, 12);
          platform::DrawState state;
          state.cull = cull;
          state.fill = fill;
          if (asList) {
            ASSERT_TRUE(port.writeVertices(buffer, list, 12));
            port.drawTriangles(buffer, 4, state);
          } else {
            ASSERT_TRUE(port.writeVertices(buffer, fan, 6));
            port.drawFan(buffer, 4, state);
          }
          port.releaseVertexBuffer(buffer);
        };
        const std::vector<std::uint32_t> desktop = portFrame(false, draw);
        const std::vector<std::uint32_t> es = portFrame(true, draw);
        ASSERT_FALSE(desktop.empty());
        EXPECT_GT(differingPixels(desktop, std::vector<std::uint32_t>(desktop.size(), desktop[0])),
                  0);
        EXPECT_EQ(differingPixels(desktop, es), 0);
      }
    }
  }
}

}  // namespace
}  // namespace vk
