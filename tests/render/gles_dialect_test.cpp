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
};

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

}  // namespace
}  // namespace vk
