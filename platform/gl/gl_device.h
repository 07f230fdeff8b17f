// The drawing half of the rendering device on an OpenGL context: desktop OpenGL 3.3 core for the
// SDL backend, OpenGL ES 3.00 on WebGL 2 for the web backend (gl_api.h picks the dialect). A
// backend makes the context current, then calls createObjects/destroyObjects around it and
// presentFrame before showing the frame; it answers only for the context and the drawable's size.
//
// Frames are drawn straight into the context's own framebuffer (colour only: every vertex lies at
// depth 0, so no depth buffer is kept; see verticesAtDepthZero) while its drawable
// is exactly the back-buffer size (1280x960). Otherwise they are drawn into an off-screen target of
// the back-buffer size, which presenting scales into the drawable, letterboxed. The choice is made
// again at the start of every frame (clear).
//
// Three savings keep a full-screen frame cheap on a software rasteriser, with the same pixels:
// - a textured rectangle drawn exactly texel for pixel samples its nearest texel, which is what
//   linear filtering gives at texel centres;
// - a rectangle of an opaque texture under opaque vertex colours is drawn without blending, which
//   with normal blending would return the source itself;
// - a rectangle drawn through the wave program runs the program only on the rows it can move
//   (WaveRows) plus a margin, and draws the rest plainly through the program's sampler; the parts
//   are the same rectangle drawn with the scissor on their rows.
//
// On ES the wireframe and point fills, which have no polygon mode there, are drawn as the edges
// (GL_LINES) and vertices (GL_POINTS) of the triangles the cull mode keeps.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/graphics_port.h"

// The core is compiled once per dialect; each copy has its own inline namespace, so that a desktop
// program (the tests) can hold the ES copy beside its own.
#if defined(__EMSCRIPTEN__) || defined(VK_GL_ES_BUILD)
#define VK_GL_DIALECT es
#else
#define VK_GL_DIALECT desktop
#endif

