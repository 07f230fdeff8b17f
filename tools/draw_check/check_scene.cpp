// The known scenes and their sprite resource.
#include "tools/draw_check/check_scene.h"

#include <utility>

#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "render/colored_polygon.h"
#include "render/draw_system.h"
#include "render/graphics_device.h"

namespace vk::draw_check {

namespace {

// Every device call in this file goes through the current platform's graphics port.
platform::GraphicsPort& port() { return platform::current().graphics(); }

constexpr std::int32_t kPatternId = 1;
constexpr std::int32_t kRedSquareId = 2;
constexpr std::int32_t kRedAdditiveId = 3;
constexpr std::int32_t kGreenSquareId = 4;
constexpr std::int32_t kRampId = 5;
// Each sprite needs its own identifier, because ensure looks resources up by type and identifier
// only.
constexpr std::int32_t kBenchSpriteId = 6;

std::vector<std::uint32_t> solid(int w, int h, std::uint32_t argb) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb);
}

// When a sprite with the identifier already exists, it is returned unchanged and the new texels,
// size and additive flag are ignored, so repeated scene setups reuse the first upload.
DeviceResource* ensure(std::int32_t id, int w, int h, std::vector<std::uint32_t> texels,
                       bool additive = false) {
  if (DeviceResource* found = DrawSystem::findResource(CHECK_SPRITE_TYPE, id)) return found;
  auto* sprite = new CheckSprite(id, w, h, std::move(texels), additive);
  DrawSystem::registerResource(sprite);
  return sprite;
}

DrawCommand at(DeviceResource* resource, float x, float y) {
  DrawCommand command;
  command.resource = resource;
  command.position = Vec2(x, y);
  return command;
}

}  // namespace

// frame_ carries the size and additive flag that drawTexturedFrame reads, and it later holds the
// texture and vertex buffer handles.
CheckSprite::CheckSprite(std::int32_t identifier, int width, int height,
                         std::vector<std::uint32_t> texels, bool additive)
    : DeviceResource(CHECK_SPRITE_TYPE, identifier),
      width_(width),
      height_(height),
      texels_(std::move(texels)) {
  frame_.size = Vec2(static_cast<float>(width), static_cast<float>(height));
  frame_.additive = additive;
}

CheckSprite::~CheckSprite() {
  // Without an installed platform, port() would have no current platform to reach, so device
  // cleanup is skipped.
  if (!platform::installed()) return;
  invalidateDeviceObjects();
  destroyDeviceObjects();
}

bool CheckSprite::createDeviceObjects() {
  // A texture that already exists counts as success, so repeated calls upload the texels only
  // once; a handle of 0 means creation failed.
  if (frame_.texture != 0) return true;
  frame_.texture = port().createTexture(width_, height_);
  if (frame_.texture == 0) return false;
  return port().updateTexture(frame_.texture, 0, 0, width_, height_, texels_.data(), width_);
}

void CheckSprite::destroyDeviceObjects() {
  if (frame_.texture != 0) port().releaseTexture(frame_.texture);
  frame_.texture = 0;
}

// The four-vertex buffer is kept separate from the texture, so an invalidate and restore cycle
// keeps the uploaded texels.
bool CheckSprite::restoreDeviceObjects() {
  if (frame_.buffer == 0) {
    frame_.buffer = port().createVertexBuffer(platform::VertexFormat::Textured, 4);
  }
  return frame_.buffer != 0;
}

void CheckSprite::invalidateDeviceObjects() {
  if (frame_.buffer != 0) port().releaseVertexBuffer(frame_.buffer);
  frame_.buffer = 0;
}

void CheckSprite::draw(const DrawCommand& command) {
  // The sprite has one image, so commands for any frame other than 0 draw nothing.
  if (command.frame != 0) return;  // one frame only
  drawTexturedFrame(command, frame_);
}

// The four coloured quadrants, the black diagonal and the white top row and left column make every
// mirror and scale visible. The white border is set last, so it wins at (0, 0).
std::vector<std::uint32_t> patternTexels() {
  std::vector<std::uint32_t> texels(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint32_t c = 0;
      if (y < 8) {
        c = x < 8 ? 0xFFE03020u : 0xFF20C040u;
      } else {
        c = x < 8 ? 0xFF3050E0u : 0xFFE0C020u;
      }
      if (x == y) c = 0xFF000000u;
      if (x == 0 || y == 0) c = 0xFFFFFFFFu;
      texels[static_cast<std::size_t>(y) * 16 + x] = c;
    }
  }
  return texels;
}

std::vector<std::uint32_t> rampTexels() {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    // Only rows 352 to 479 get green 0x80; every other row has none.
    const std::uint32_t green = (y >= 352 && y < 480) ? 0x80u : 0x00u;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      // Red repeats every 16 columns: x = 15 gives 240 and x = 16 gives 0 again.
      const auto red = static_cast<std::uint32_t>((x * 16) & 0xFF);
      texels[static_cast<std::size_t>(y) * SCREEN_WIDTH + x] = 0xFF000000u | red << 16 | green << 8;
    }
  }
  return texels;
}

