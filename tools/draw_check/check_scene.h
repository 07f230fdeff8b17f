// Known scenes for looking at and measuring the drawing path: the check scene (placement at 1:1,
// a mirrored sprite, normal and additive blending, layer order, the overlay polygon) in the top-left
// 160 x 120 pixels, a wave scene (a full-screen ramp through the wave effect), and the benchmark
// frame (wave background plus sprites in several layers). Used by the draw_check program, the
// golden-image tests and the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "render/device_resource.h"
#include "render/draw_command.h"
#include "render/sprite_quad.h"

namespace vk::draw_check {

// Resource type of the scenes' sprites (not one of the game's types).
inline constexpr int CHECK_SPRITE_TYPE = 90;

// A single-frame sprite from texels held in memory (0xAARRGGBB, rows top first), anchored at its
// top-left corner.
class CheckSprite final : public DeviceResource {
 public:
  CheckSprite(std::int32_t identifier, int width, int height, std::vector<std::uint32_t> texels,
              bool additive = false);
  ~CheckSprite() override;
  bool createDeviceObjects() override;
  void destroyDeviceObjects() override;
  bool restoreDeviceObjects() override;
  void invalidateDeviceObjects() override;
  void draw(const DrawCommand& command) override;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t texel(int x, int y) const { return texels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> texels_;
  TexturedFrame frame_;
};

// The check scene's 16 x 16 test pattern: four coloured quadrants, a one-texel white border on the
// top and left edges and a diagonal, so that placement, orientation and mirroring show.
std::vector<std::uint32_t> patternTexels();
// A 1280 x 960 image whose red channel climbs by 16 per column (wrapping every 16 columns) and
// whose green channel marks the row band the wave moves.
std::vector<std::uint32_t> rampTexels();

// Registers the check scene's resources (once) and fills the queue with its commands.
void queueCheckScene();
// Registers the wave scene's ramp and queues it through the wave effect (effectPass 0) or plainly.
void queueWaveScene(bool throughEffect);
// Registers the benchmark frame's resources and queues a 1280 x 960 background (through the wave
// effect, or plainly) plus spriteCount 32 x 32 sprites spread over layers 1..6.
void queueBenchScene(int spriteCount, bool waveBackground = true);

// Clears to the scene's background colour and draws the queue.
void drawQueued();

}  // namespace vk::draw_check