namespace vk::platform::gl {
inline namespace VK_GL_DIALECT {

class GlDevice : public GraphicsPort {
 public:
  void setCoverMask(const CoverMask* mask) override { cover_ = mask; }
  void clear(std::uint32_t argb) override;
  // Every OpenGL 3.3 and ES 3.00 context samples textures of any size and runs fragment programs.
  bool needsPowerOfTwoTextures() const override { return false; }
  bool hasPixelShaders() const override { return true; }
  TextureId createTexture(int width, int height) override;
  bool updateTexture(TextureId texture, int x, int y, int w, int h, const std::uint32_t* texels,
                     int pitch) override;
  void releaseTexture(TextureId texture) override;
  VertexBufferId createVertexBuffer(VertexFormat format, int vertexCount) override;
  bool writeVertices(VertexBufferId buffer, const void* vertices, int count) override;
  void releaseVertexBuffer(VertexBufferId buffer) override;
  void beginBatch() override;
  void endBatch() override;
  void drawFan(VertexBufferId buffer, int triangleCount, const DrawState& state) override;
  void drawTriangles(VertexBufferId buffer, int triangleCount, const DrawState& state) override;
  void finish() override;
  bool readBackBuffer(std::uint32_t* texels) override;
  bool createWaveProgram(const char* fragmentSource, const WaveSampler& sampler,
                         const WaveRows& rows) override;
  void releaseWaveProgram() override;
  void setWaveParameter(const char* name, float value) override;

 protected:
  // With the context current: the programs, samplers and off-screen target for a back buffer of
  // params' size; the first frame is cleared. False when one cannot be made (then destroyObjects).
  bool createObjects(const DeviceParams& params);
  // With the context current: frees every object (textures and vertex buffers too).
  void destroyObjects();
  // Scales an off-screen frame into the drawable, letterboxed; the backend then shows it.
  void presentFrame();
  // After presenting: bind the frame's target again.
  void afterPresent();
  // The size in pixels of the context's own framebuffer.
  virtual void drawableSize(int& width, int& height) const = 0;
  bool live() const { return live_; }
  const DeviceParams& params() const { return params_; }
  void setParams(const DeviceParams& params) { params_ = params; }

 private:
  // Both draw calls: the state, then glDrawArrays of vertexCount vertices as mode (a GLenum).
  void drawPrimitives(VertexBufferId buffer, unsigned mode, int vertexCount, const DrawState& state);
  // Texels are classified by alpha in square tiles, so that a rectangle drawn texel for pixel can
  // leave out its wholly transparent tiles and draw its wholly opaque ones without blending.
  static constexpr int kTile = 32;
  enum TileClass : std::uint8_t { TileTransparent, TileOpaque, TileMixed };
  struct Texture {
    unsigned name = 0;
    int width = 0;
    int height = 0;
    std::vector<bool> opaqueTexel;       // alpha 0xFF, row by row
    std::vector<bool> transparentTexel;  // alpha 0x00, row by row
    std::size_t translucentTexels = 0;   // texels with alpha below 0xFF
    std::vector<std::uint8_t> tiles;     // TileClass of each kTile square, row by row
    bool tilesStale = true;              // texels changed since the tiles were classified
  };
  struct Buffer {
    unsigned vbo = 0;
    unsigned vao = 0;
    VertexFormat format = VertexFormat::Colored;
    int capacity = 0;
    TexturedVertex head[4] = {};  // a copy of the first four vertices (textured buffers)
    int headCount = 0;
    std::vector<float> xy;  // ES: x, y of the vertices written (to cull the polygon-mode fills)
  };
  struct Program {
    unsigned name = 0;
    int screen = -1;      // uniform locations
    int wave = -1;
    int texscaleX = -1;
    int texscaleY = -1;
  };
  struct SavedState {
    bool blend = false, depthTest = false, cull = false;
    int blendSrc = 0, blendDst = 0, depthFunc = 0, frontFace = 0, polygonMode = 0, program = 0;
  };

  bool linkProgram(const char* fragmentSource, Program& program);
  // The framebuffer this frame draws into: the context's own (0) when its drawable has the
  // back-buffer size, the off-screen target otherwise.
  unsigned selectTarget() const;
  // Binds the program, sampler and texture of one draw; nearest picks the nearest-texel sampler.
  void bindProgram(const Program& program, bool waveSampling, bool nearest, unsigned texture);
  // Issues the draw of vertexCount vertices as mode in the state's fill (see the file header).
  void drawArrays(const Buffer& buffer, unsigned mode, int vertexCount, const DrawState& state);
  // Draws a four-vertex textured rectangle through the wave program; false when it is not such a
  // rectangle and must be drawn whole.
  bool drawWaveRectangle(const Buffer& buffer, const Texture& texture);
  // A rectangle drawn texel for pixel with normal blending, tile by tile through the scissor: the
  // same triangles, so every drawn pixel gets what one draw would give it; transparent tiles are
  // left out (they would leave the pixels as they are) and opaque ones drawn without blending when
  // the vertex colours are opaque (they would replace the pixels). False when it does not apply.
  bool drawRectangleByTiles(const Buffer& buffer, Texture& texture, bool opaqueColours);
  static void classifyTiles(Texture& texture);
  // Calls draw(x0, y0, x1, y1) for the visible parts of a pixel rectangle (quad_analysis.h).
  template <class Draw>
  void forEachVisible(int x0, int y0, int x1, int y1, Draw draw) const;
  // glScissor on a pixel rectangle given with rows from the top.
  void scissor(int x0, int y0, int x1, int y1) const;

  bool live_ = false;
  DeviceParams params_;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned target_ = 0;  // the framebuffer of the current frame
  unsigned plainSampler_ = 0;
  unsigned nearestSampler_ = 0;
  unsigned waveSampler_ = 0;
  unsigned fillIndices_ = 0;  // ES: element buffer of the wireframe and point fills
  std::vector<std::uint32_t> indexScratch_;
  std::vector<std::uint8_t> texelScratch_;  // ES: texels swizzled for upload
  WaveRows waveRows_;
  const CoverMask* cover_ = nullptr;  // cells the rest of the frame covers (set per draw)
  Program plain_;    // texture x vertex colour
  Program colored_;  // vertex colour alone
  Program wave_;
  float waveValue_ = 0.0f;
  float texscaleX_ = 1.0f;
  float texscaleY_ = 1.0f;
  std::uint32_t nextHandle_ = 1;
  std::map<TextureId, Texture> textures_;
  std::map<VertexBufferId, Buffer> buffers_;
  SavedState saved_;
};

}  // namespace VK_GL_DIALECT
}  // namespace vk::platform::gl
