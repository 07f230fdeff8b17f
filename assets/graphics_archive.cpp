// GraphicsArchive as a drawing resource and collision source.
#include "assets/graphics_archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data_paths.h"
#include "platform/platform.h"
#include "render/draw_command.h"
#include "render/graphics_device.h"
#include "render/sprite_quad.h"

namespace vk {

// The handler runs for failures in reading, parsing and the delegated constructor alike, and a
// constructor's function-try-block always rethrows after it.
GraphicsArchive::GraphicsArchive(const std::string& path, const ArchiveLimits& limits) try
    : GraphicsArchive(parseArchive(readArchiveFile(dataFile(path)), limits)) {
} catch (ArchiveLoadError& error) {
  // The parser sees bytes only: the failure names the file here (and is thrown on).
  if (error.path.empty()) error.path = dataFile(path);
}

GraphicsArchive::GraphicsArchive(ArchiveContents contents)
    : DeviceResource(RESOURCE_GRAPHICS_ARCHIVE, static_cast<std::int32_t>(contents.identifier)),
      contents_(std::move(contents)) {
  sequenceViews_.reserve(contents_.sequences.size());
  for (const ArchiveSequence& s : contents_.sequences) {
    // The views are built after contents_ has been moved in, so their pointers refer to the
    // archive's own value vectors; an empty sequence gets a null pointer, not the data() of an
    // empty vector.
    sequenceViews_.push_back(AnimationSequence{static_cast<std::uint32_t>(s.values.size()),
                                               s.values.empty() ? nullptr : s.values.data()});
  }
}

GraphicsArchive::~GraphicsArchive() {
  // Buffers are released before textures; both loops skip zero handles, so objects that are
  // already gone only have their handles reset.
  invalidateDeviceObjects();
  destroyDeviceObjects();
}

bool GraphicsArchive::createDeviceObjects() {
  platform::GraphicsPort& port = platform::current().graphics();
  bool ok = true;
  std::vector<std::uint32_t> texels;
  for (ArchiveFrame& f : contents_.frames) {
    if (!f.hasImage) continue;
    if (f.texture != 0) {  // a second creation without destruction: this frame fails
      ok = false;
      continue;
    }
    const TextureSize size = textureSizeFor(f.width, f.height, GraphicsDevice::state().pow2Textures);
    // createTexture takes int sizes, so a size of zero or one that would not fit an int skips the
    // frame and makes the result false.
    if (size.width == 0 || size.height == 0 || size.width > 0x7FFFFFFF || size.height > 0x7FFFFFFF) {
      ok = false;
      continue;
    }
    f.texture = port.createTexture(static_cast<int>(size.width), static_cast<int>(size.height));
    if (f.texture == 0) {
      ok = false;
      continue;
    }
    // B, G, R, A bytes are 0xAARRGGBB texels on a little-endian machine. The texture starts
    // transparent black, so only the image's block is written.
    texels.resize(f.pixels.size() / 4);
    std::memcpy(texels.data(), f.pixels.data(), texels.size() * 4);
    if (!port.updateTexture(f.texture, 0, 0, static_cast<int>(f.width), static_cast<int>(f.height),
                            texels.data(), static_cast<int>(f.width))) {
      ok = false;
    }
    // The size and scale are recorded even when the upload failed, because the texture itself was
    // made and is kept.
    f.textureWidth = size.width;
    f.textureHeight = size.height;
    // For example, a 100 x 60 image in a 128 x 64 texture gives a scale of (0.78125, 0.9375), the
    // share of the texture that draws sample.
    f.textureScale = Vec2(static_cast<float>(f.width) / static_cast<float>(size.width),
                          static_cast<float>(f.height) / static_cast<float>(size.height));
  }
  return ok;
}

void GraphicsArchive::destroyDeviceObjects() {
  for (ArchiveFrame& f : contents_.frames) {
    // Once the platform is no longer installed the handle is only zeroed, since there is no port
    // left to release it through.
    if (f.texture != 0 && platform::installed()) platform::current().graphics().releaseTexture(f.texture);
    f.texture = 0;
  }
}

bool GraphicsArchive::restoreDeviceObjects() {
  bool ok = true;
  for (ArchiveFrame& f : contents_.frames) {
    // A frame that already has a buffer is skipped, so a second restore creates nothing new; each
    // buffer holds one four-vertex quad.
    if (!f.hasImage || f.buffer != 0) continue;
    f.buffer = platform::current().graphics().createVertexBuffer(platform::VertexFormat::Textured, 4);
    // The buffer is created before ok is tested, so one failure does not stop the frames after it
    // from getting theirs.
    ok = ok && f.buffer != 0;
  }
  return ok;
}

void GraphicsArchive::invalidateDeviceObjects() {
  for (ArchiveFrame& f : contents_.frames) {
    if (f.buffer != 0 && platform::installed()) platform::current().graphics().releaseVertexBuffer(f.buffer);
    f.buffer = 0;
  }
}

void GraphicsArchive::draw(const DrawCommand& command) {
  if (command.frame >= contents_.frames.size()) return;
  const ArchiveFrame& f = contents_.frames[command.frame];
  TexturedFrame t;
  t.texture = f.texture;
  t.buffer = f.buffer;
  t.imageOffset = f.imageOffset;
  t.size = Vec2(static_cast<float>(f.width), static_cast<float>(f.height));
  t.textureScale = f.textureScale;
  t.additive = f.additive;
  drawTexturedFrame(command, t);
}

const std::vector<std::uint32_t>& GraphicsArchive::opaqueSums(std::size_t f) const {
  if (opaqueSums_.size() != contents_.frames.size()) opaqueSums_.resize(contents_.frames.size());
  std::vector<std::uint32_t>& sums = opaqueSums_[f];
  // A computed table is never empty, since even a 0 x 0 frame gets one entry, so a non-empty table
  // is always the finished one.
  if (!sums.empty()) return sums;
  const ArchiveFrame& frame = contents_.frames[f];
  const std::size_t w = frame.width;
  const std::size_t h = frame.height;
  sums.assign((w + 1) * (h + 1), 0u);
  for (std::size_t y = 0; y < h; ++y) {
    std::uint32_t row = 0;
    for (std::size_t x = 0; x < w; ++x) {
      // Byte 3 of each B, G, R, A texel is its alpha; only fully opaque texels count. Entry (y +
      // 1, x + 1) is the one above it plus this row's running count.
      row += frame.pixels[(y * w + x) * 4 + 3] == 0xFF ? 1u : 0u;
      sums[(y + 1) * (w + 1) + x + 1] = sums[y * (w + 1) + x + 1] + row;
    }
  }
  return sums;
}

void GraphicsArchive::addCover(const DrawCommand& command, platform::CoverMask& mask) const {
  if (command.frame >= contents_.frames.size()) return;
  const ArchiveFrame& f = contents_.frames[command.frame];
  if (!f.hasImage || f.additive || f.texture == 0 || f.buffer == 0) return;
  if (command.effectPass >= 0 || command.rotation != 0.0f || command.scale != Vec2(1.0f, 1.0f) ||
      command.mirrorX != 0 || command.mirrorY != 0) {
    return;
  }
  // An ARGB value below 0xFF000000 has an alpha under 0xFF, so the drawn sprite would not be fully
  // opaque.
  if (command.effectiveColor().toArgb() < 0xFF000000u) return;
  const float left = command.position.x + f.imageOffset.x;
  const float top = command.position.y + f.imageOffset.y;
  if (std::floor(left) != left || std::floor(top) != top) return;
  // This bound keeps the conversions to long and the cell arithmetic below within range.
  if (std::fabs(left) > 1e6f || std::fabs(top) > 1e6f) return;
  const long x0 = static_cast<long>(left);
  const long y0 = static_cast<long>(top);
  const long w = static_cast<long>(f.width);
  const long h = static_cast<long>(f.height);
  const std::vector<std::uint32_t>& sums = opaqueSums(command.frame);
  const auto opaqueIn = [&](long ax, long ay, long bx, long by) {  // texel rectangle [a, b)
    const auto at = [&](long x, long y) { return sums[static_cast<std::size_t>(y * (w + 1) + x)]; };
    // Inclusion and exclusion: in a 2 x 2 fully opaque frame, [0,2) x [0,2) gives 4 - 2 - 2 + 1...
    // read as at(2,2)=4, at(0,2)=0, at(2,0)=0, at(0,0)=0, so 4.
    return at(bx, by) - at(ax, by) - at(bx, ay) + at(ax, ay);
  };
  constexpr long cell = platform::CoverMask::CELL;
  // Only the cells wholly inside the frame: columns [c0, c1) and rows [r0, r1) of the screen.
  const auto cellsFrom = [](long pixel) {  // cells from here start at or after the pixel edge
    // C++ division truncates toward zero, so each side is rounded by hand: for any cell above one,
    // cellsFrom(-1) is 0 while cellsTo(-1) is -1.
    return pixel >= 0 ? (pixel + cell - 1) / cell : -(-pixel / cell);
  };
  const auto cellsTo = [](long pixel) {  // cells before this one end at or before the edge
    return pixel >= 0 ? pixel / cell : -((-pixel + cell - 1) / cell);
  };
  // Clamping to the mask grid drops cells off screen; with c0 at or after x0 and c1 at or before
  // x0 + w, every table lookup below stays inside the frame.
  const long c0 = std::max(0L, cellsFrom(x0));
  const long c1 = std::min<long>(platform::CoverMask::COLUMNS, cellsTo(x0 + w));
  const long r0 = std::max(0L, cellsFrom(y0));
  const long r1 = std::min<long>(platform::CoverMask::ROWS, cellsTo(y0 + h));
  for (long row = r0; row < r1; ++row) {
    const long ty = row * cell - y0;  // the cell's top row in texels
    for (long column = c0; column < c1; ++column) {
      const long tx = column * cell - x0;
      // The cell is covered only when all cell * cell of its texels are opaque.
      if (opaqueIn(tx, ty, tx + cell, ty + cell) == static_cast<std::uint32_t>(cell * cell)) {
        mask.cover(static_cast<int>(column), static_cast<int>(row));
      }
    }
  }
}

int GraphicsArchive::frameFor(std::int16_t key) const {
  if (contents_.frames.empty()) return -1;
  // Reading the key as unsigned turns -1 into 65535, which is at or past any frame count, so it
  // falls back to frame 0.
  const auto unsignedKey = static_cast<std::uint16_t>(key);
  if (contents_.singlePosition || unsignedKey >= contents_.frames.size()) return 0;
  return unsignedKey;
}

RealVec GraphicsArchive::frameOrigin(std::int16_t key) const {
  const int f = frameFor(key);
  return f < 0 ? RealVec::zero() : contents_.frames[static_cast<std::size_t>(f)].origin;
}

const AnimationSequence* GraphicsArchive::sequence(std::uint32_t index) const {
  return index < sequenceViews_.size() ? &sequenceViews_[index] : nullptr;
}

CollisionList GraphicsArchive::collisionList(std::int16_t key) const {
  const SegmentSpan s = layerSegments(key);
  // A frame stored with no segments yields the empty default list, not a pointer to an empty
  // vector.
  return s.empty() ? CollisionList{} : CollisionList{s.data(), static_cast<std::uint32_t>(s.size())};
}

SegmentSpan GraphicsArchive::layerSegments(std::int16_t key) const {
  const int f = frameFor(key);
  if (f < 0) return {};
  const std::vector<CollisionSegment>& s = contents_.frames[static_cast<std::size_t>(f)].segments;
  return SegmentSpan(s.data(), s.size());
}

void GraphicsArchive::sizeTextures(bool powerOfTwo) {
  for (ArchiveFrame& f : contents_.frames) {
    if (!f.hasImage) continue;
    const TextureSize t = textureSizeFor(f.width, f.height, powerOfTwo);
    f.textureWidth = t.width;
    f.textureHeight = t.height;
    // Without a device, a texture dimension of zero gives a scale of 0 instead of a division by
    // zero.
    f.textureScale = Vec2(t.width ? static_cast<float>(f.width) / static_cast<float>(t.width) : 0.0f,
                          t.height ? static_cast<float>(f.height) / static_cast<float>(t.height)
                                   : 0.0f);
  }
}

}  // namespace vk
