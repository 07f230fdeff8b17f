/*
 * Draws the engine's batches through OpenGL into a back buffer of fixed size, which is either the
 * window itself or an off-screen colour framebuffer that presentFrame scales into the window.
 * Textures and vertex buffers live in maps under handles taken from one counter. Each texture
 * keeps per-texel opaque and transparent flags, so that rectangles drawn texel for pixel can skip
 * blending or be drawn in runs of tiles. Rectangles partly under cover_ are drawn piece by piece
 * under the scissor, and a wave program can shade one band of rows. createObjects must succeed
 * before anything else draws, beginBatch and endBatch bracket the draws, and afterPresent follows
 * presentFrame.
 */
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_formats.h"
#include "platform/gl/quad_analysis.h"

namespace vk::platform::gl {
inline namespace VK_GL_DIALECT {

namespace {

// Returns 0 when compilation fails, after deleting the shader, so callers test for 0; no info log
// is read.
GLuint compileShader(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// One filter for minification and magnification; with GL_LINEAR or GL_NEAREST as the min filter no
// mip level is ever sampled. Each axis either clamps or repeats.
void setSampler(GLuint sampler, GLint filter, bool clampU, bool clampV) {
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

// True only when every vertex colour has alpha byte 0xFF: 0xFF000000 is the smallest such
// 0xAARRGGBB word, so 0xFEFFFFFF fails.
bool opaqueColours(const Quad& q) {
  return std::all_of(std::begin(q), std::end(q),
                     [](const TexturedVertex& v) { return v.color >= 0xFF000000u; });
}

}  // namespace

// Both programs share one vertex program. On ES a fragment source in the desktop dialect is
// converted first, and the uniform defaults the conversion reports are set after linking. On any
// failure every shader made so far is deleted and program is left untouched; on success it gets
// the name and the uniform locations, the sampler uniform points at unit 0 and screen holds the
// back-buffer size.
bool GlDevice::linkProgram(const char* fragmentSource, Program& program) {
  const GLuint vs = compileShader(GL_VERTEX_SHADER, vertexProgram(kGles));
  std::string fragment = fragmentSource;
  std::vector<UniformDefault> defaults;
  if constexpr (kGles) {
    // The wave program comes in the desktop dialect.
    EsSource es;
    std::string error;
    // rfind at position 0 tests for a prefix: a source already in the ES dialect passes through
    // unchanged.
    if (fragment.rfind("#version 330", 0) == 0) {
      if (!toGlslEs(fragment, es, error)) {
        if (vs != 0) glDeleteShader(vs);
        return false;
      }
      fragment = es.text;
      defaults = es.defaults;
    }
  }
  const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  const GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glLinkProgram(name);
  // Attached shaders may be deleted at once; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteProgram(name);
    return false;
  }
  program.name = name;
  // A uniform the program lacks gets location -1, and GL ignores glUniform calls on -1, so the
  // same lookups serve every program.
  program.screen = glGetUniformLocation(name, "screen");
  program.wave = glGetUniformLocation(name, "wave");
  program.texscaleX = glGetUniformLocation(name, "texscale_x");
  program.texscaleY = glGetUniformLocation(name, "texscale_y");
  // glUniform writes to the bound program, so it is bound only while its uniforms are set.
  glUseProgram(name);
  glUniform1i(glGetUniformLocation(name, "TextureSampler"), 0);
  glUniform2f(program.screen, static_cast<float>(params_.backBufferWidth),
              static_cast<float>(params_.backBufferHeight));
  for (const UniformDefault& d : defaults) {
    glUniform1f(glGetUniformLocation(name, d.name.c_str()), d.value);
  }
  glUseProgram(0);
  return true;
}

// Returns false on the first failure. live_ is set first, so destroyObjects also frees whatever a
// failed creation left behind. The off-screen framebuffer has a colour attachment only, at the
// back-buffer size.
bool GlDevice::createObjects(const DeviceParams& params) {
  params_ = params;
  live_ = true;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, params_.backBufferWidth, params_.backBufferHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

  // Sampler 0 of the plain drawing: linear filtering, no mip levels, wrap in u and v; and the
  // nearest texel for rectangles drawn texel for pixel.
  glGenSamplers(1, &plainSampler_);
  setSampler(plainSampler_, GL_LINEAR, false, false);
  glGenSamplers(1, &nearestSampler_);
  setSampler(nearestSampler_, GL_NEAREST, true, true);
  const std::string textured = texturedFragmentProgram(kGles);
  const std::string colored = coloredFragmentProgram(kGles);
  if (!linkProgram(textured.c_str(), plain_)) return false;
  if (!linkProgram(colored.c_str(), colored_)) return false;
  // Only ES needs an index buffer: it has no glPolygonMode, so drawArrays draws wireframe and
  // points as index lists.
  if constexpr (kGles) glGenBuffers(1, &fillIndices_);

  // Target 0 is the window's own framebuffer; the drawing starts cleared to opaque black.
  target_ = selectTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  // Texels are four bytes, so rows never need padding in either direction.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

// No-op unless live. Every name is deleted and reset to 0, so a second call does nothing and a
// later createObjects starts from empty maps. The framebuffer is unbound before it is deleted.
void GlDevice::destroyObjects() {
  if (!live_) return;
  releaseWaveProgram();
  if (plain_.name != 0) glDeleteProgram(plain_.name);
  if (colored_.name != 0) glDeleteProgram(colored_.name);
  plain_ = colored_ = Program{};
  for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.name);
  textures_.clear();
  for (auto& [id, buffer] : buffers_) {
    glDeleteBuffers(1, &buffer.vbo);
    glDeleteVertexArrays(1, &buffer.vao);
  }
  buffers_.clear();
  if (fillIndices_ != 0) glDeleteBuffers(1, &fillIndices_);
  fillIndices_ = 0;
  if (plainSampler_ != 0) glDeleteSamplers(1, &plainSampler_);
  if (nearestSampler_ != 0) glDeleteSamplers(1, &nearestSampler_);
  plainSampler_ = nearestSampler_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_ != 0) glDeleteRenderbuffers(1, &colorBuffer_);
  framebuffer_ = colorBuffer_ = 0;
  target_ = 0;
  live_ = false;
}

// Draws straight into the window only when its drawable matches the back buffer exactly. A 640x480
// back buffer in a 1920x1080 drawable gives framebuffer_, which presentFrame scales up.
unsigned GlDevice::selectTarget() const {
  int dw = 0, dh = 0;
  drawableSize(dw, dh);
  return dw == params_.backBufferWidth && dh == params_.backBufferHeight ? 0u : framebuffer_;
}

// Chooses the target again each frame, so a drawable that changes size switches between direct and
// off-screen drawing. 0x80FF0000 clears to red 1.0, green 0, blue 0, alpha 128/255.
void GlDevice::clear(std::uint32_t argb) {
  if (!live_) return;
  target_ = selectTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f,
               static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Nothing to do when the frame was drawn straight into the window. A drawable with no area, such
// as 0x0, gets no clear and no blit.
void GlDevice::presentFrame() {
  if (!live_ || target_ == 0) return;
  // Drawn off-screen: scale the frame into the drawable, letterboxed.
  const int bw = params_.backBufferWidth;
  const int bh = params_.backBufferHeight;
  int dw = 0, dh = 0;
  drawableSize(dw, dh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  if (dw > 0 && dh > 0) {
    const Box box = letterbox(dw, dh, bw, bh);
    // The whole drawable is cleared black so the bars around the letterbox box hold no stale
    // pixels.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, bw, bh, box.x, box.y, box.x + box.w, box.y + box.h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
}

// presentFrame left the window bound with the drawable's viewport; the next frame's draws need the
// target and the back-buffer viewport back.
void GlDevice::afterPresent() {
  if (!live_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
}

// Returns 0 when the device is not live, a side is not positive, a side exceeds
// GL_MAX_TEXTURE_SIZE, or GL reports an error. Ids come from the same counter as vertex buffer
// ids.
TextureId GlDevice::createTexture(int width, int height) {
  if (!live_ || width <= 0 || height <= 0) return 0;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return 0;
  // Drains errors left by earlier calls.
  while (glGetError() != GL_NO_ERROR) {
  }  // only this creation's errors count below
  Texture texture;
  texture.width = width;
  texture.height = height;
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // All texels 0, which reads the same in either byte order.
  const std::vector<std::uint32_t> zeros(static_cast<std::size_t>(width) * height, 0u);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#if VK_GL_ES
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               zeros.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               zeros.data());
#endif
  // With one level and no mipmaps, MAX_LEVEL 0 keeps the texture complete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture.name);
    return 0;
  }
  // The flags start as the zero texels read: none opaque, all transparent. translucentTexels
  // counts the texels that are not opaque, so at first it is all of them.
  texture.opaqueTexel.assign(static_cast<std::size_t>(width) * height, false);
  texture.transparentTexel.assign(static_cast<std::size_t>(width) * height, true);
  texture.translucentTexels = static_cast<std::size_t>(width) * height;
  const TextureId id = nextHandle_++;
  textures_[id] = texture;
  return id;
}

// pitch counts texels, not bytes, and must be at least w. The bounds test subtracts so it cannot
// overflow: width 256, x 200, w 64 fails because 64 > 56. The flags are rewritten before the
// upload.
bool GlDevice::updateTexture(TextureId id, int x, int y, int w, int h, const std::uint32_t* texels,
                             int pitch) {
  auto it = textures_.find(id);
  if (it == textures_.end() || x < 0 || y < 0 || w < 0 || h < 0 || pitch < w) return false;
  Texture& texture = it->second;
  if (w > texture.width - x || h > texture.height - y) return false;
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      const std::uint32_t texel = texels[static_cast<std::size_t>(row) * pitch + column];
      // Alpha 0xFF is opaque and alpha 0 transparent; any alpha in between is neither.
      const bool opaque = texel >= 0xFF000000u;
      const std::size_t at = static_cast<std::size_t>(y + row) * texture.width + (x + column);
      texture.transparentTexel[at] = texel < 0x01000000u;
      // translucentTexels changes only when a texel crosses the opaque line, so it stays the count
      // of texels that are not opaque.
      if (texture.opaqueTexel[at] == opaque) continue;
      texture.opaqueTexel[at] = opaque;
      if (opaque) {
        --texture.translucentTexels;
      } else {
        ++texture.translucentTexels;
      }
    }
  }
  // Tile classes are rebuilt on demand by drawRectangleByTiles.
  texture.tilesStale = true;
  glBindTexture(GL_TEXTURE_2D, texture.name);
#if VK_GL_ES
  argbToRgbaBytes(texels, w, h, pitch, texelScratch_);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texelScratch_.data());
#else
  // Texels are 0xAARRGGBB words: on a little-endian machine that is BGRA in memory.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
  // Unpack state is global, so the row length goes back to 0 before other uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#endif
  return true;
}

// An unknown id is ignored.
void GlDevice::releaseTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

// The vertex array records the layout once: attribute 0 is four floats at offset 0, attribute 1
// the packed colour at 16, and attribute 2 two floats at 20 for textured vertices only. The
// storage holds vertexCount vertices and starts undefined. Returns 0 on a GL error, after deleting
// both names.
VertexBufferId GlDevice::createVertexBuffer(VertexFormat format, int vertexCount) {
  if (!live_ || vertexCount <= 0) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }  // only this creation's errors count below
  Buffer buffer;
  buffer.format = format;
  buffer.capacity = vertexCount;
  const GLsizei stride = format == VertexFormat::Textured ? sizeof(TexturedVertex)
                                                          : sizeof(ColoredVertex);
  glGenVertexArrays(1, &buffer.vao);
  glGenBuffers(1, &buffer.vbo);
  glBindVertexArray(buffer.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stride) * vertexCount, nullptr,
               GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  // The packed 0xAARRGGBB colour is B, G, R, A in memory; the vertex program reorders it.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(16));
  if (format == VertexFormat::Textured) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
  } else {
    glDisableVertexAttribArray(2);
  }
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &buffer.vbo);
    glDeleteVertexArrays(1, &buffer.vao);
    return 0;
  }
  const VertexBufferId id = nextHandle_++;
  buffers_[id] = buffer;
  return id;
}

