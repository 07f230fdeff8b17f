// draw_check: opens the game's window and draws the known check scene over the wave scene, with
// the wave moving one step per frame, so that a person can look at placement, mirroring, blending,
// the overlay and the wave. Escape or closing the window ends it; --frames N ends after N frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"
#include "render/wave_effect.h"
#include "core/engine_hooks.h"
#include "shell/main_window.h"
#include "tools/draw_check/check_scene.h"

namespace {

// Draws both scenes in one frame. The wave scene queues its ramp, and the command at queued(7, 0)
// is copied out before queueCheckScene fills the queue. The copy is then queued again at 7, so the
// wave background is drawn under the check scene.
void drawBoth() {
  vk::draw_check::queueWaveScene(true);
  const vk::DrawCommand background = vk::DrawSystem::queued(7, 0);
  vk::draw_check::queueCheckScene();
  vk::DrawSystem::queue(background, 7);
  vk::draw_check::drawQueued();
}

}  // namespace

int main(int argc, char** argv) {
  // -1 means no limit: frame counts up from 0 and never reaches it, so only Escape or closing the
  // window ends the loop. --frames 0, or a value strtol cannot read, draws no frame.
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    // Any other argument, or --frames with no value after it, prints the usage and exits with 2.
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: draw_check [--frames N]\n");
      return 2;
    }
  }
  std::string error;
  auto backend = vk::platform::createSdlPlatform(error);
  if (!backend) {
    std::fprintf(stderr, "draw_check: %s\n", error.c_str());
    return 1;
  }
  vk::platform::install(backend.get());
  vk::EngineHooks& hooks = vk::engineHooks();
  // The hooks are filled in before createMainWindow and initGraphics run, so calls those make
  // through the hooks already reach the draw system; render points at drawBoth.
  hooks.createScene = &vk::DrawSystem::createScene;
  hooks.destroyScene = &vk::DrawSystem::destroyScene;
  hooks.createDeviceObjects = &vk::DrawSystem::createDeviceObjects;
  hooks.destroyDeviceObjects = &vk::DrawSystem::destroyDeviceObjects;
  hooks.restoreDeviceObjects = &vk::DrawSystem::restoreDeviceObjects;
  hooks.invalidateDeviceObjects = &vk::DrawSystem::invalidateDeviceObjects;
  hooks.render = &drawBoth;
  int code = 1;
  if (vk::createMainWindow() && vk::GraphicsDevice::initGraphics()) {
    vk::platform::Display& display = vk::platform::current().display();
    display.setCaption("draw_check");
    bool running = true;
    for (long frame = 0; running && frame != frames; ++frame) {
      vk::platform::Event event;
      while (display.pollEvent(event)) {
        using vk::platform::EventType;
        if (event.type == EventType::CloseButton || event.type == EventType::CloseRequest ||
            (event.type == EventType::KeyDown && event.code == vk::platform::KEY_ESCAPE)) {
          running = false;
        } else if (event.type == EventType::Command) {
          vk::GraphicsDevice::toggleFullScreen();
        }
      }
      // The wave parameter goes one step more negative each frame (0, -1, -2, ...).
      vk::WaveEffect::setParameter("wave", -static_cast<float>(frame));
      vk::GraphicsDevice::renderFrame();
    }
    // The exit code is 0 only when the window and graphics came up; the teardown below runs either
    // way, device first and SDL last.
    code = 0;
  }
  vk::GraphicsDevice::releaseDevice();
  vk::DrawSystem::destroyScene();
  vk::platform::current().display().destroyWindow();
  vk::platform::install(nullptr);
  backend.reset();
  vk::platform::shutdownSdl();
  return code;
}
