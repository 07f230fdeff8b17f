// The rendering device: one context drawing into a 1280x960 back buffer, presented to the window.
//
// The engine's device lifecycle (loss, reset, re-creation of device objects) runs on top of the
// states this port reports, so it can be exercised without a GPU through the headless backend.
// Drawing is expressed in pre-transformed vertices (screen pixels, pixel centres on integers,
// y downwards), textures, dynamic vertex buffers and a small draw state; the engine never sees the
// graphics API behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk::platform {

enum class DeviceResult {
  Ok,
  OutOfVideoMemory,
  DeviceLost,
  NotAvailable,
  InvalidCall,
  Unknown,
};

// What testing the device before drawing reports.
enum class DeviceState {
  Ready,         // draw normally
  Lost,          // still lost: draw nothing
  ResetReady,    // lost, but a reset can be tried now
  Failed,        // any other failure
};

struct DeviceParams {
  int backBufferWidth = 1280;
  int backBufferHeight = 960;
  bool windowed = true;
  bool vsync = true;          // wait for one vertical retrace per present
  int refreshRate = 0;        // Hz; 0 = the display's own (windowed mode)
  int depthBits = 16;         // automatic depth buffer
};

// Handles of device objects; 0 is "none".
using TextureId = std::uint32_t;
using VertexBufferId = std::uint32_t;

// Untextured pre-transformed vertex, 20 bytes: position (x, y in pixels, z, rhw) and the packed
// 0xAARRGGBB colour.
struct ColoredVertex {
  float x, y, z, rhw;
  std::uint32_t color;
};
static_assert(sizeof(ColoredVertex) == 20);

// Textured pre-transformed vertex, 28 bytes: the same followed by the texture coordinates.
struct TexturedVertex {
  float x, y, z, rhw;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(TexturedVertex) == 28);

enum class VertexFormat { Colored, Textured };

// Every vertex the engine draws lies at depth 0 (z = 0). Against a depth buffer cleared to 1.0 and
// written only at depth 0, the less-or-equal test then passes every fragment, so the depth buffer
// can never change a pixel and ports keep none (a software rasteriser draws much faster without
// one). writeVertices refuses a vertex at any other depth rather than draw it wrongly.
inline bool verticesAtDepthZero(VertexFormat format, const void* vertices, int count) {
  const std::size_t stride =
      format == VertexFormat::Textured ? sizeof(TexturedVertex) : sizeof(ColoredVertex);
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  for (int i = 0; i < count; ++i) {
    float z;
    std::memcpy(&z, bytes + stride * static_cast<std::size_t>(i) + 2 * sizeof(float), sizeof z);
    if (z != 0.0f) return false;
  }
  return true;
}

enum class BlendMode {
  Normal,    // source alpha, inverse source alpha
  Additive,  // source alpha, one
};

// Which winding (on screen, y down) is culled away.
enum class CullMode { None, CounterClockwise, Clockwise };

enum class FillMode { Solid, Wireframe, Points };

struct DrawState {
  BlendMode blend = BlendMode::Normal;
  CullMode cull = CullMode::CounterClockwise;
  FillMode fill = FillMode::Solid;
  bool antialias = false;  // multisample antialiasing (no effect without a multisampled target)
  TextureId texture = 0;   // 0: colour = vertex colour; otherwise texture x vertex colour
  bool waveEffect = false; // draw through the wave program instead of the plain one
};

// Sampler addressing of the wave program's texture.
struct WaveSampler {
  bool clampU = true;  // clamp in u, otherwise wrap
  bool clampV = false; // clamp in v, otherwise wrap
};

// The image rows the wave program can move, as image y (v / texscale_y: 0 at the top row, 1 below
// the bottom one) in [top, bottom). Outside them the program samples the texture at (u, v) through
// its sampler and multiplies by the vertex colour, exactly like plain drawing, so a port may draw
// those rows without running the program.
struct WaveRows {
  float top = 0.0f;
  float bottom = 1.0f;
};

// Cells of the 1280 x 960 back buffer, 32 x 32 pixels each, that the rest of a frame paints over
// with opaque pixels: a draw made while a mask is set may leave those cells out, since nothing of
// it would be seen there.
struct CoverMask {
  static constexpr int CELL = 32;
  static constexpr int COLUMNS = 40;  // 1280 / 32
  static constexpr int ROWS = 30;     // 960 / 32
  std::uint64_t rows[ROWS] = {};      // bit c of rows[r]: cell (c, r) covered