// Rejects a negative count, a count above the capacity and vertices that verticesAtDepthZero
// refuses. Writes always start at vertex 0, replacing a prefix of the buffer.
bool GlDevice::writeVertices(VertexBufferId id, const void* vertices, int count) {
  auto it = buffers_.find(id);
  if (it == buffers_.end() || count < 0 || count > it->second.capacity) return false;
  Buffer& buffer = it->second;
  if (!verticesAtDepthZero(buffer.format, vertices, count)) return false;
  const GLsizeiptr stride = buffer.format == VertexFormat::Textured ? sizeof(TexturedVertex)
                                                                    : sizeof(ColoredVertex);
  if (buffer.format == VertexFormat::Textured) {
    // Fewer than four kept vertices keep drawPrimitives from treating the buffer as a rectangle.
    buffer.headCount = count < 4 ? count : 4;
    std::memcpy(buffer.head, vertices, sizeof(TexturedVertex) * buffer.headCount);
  }
  // The positions kept here are what drawArrays builds ES wireframe and point indices from.
  if constexpr (kGles) {
    // Both formats start with x, y (floats) at the start of each vertex.
    buffer.xy.resize(2 * static_cast<std::size_t>(count));
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    for (int i = 0; i < count; ++i) {
      std::memcpy(&buffer.xy[2 * static_cast<std::size_t>(i)], bytes + stride * i,
                  2 * sizeof(float));
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, stride * count, vertices);
  return true;
}

void GlDevice::releaseVertexBuffer(VertexBufferId id) {
  auto it = buffers_.find(id);
  if (it == buffers_.end()) return;
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteVertexArrays(1, &it->second.vao);
  buffers_.erase(it);
}

// Saves the state endBatch puts back, then sets the engine's own: alpha blending, filled polygons,
// back faces culled with clockwise as front, no stencil test, all colour channels written, and the
// plain sampler on unit 0.
void GlDevice::beginBatch() {
  if (!live_) return;
  saved_.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  saved_.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  saved_.cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  glGetIntegerv(GL_BLEND_SRC_RGB, &saved_.blendSrc);
  glGetIntegerv(GL_BLEND_DST_RGB, &saved_.blendDst);
  glGetIntegerv(GL_DEPTH_FUNC, &saved_.depthFunc);
  glGetIntegerv(GL_FRONT_FACE, &saved_.frontFace);
#if !VK_GL_ES
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  saved_.polygonMode = modes[0];
#endif
  glGetIntegerv(GL_CURRENT_PROGRAM, &saved_.program);

  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  // No depth buffer: every vertex lies at depth 0, where the engine's less-or-equal test passes
  // everything (verticesAtDepthZero).
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
#if !VK_GL_ES
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
#endif
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, plainSampler_);
}