void queueCheckScene() {
  DrawSystem::clearQueue();
  DeviceResource* pattern = ensure(kPatternId, 16, 16, patternTexels());
  DeviceResource* red = ensure(kRedSquareId, 24, 24, solid(24, 24, 0x80FF0000u));
  DeviceResource* redAdd = ensure(kRedAdditiveId, 24, 24, solid(24, 24, 0x80FF0000u), true);
  DeviceResource* green = ensure(kGreenSquareId, 24, 24, solid(24, 24, 0xFF00A000u));
  // Registers the overlay only once; the lookup after this returns the polygon from this call or
  // from an earlier one.
  if (DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_IDENTIFIER) == nullptr) {
    DrawSystem::registerResource(new ColoredPolygon(OVERLAY_IDENTIFIER, 40.0f, 20.0f, FILL_SOLID));
  }
  DeviceResource* overlay = DrawSystem::findResource(RESOURCE_COLORED_POLYGON, OVERLAY_IDENTIFIER);

  // Placement at 1:1, then the same pattern mirrored in x (drawn to the left of its position).
  DrawSystem::queue(at(pattern, 8.0f, 8.0f), 3);
  DrawCommand mirrored = at(pattern, 56.0f, 8.0f);
  mirrored.mirrorX = 1;
  DrawSystem::queue(mirrored, 3);
  DrawCommand both = at(pattern, 88.0f, 40.0f);
  both.mirrorX = 1;
  both.mirrorY = 1;
  DrawSystem::queue(both, 3);
  // Scaled by 2 and tinted by the command colour.
  DrawCommand big = at(pattern, 104.0f, 8.0f);
  big.scale = Vec2(2.0f, 2.0f);
  big.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  DrawSystem::queue(big, 3);

  // Half-transparent red over green: normal blending on the left, additive on the right (layer 5
  // is drawn before layer 4).
  DrawSystem::queue(at(green, 8.0f, 48.0f), 5);
  DrawSystem::queue(at(green, 48.0f, 48.0f), 5);
  // Each red square overlaps its green square by 12 by 12 pixels, because green spans 8 to 32 and
  // red spans 20 to 44.
  DrawSystem::queue(at(red, 20.0f, 60.0f), 4);
  DrawSystem::queue(at(redAdd, 60.0f, 60.0f), 4);

  // Layer order inside one layer: the first queued ends up on top (the pattern covers green).
  DrawSystem::queue(at(pattern, 100.0f, 60.0f), 2);
  DrawSystem::queue(at(green, 92.0f, 52.0f), 2);

  // The overlay polygon, half-transparent white, on top of everything.
  DrawCommand veil = at(overlay, 40.0f, 100.0f);
  veil.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  DrawSystem::queue(veil, 0);
}

void queueWaveScene(bool throughEffect) {
  DrawSystem::clearQueue();
  DeviceResource* ramp = ensure(kRampId, SCREEN_WIDTH, SCREEN_HEIGHT, rampTexels());
  DrawCommand command = at(ramp, 0.0f, 0.0f);
  // With throughEffect the ramp is drawn through effect pass 0, otherwise with -1.
  command.effectPass = throughEffect ? 0 : -1;
  DrawSystem::queue(command, 7);
}

void queueBenchScene(int spriteCount, bool waveBackground) {
  // This call clears the queue and queues the ramp on layer 7, so the sprites must be queued after
  // it.
  queueWaveScene(waveBackground);
  // The pattern doubled, cut to a disc as a character's sprite is: clear texels around it.
  std::vector<std::uint32_t> texels = patternTexels();
  std::vector<std::uint32_t> big(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Doubled coordinates put the disc's centre at 15.5 texels; a radius of 32 in these units is
      // 16 texels, so the corner (0, 0) at 961 + 961 = 1922 is cleared.
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      const bool inside = dx * dx + dy * dy <= 32 * 32;
      // Each pattern texel is repeated in a 2 by 2 block, which doubles the 16 by 16 pattern to 32
      // by 32.
      big[static_cast<std::size_t>(y) * 32 + x] = inside ? texels[(y / 2) * 16 + x / 2] : 0u;
    }
  }
  DeviceResource* sprite = ensure(kBenchSpriteId, 32, 32, std::move(big));
  for (int i = 0; i < spriteCount; ++i) {
    // The multipliers scatter the sprites across the screen; for example i = 13 lands at (1261 %
    // 1240, 793 % 920) = (21, 793). Mirroring alternates between sprites and the layers cycle
    // through 1 to 6.
    DrawCommand command = at(sprite, static_cast<float>((i * 97) % 1240),
                             static_cast<float>((i * 61) % 920));
    command.mirrorX = static_cast<std::uint8_t>(i & 1);
    DrawSystem::queue(command, 1 + i % 6);
  }
}

void drawQueued() {
  // Clears the target to a fixed colour first, so areas not covered by the queued commands show
  // that colour after the flush.
  GraphicsDevice::clearTarget(0xFF203040u);
  DrawSystem::flush();
}

}  // namespace vk::draw_check