  bool covered(int column, int row) const { return ((rows[row] >> column) & 1u) != 0; }
  void cover(int column, int row) { rows[row] |= std::uint64_t{1} << column; }
  bool operator==(const CoverMask&) const = default;
};

class GraphicsPort {
 public:
  virtual ~GraphicsPort() = default;
  virtual DeviceResult createDevice(const DeviceParams& params) = 0;
  // Releases the device; false when something still held a reference to it.
  virtual bool releaseDevice() = 0;
  virtual bool hasDevice() const = 0;
  virtual DeviceState testDevice() = 0;
  virtual DeviceResult resetDevice(const DeviceParams& params) = 0;
  // The cells later draws will cover, for the draws that follow (null: none). The mask must stay
  // valid until it is replaced. A port may ignore it and draw everything.
  virtual void setCoverMask(const CoverMask* mask) { (void)mask; }
  // Clears colour (packed 0xAARRGGBB), and depth (1.0) and stencil (0) where a port keeps them.
  virtual void clear(std::uint32_t argb) = 0;
  // Shows the back buffer; DeviceLost when the device was lost while presenting.
  virtual DeviceResult present() = 0;
  // Textures must have power-of-two sizes.
  virtual bool needsPowerOfTwoTextures() const = 0;
  // Pixel programs are available (the wave effect needs them).
  virtual bool hasPixelShaders() const = 0;

  // ---- Textures: 32-bit 0xAARRGGBB texels, rows top first. They survive device resets. ----
  // A width x height texture with all texels 0; 0 on failure.
  virtual TextureId createTexture(int width, int height) = 0;
  // Writes a w x h block at (x, y); pitch is in texels. False if the block does not fit.
  virtual bool updateTexture(TextureId texture, int x, int y, int w, int h,
                             const std::uint32_t* texels, int pitch) = 0;
  virtual void releaseTexture(TextureId texture) = 0;

  // ---- Dynamic, write-only vertex buffers (released before every reset) ----
  virtual VertexBufferId createVertexBuffer(VertexFormat format, int vertexCount) = 0;
  // Replaces the first count vertices (of the buffer's format). False if count is too large or a
  // vertex does not lie at depth 0 (verticesAtDepthZero).
  virtual bool writeVertices(VertexBufferId buffer, const void* vertices, int count) = 0;
  virtual void releaseVertexBuffer(VertexBufferId buffer) = 0;

  // ---- Drawing ----
  // Saves the device's current render state and applies the engine's: depth test (less or
  // equal, which at depth 0 passes everything: see verticesAtDepthZero), alpha blending, solid fill, counter-clockwise culling, linear sampling with wrap
  // addressing, texture x vertex colour.
  virtual void beginBatch() = 0;
  // Restores the render state saved by beginBatch.
  virtual void endBatch() = 0;
  // Draws the buffer's first triangleCount + 2 vertices as a triangle fan.
  virtual void drawFan(VertexBufferId buffer, int triangleCount, const DrawState& state) = 0;
  // Draws the buffer's first 3 x triangleCount vertices as separate triangles (a triangle list):
  // text draws many glyphs in one call this way.
  virtual void drawTriangles(VertexBufferId buffer, int triangleCount, const DrawState& state) = 0;

  // Waits until every drawing command issued so far has finished (timing measurements).
  virtual void finish() = 0;
  // Copies the back buffer (width x height of the device parameters) into texels, 0xAARRGGBB,
  // rows top first. The back buffer keeps no alpha: every texel reads back with alpha 0xFF.
  // False when the device cannot be read back (no device, headless).
  virtual bool readBackBuffer(std::uint32_t* texels) = 0;

  // ---- The wave program: a fragment program over the pre-transformed vertices ----
  // Compiles and links the program from its source. False (and no program) on failure.
  virtual bool createWaveProgram(const char* fragmentSource, const WaveSampler& sampler,
                                 const WaveRows& rows) = 0;
  virtual void releaseWaveProgram() = 0;
  // Sets a float parameter of the wave program; unknown names are ignored.
  virtual void setWaveParameter(const char* name, float value) = 0;
};

}  // namespace vk::platform