// Puts back only what beginBatch saved, restores the previous program and unbinds the vertex
// array.
void GlDevice::endBatch() {
  if (!live_) return;
  if (saved_.blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
  if (saved_.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
  if (saved_.cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
  glBlendFunc(static_cast<GLenum>(saved_.blendSrc), static_cast<GLenum>(saved_.blendDst));
  glDepthFunc(static_cast<GLenum>(saved_.depthFunc));
  glFrontFace(static_cast<GLenum>(saved_.frontFace));
#if !VK_GL_ES
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(saved_.polygonMode));
#endif
  glUseProgram(static_cast<GLuint>(saved_.program));
  glBindVertexArray(0);
}

// A fan of n triangles needs n + 2 vertices: 2 triangles use 4.
void GlDevice::drawFan(VertexBufferId id, int triangleCount, const DrawState& state) {
  if (triangleCount < 1) return;
  drawPrimitives(id, GL_TRIANGLE_FAN, triangleCount + 2, state);
}

// Independent triangles take three vertices each: 2 triangles use 6.
void GlDevice::drawTriangles(VertexBufferId id, int triangleCount, const DrawState& state) {
  if (triangleCount < 1) return;
  drawPrimitives(id, GL_TRIANGLES, triangleCount * 3, state);
}

// Sets blend, cull and (on the desktop) fill state for this draw, then tries the cheaper ways of
// drawing a rectangle before the plain draw: the wave bands, the tile runs, then the scissored
// visible pieces. A texture id that is unknown, or a buffer that is not textured, draws with the
// coloured program and no texture bound.
void GlDevice::drawPrimitives(VertexBufferId id, unsigned mode, int vertexCount,
                              const DrawState& state) {
  auto it = buffers_.find(id);
  // A count above the buffer's capacity draws nothing.
  if (it == buffers_.end() || vertexCount > it->second.capacity) return;
  glBlendFunc(GL_SRC_ALPHA,
              state.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  // Blending is enabled again on every draw, so the opaque shortcut below never carries over to
  // the next one.
  glEnable(GL_BLEND);
  // With y flipped into GL's window coordinates, a triangle clockwise on screen stays clockwise.
  switch (state.cull) {
    case CullMode::None: glDisable(GL_CULL_FACE); break;
    case CullMode::CounterClockwise:
      glEnable(GL_CULL_FACE);
      // Front stays clockwise, so back-face culling drops the counter-clockwise triangles.
      glFrontFace(GL_CW);
      break;
    case CullMode::Clockwise:
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      break;
  }
#if !VK_GL_ES
  switch (state.fill) {
    case FillMode::Solid: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    case FillMode::Wireframe: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case FillMode::Points: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
  }
#endif
  const Buffer& buffer = it->second;
  const auto texture = textures_.find(state.texture);
  const bool textured = texture != textures_.end() && buffer.format == VertexFormat::Textured;
  const bool wave = state.waveEffect && textured && wave_.name != 0;
  // On ES the savings below draw filled triangles: other fills take the plain path.
  const bool rectangle = textured && mode == GL_TRIANGLE_FAN && vertexCount == 4 &&
                         buffer.headCount == 4 && (!kGles || state.fill == FillMode::Solid);
  // Normal blending of an opaque texture under opaque vertex colours gives the source itself.
  if (rectangle && state.blend == BlendMode::Normal && texture->second.translucentTexels == 0 &&
      opaqueColours(buffer.head)) {
    // Opaque texels under opaque colours blend to the source itself, so blending is skipped.
    glDisable(GL_BLEND);
  }
  // When waveBand finds no band, drawWaveRectangle returns false and the whole rectangle goes on
  // through the wave program.
  if (wave && rectangle && drawWaveRectangle(buffer, texture->second)) return;
  // The nearest sampler is used when texelForPixel accepts the quad at this texture's size.
  const bool nearest = rectangle && texelForPixel(buffer.head, texture->second.width,
                                                  texture->second.height);
  if (nearest && !wave && state.blend == BlendMode::Normal && largeRectangle(buffer.head)) {
    if (drawRectangleByTiles(buffer, texture->second, opaqueColours(buffer.head))) return;
  }
  // The wave program comes first, then the plain textured one, then the coloured one; texture 0
  // unbinds any texture.
  bindProgram(wave ? wave_ : textured ? plain_ : colored_, wave, nearest,
              textured ? texture->second.name : 0);
  glBindVertexArray(buffer.vao);
  // A rectangle partly under the cover is drawn only where it can be seen.
  if (rectangle && uprightRectangle(buffer.head)) {
    const Quad& q = buffer.head;
    // Edges are rounded outward after a half-pixel shift: x from 10.0 to 20.0 gives columns 10 to
    // 21. x is read from q[0] and q[1], y from q[0] and q[3].
    const int x0 = static_cast<int>(std::floor(std::min(q[0].x, q[1].x) + 0.5f));
    const int x1 = static_cast<int>(std::ceil(std::max(q[0].x, q[1].x) + 0.5f));
    const int y0 = static_cast<int>(std::floor(std::min(q[0].y, q[3].y) + 0.5f));
    const int y1 = static_cast<int>(std::ceil(std::max(q[0].y, q[3].y) + 0.5f));
    if (partlyCovered(cover_, x0, y0, x1, y1)) {
      glEnable(GL_SCISSOR_TEST);
      forEachVisible(x0, y0, x1, y1, [&](int a, int b, int c, int d) {
        scissor(a, b, c, d);
        // The same vertices are drawn for each piece, so each pixel gets the values one whole draw
        // would give.
        glDrawArrays(static_cast<GLenum>(mode), 0, vertexCount);
      });
      glDisable(GL_SCISSOR_TEST);
      return;
    }
  }
  drawArrays(buffer, mode, vertexCount, state);
}

// Solid fills, and every fill on the desktop, draw directly. On ES, wireframe and points use
// indices that polygonModeIndices builds from the kept positions, streamed into fillIndices_ and
// drawn as lines or points.
void GlDevice::drawArrays(const Buffer& buffer, unsigned mode, int vertexCount,
                          const DrawState& state) {
  if (!kGles || state.fill == FillMode::Solid) {
    glDrawArrays(static_cast<GLenum>(mode), 0, vertexCount);
    return;
  }
  // Fewer kept positions than vertices to draw: nothing is drawn.
  if (static_cast<int>(buffer.xy.size()) < 2 * vertexCount) return;
  polygonModeIndices(state.fill, mode == GL_TRIANGLE_FAN, buffer.xy.data(), vertexCount, state.cull,
                     indexScratch_);
  if (indexScratch_.empty()) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fillIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
               indexScratch_.data(), GL_STREAM_DRAW);
  glDrawElements(state.fill == FillMode::Points ? GL_POINTS : GL_LINES,
                 static_cast<GLsizei>(indexScratch_.size()), GL_UNSIGNED_INT, nullptr);
}

// The wave uniforms are pushed on every bind of the wave program, since setWaveParameter may have
// changed them since the last draw. Sampler choice: nearest first, then the wave sampler, then the
// plain one.
void GlDevice::bindProgram(const Program& program, bool waveSampling, bool nearest,
                           unsigned texture) {
  glUseProgram(program.name);
  if (program.name == wave_.name) {
    glUniform1f(program.wave, waveValue_);
    glUniform1f(program.texscaleX, texscaleX_);
    glUniform1f(program.texscaleY, texscaleY_);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, nearest ? nearestSampler_ : waveSampling ? waveSampler_ : plainSampler_);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Returns false when waveBand finds no band of rows, leaving the drawing to drawPrimitives.
// Otherwise draws the rows above the band and below it with the plain program and the band with
// the wave program, each across the full back-buffer width and only where visible.
bool GlDevice::drawWaveRectangle(const Buffer& buffer, const Texture& texture) {
  const Quad& q = buffer.head;
  const int height = params_.backBufferHeight;
  RowBand band;
  if (!waveBand(q, waveRows_, texscaleY_, height, band)) return false;

  // The whole rectangle, drawn up to three times with the scissor on the rows of each part: the
  // same triangles give every pixel the interpolated values a single draw would.
  const bool nearest = texelForPixel(q, texture.width, texture.height);
  const int width = params_.backBufferWidth;
  glBindVertexArray(buffer.vao);
  glEnable(GL_SCISSOR_TEST);
  const auto drawRows = [&](int from, int to, bool throughProgram) {
    if (to <= from) return;
    // Every part samples with the wave sampler, except that the plain parts take the nearest texel
    // when the rectangle is texel for pixel.
    bindProgram(throughProgram ? wave_ : plain_, true, !throughProgram && nearest, texture.name);
    forEachVisible(0, from, width, to, [&](int x0, int y0, int x1, int y1) {
      scissor(x0, y0, x1, y1);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    });
  };
  drawRows(0, band.first, false);
  drawRows(band.first, band.end, true);
  drawRows(band.end, height, false);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// GL counts scissor rows from the bottom: with a back-buffer height of 480, rows 10 to 20 give y
// 460 and height 10.
void GlDevice::scissor(int x0, int y0, int x1, int y1) const {
  glScissor(x0, params_.backBufferHeight - y1, x1 - x0, y1 - y0);  // window rows from the bottom
}

// Passes cover_ and the back-buffer size to forEachVisibleRect; draw receives each rectangle it
// yields as x0, y0, x1, y1.
template <class Draw>
void GlDevice::forEachVisible(int x0, int y0, int x1, int y1, Draw draw) const {
  forEachVisibleRect(cover_, params_.backBufferWidth, params_.backBufferHeight, x0, y0, x1, y1,
                     draw);
}

// Division rounds up, so a side one texel past a multiple of kTile adds a last tile one texel
// wide. A tile is transparent when all its texels are transparent, opaque when all are opaque, and
// mixed otherwise; transparent is tested first.
void GlDevice::classifyTiles(Texture& texture) {
  const int tilesX = (texture.width + kTile - 1) / kTile;
  const int tilesY = (texture.height + kTile - 1) / kTile;
  texture.tiles.assign(static_cast<std::size_t>(tilesX) * tilesY, TileMixed);
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      bool allOpaque = true;
      bool allTransparent = true;
      for (int y = ty * kTile; y < std::min((ty + 1) * kTile, texture.height); ++y) {
        for (int x = tx * kTile; x < std::min((tx + 1) * kTile, texture.width); ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * texture.width + x;
          allOpaque = allOpaque && texture.opaqueTexel[at];
          allTransparent = allTransparent && texture.transparentTexel[at];
        }
      }
      texture.tiles[static_cast<std::size_t>(ty) * tilesX + tx] =
          allTransparent ? TileTransparent : allOpaque ? TileOpaque : TileMixed;
    }
  }
  texture.tilesStale = false;
}
// Walks the tile rows the shown texels cover, joins neighbouring tiles of one class into runs,
// skips transparent runs, and draws the whole quad under the scissor on each run's pixel
// rectangle, so the pixels match a single draw. Blending is switched off only for opaque runs
// under opaque vertex colours. Always returns true.
bool GlDevice::drawRectangleByTiles(const Buffer& buffer, Texture& texture, bool opaqueColours) {
  if (texture.tilesStale) classifyTiles(texture);
  const Quad& q = buffer.head;
  // Texel edges of the shown part (texel for pixel: whole numbers) and the pixel edge of its
  // corner q[0]; mirroring runs the pixels the other way.
  const int u0 = static_cast<int>(std::lround(std::min(q[0].u, q[1].u) * texture.width));
  const int u1 = static_cast<int>(std::lround(std::max(q[0].u, q[1].u) * texture.width));
  const int v0 = static_cast<int>(std::lround(std::min(q[0].v, q[3].v) * texture.height));
  const int v1 = static_cast<int>(std::lround(std::max(q[0].v, q[3].v) * texture.height));
  const int left = static_cast<int>(std::lround(std::min(q[0].x, q[1].x) + 0.5f));
  const int top = static_cast<int>(std::lround(std::min(q[0].y, q[3].y) + 0.5f));
  // Mirrored when x and u run in opposite directions, as when q[1].x < q[0].x while q[1].u >
  // q[0].u.
  const bool mirrorX = (q[1].x < q[0].x) != (q[1].u < q[0].u);
  const bool mirrorY = (q[3].y < q[0].y) != (q[3].v < q[0].v);
  // The pixel column (row) of texel column u (row v), counted from the left (top) edge.
  const auto columnOf = [&](int u) { return mirrorX ? left + (u1 - u) : left + (u - u0); };
  const auto rowOf = [&](int v) { return mirrorY ? top + (v1 - v) : top + (v - v0); };
  const int tilesX = (texture.width + kTile - 1) / kTile;

  glBindVertexArray(buffer.vao);
  glEnable(GL_SCISSOR_TEST);
  bindProgram(plain_, false, true, texture.name);
  bool blending = true;
  glEnable(GL_BLEND);
  // Runs of tiles of one class along each tile row, clipped to the shown texels.
  for (int ty = v0 / kTile; ty * kTile < v1; ++ty) {
    const int va = std::max(ty * kTile, v0);
    const int vb = std::min((ty + 1) * kTile, v1);
    int tx = u0 / kTile;
    while (tx * kTile < u1) {
      const std::uint8_t cls = texture.tiles[static_cast<std::size_t>(ty) * tilesX + tx];
      int end = tx + 1;
      // The run grows while the next tile has the same class and still starts before u1.
      while (end * kTile < u1 && texture.tiles[static_cast<std::size_t>(ty) * tilesX + end] == cls) {
        ++end;
      }
      const int ua = std::max(tx * kTile, u0);
      const int ub = std::min(end * kTile, u1);
      tx = end;
      if (cls == TileTransparent) continue;
      const bool blend = !(cls == TileOpaque && opaqueColours);
      if (blend != blending) {
        if (blend) {
          glEnable(GL_BLEND);
        } else {
          glDisable(GL_BLEND);
        }
        blending = blend;
      }
      // Pixel rectangle of texels [ua, ub) x [va, vb), clipped to the back buffer.
      const int xa = std::min(columnOf(ua), columnOf(ub));
      const int xb = std::max(columnOf(ua), columnOf(ub));
      const int ya = std::min(rowOf(va), rowOf(vb));
      const int yb = std::max(rowOf(va), rowOf(vb));
      forEachVisible(xa, ya, xb, yb, [&](int x0, int y0, int x1, int y1) {
        scissor(x0, y0, x1, y1);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      });
    }
  }
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// Blocks until GL has finished every command sent so far.
void GlDevice::finish() {
  if (live_) glFinish();
}

// texels must hold width times height words. Reads the current target, window or off-screen, as
// 0xAARRGGBB words with rows top first, and rebinds the target for drawing afterwards. Returns
// false when GL reports an error during the read.
bool GlDevice::readBackBuffer(std::uint32_t* texels) {
  if (!live_) return false;
  const int w = params_.backBufferWidth;
  const int h = params_.backBufferHeight;
  const std::size_t count = static_cast<std::size_t>(w) * h;
  while (glGetError() != GL_NO_ERROR) {
  }  // only the read's own errors count below
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
#if VK_GL_ES
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  rgbaBytesToArgb(texels, count);
#else
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
#endif
  // The window's framebuffer may hold no alpha and the target's alpha is never shown: both read
  // back opaque.
  for (std::size_t i = 0; i < count; ++i) texels[i] |= 0xFF000000u;
  // GL reads rows bottom-up: turn them top first.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
  // Swaps rows from both ends towards the middle: with h 480, row 0 swaps with 479, and the loop
  // stops at the middle; an odd middle row stays in place.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    std::uint32_t* a = texels + static_cast<std::size_t>(top) * w;
    std::uint32_t* b = texels + static_cast<std::size_t>(bottom) * w;
    std::memcpy(row.data(), a, sizeof(std::uint32_t) * w);
    std::memcpy(a, b, sizeof(std::uint32_t) * w);
    std::memcpy(b, row.data(), sizeof(std::uint32_t) * w);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  return glGetError() == GL_NO_ERROR;
}

// Releases any earlier wave program first, so a failure leaves no wave program at all. The sampler
// filters linearly and clamps or repeats per axis as sampler asks; rows are kept for waveBand.
bool GlDevice::createWaveProgram(const char* fragmentSource, const WaveSampler& sampler,
                                 const WaveRows& rows) {
  releaseWaveProgram();
  if (!live_ || fragmentSource == nullptr) return false;
  if (!linkProgram(fragmentSource, wave_)) return false;
  glGenSamplers(1, &waveSampler_);
  setSampler(waveSampler_, GL_LINEAR, sampler.clampU, sampler.clampV);
  waveRows_ = rows;
  return true;
}

// With wave_.name back at 0, drawPrimitives stops choosing the wave path.
void GlDevice::releaseWaveProgram() {
  if (wave_.name != 0) glDeleteProgram(wave_.name);
  wave_ = Program{};
  if (waveSampler_ != 0) glDeleteSamplers(1, &waveSampler_);
  waveSampler_ = 0;
  waveRows_ = WaveRows{};
}

// Only these three whole names are kept, and any other name is ignored. The values reach the
// program at its next bindProgram.
void GlDevice::setWaveParameter(const char* name, float value) {
  if (std::strcmp(name, "wave") == 0) waveValue_ = value;
  if (std::strcmp(name, "texscale_x") == 0) texscaleX_ = value;
  if (std::strcmp(name, "texscale_y") == 0) texscaleY_ = value;
}

}  // namespace VK_GL_DIALECT
}  // namespace vk::platform::gl
