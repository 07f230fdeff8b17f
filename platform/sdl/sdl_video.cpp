#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sdl/sdl_system.h"

namespace vk::platform {

namespace {

// Pre-transformed vertices: pixel centres on whole coordinates, y down, so that a quad written at
// px - 0.5 .. px + w - 0.5 covers exactly pixels px .. px + w - 1. z in 0..1 is the depth itself.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec2 texCoord;
out vec4 diffuse;
void main() {
  gl_Position = vec4((position.x + 0.5) * 2.0 / screen.x - 1.0,
                     1.0 - (position.y + 0.5) * 2.0 / screen.y,
                     position.z * 2.0 - 1.0, 1.0);
  texCoord = uv;
  diffuse = color;
}
)";

// Fixed-function stage 0: texture x diffuse, or the diffuse colour alone without a texture.
constexpr const char* kTexturedFragmentSource = R"(#version 330 core
in vec2 texCoord;
in vec4 diffuse;
out vec4 fragColor;
uniform sampler2D TextureSampler;
void main() {
  fragColor = texture(TextureSampler, texCoord) * diffuse;
}
)";

constexpr const char* kColoredFragmentSource = R"(#version 330 core
in vec2 texCoord;
in vec4 diffuse;
out vec4 fragColor;
void main() {
  fragColor = diffuse;
}
)";

GLuint compileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Letterbox: the largest 4:3 rectangle centred in the drawable.
void letterbox(int drawableW, int drawableH, int bufferW, int bufferH, int& x, int& y, int& w,
               int& h) {
  const long long byWidth = static_cast<long long>(drawableW) * bufferH;
  const long long byHeight = static_cast<long long>(drawableH) * bufferW;
  if (byWidth <= byHeight) {
    w = drawableW;
    h = static_cast<int>(byWidth / bufferW);
  } else {
    h = drawableH;
    w = static_cast<int>(byHeight / bufferH);
  }
  x = (drawableW - w) / 2;
  y = (drawableH - h) / 2;
}

bool whole(float value) { return std::floor(value) == value; }

// A four-vertex fan whose edges 0-1 and 2-3 are rows and 1-2 and 3-0 columns on screen, with v
// constant along the rows and u along the columns: an upright rectangle, perhaps mirrored.
// Tiles pay for their extra draws only over large pictures; a sprite is drawn in one go.
bool largeRectangle(const TexturedVertex (&q)[4]) {
  const float width = std::fabs(q[1].x - q[0].x) + std::fabs(q[3].x - q[0].x);
  const float height = std::fabs(q[3].y - q[0].y) + std::fabs(q[1].y - q[0].y);
  return width * height >= 256.0f * 256.0f;
}

bool uprightRectangle(const TexturedVertex (&q)[4]) {
  return q[0].y == q[1].y && q[2].y == q[3].y && q[1].x == q[2].x && q[3].x == q[0].x &&
         q[0].x != q[1].x && q[0].y != q[3].y && q[0].v == q[1].v && q[2].v == q[3].v &&
         q[1].u == q[2].u && q[3].u == q[0].u;
}

bool inUnitRange(float value) { return value >= 0.0f && value <= 1.0f; }

// An upright rectangle drawn texel for pixel: its edges on pixel edges (x + 0.5 whole), one texel
// per pixel in both directions, texel edges at its corners and all of it inside the texture.
// Every pixel centre then samples a texel centre, where linear filtering returns that texel alone
// and no addressing mode comes into play.
bool texelForPixel(const TexturedVertex (&q)[4], int textureWidth, int textureHeight) {
  if (!uprightRectangle(q)) return false;
  if (!inUnitRange(q[0].u) || !inUnitRange(q[1].u) || !inUnitRange(q[0].v) ||
      !inUnitRange(q[3].v)) {
    return false;
  }
  const float tw = static_cast<float>(textureWidth);
  const float th = static_cast<float>(textureHeight);
  return whole(q[0].x + 0.5f) && whole(q[0].y + 0.5f) && whole(q[1].x + 0.5f) &&
         whole(q[3].y + 0.5f) && whole(q[0].u * tw) && whole(q[0].v * th) &&
         std::fabs((q[1].u - q[0].u) * tw) == std::fabs(q[1].x - q[0].x) &&
         std::fabs((q[3].v - q[0].v) * th) == std::fabs(q[3].y - q[0].y);
}

void setSampler(GLuint sampler, GLint filter, bool clampU, bool clampV) {
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

// Rows of margin drawn through the wave program although they cannot move, so that rounding in
// finding the band's rows never lets a moving row be drawn plainly.
constexpr double kWaveMarginRows = 2.0;

}  // namespace

SdlVideo::~SdlVideo() { destroyWindowNow(); }

bool SdlVideo::createWindow(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);  // the device's 16-bit depth buffer
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  system_.setOwner(window_);
  return window_ != nullptr;
}

void SdlVideo::destroyWindowNow() {
  if (window_ == nullptr) return;
  releaseDevice();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  system_.setOwner(nullptr);
}

void SdlVideo::destroyWindow() {
  if (window_ == nullptr) return;
  destroyWindowNow();
  queue_.push_back(Event{EventType::Destroyed});
}

void SdlVideo::setCaption(const std::string& text) {
  caption_ = text;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, text.c_str());
}

bool SdlVideo::pollEvent(Event& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    return true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::waitEvent(Event& event) {
  if (!queue_.empty()) return pollEvent(event);
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (translate(e, event)) return true;
  }
  return false;
}

bool SdlVideo::translate(const SDL_Event& e, Event& out) {
  out = Event{};
  switch (e.type) {
    case SDL_QUIT:  // a signal such as Ctrl+C: close without asking
      out.type = EventType::CloseRequest;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.type = EventType::CloseButton; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: out.type = EventType::Maximized; return true;
        case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
        case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Exposed; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = EventType::Resized;
          out.width = e.window.data1;
          out.height = e.window.data2;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
      if (e.key.repeat != 0) return false;
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        out.type = EventType::KeyDown;
        out.code = KEY_ESCAPE;
        return true;
      }
      if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
           e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (e.key.keysym.mod & KMOD_ALT) != 0) {
        out.type = EventType::Command;
        out.code = COMMAND_TOGGLE_FULL_SCREEN;
        return true;
      }
      return false;
    default: return false;
  }
}

FrameMetrics SdlVideo::frameMetrics() const {
  FrameMetrics metrics;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_ != nullptr && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    metrics.frameWidth = left;
    metrics.frameHeight = bottom;
    metrics.captionHeight = top > bottom ? top - bottom : 0;
  }
  return metrics;
}

Rect SdlVideo::workArea() const {
  SDL_Rect r{0, 0, 1280, 960};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) return screenBounds();
  return Rect{r.x, r.y, r.w, r.h};
}

Rect SdlVideo::screenBounds() const {
  SDL_Rect r{0, 0, 1280, 960};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
  return Rect{r.x, r.y, r.w, r.h};
}

void SdlVideo::setClientSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowSize(window_, width, height);
}

void SdlVideo::moveFrameTo(int x, int y) {
  if (window_ == nullptr) return;
  // SDL places the client area; the frame's corner is that much further up and left.
  const FrameMetrics m = frameMetrics();
  SDL_SetWindowPosition(window_, x + m.frameWidth, y + m.frameHeight + m.captionHeight);
}

Rect SdlVideo::clientRect() const {
  Rect r;
  if (window_ == nullptr) return r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  return r;
}

void SdlVideo::showWindow() {
  if (window_ != nullptr) SDL_ShowWindow(window_);
}

void SdlVideo::applyModeStyles(bool windowed) {
  if (window_ == nullptr) return;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;  // the mode switch owns it
  SDL_SetWindowBordered(window_, windowed ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, windowed ? SDL_TRUE : SDL_FALSE);
}

void SdlVideo::setMinimumClientSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlVideo::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

DeviceResult SdlVideo::createDevice(const DeviceParams& params) {
  if (window_ == nullptr) return DeviceResult::InvalidCall;
  if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0) return DeviceResult::InvalidCall;
  if (context_ == nullptr) {
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return DeviceResult::NotAvailable;
  }
  SDL_GL_MakeCurrent(window_, context_);
  params_ = params;
  if (!createGlObjects()) {
    releaseDevice();
    return DeviceResult::OutOfVideoMemory;
  }
  // vsync is asked for; where the driver refuses (Xvfb), ticks are timed by the counter anyway.
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  applyMode(params);
  SDL_ShowWindow(window_);
  return DeviceResult::Ok;
}

bool SdlVideo::releaseDevice() {
  if (context_ == nullptr) return true;
  SDL_GL_MakeCurrent(window_, context_);
  destroyGlObjects();
  // Deleting the context frees whatever a resource may still hold: nothing can stay referenced.
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  return true;
}

DeviceResult SdlVideo::resetDevice(const DeviceParams& params) {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  if (params.backBufferWidth != params_.backBufferWidth ||
      params.backBufferHeight != params_.backBufferHeight) {
    return DeviceResult::InvalidCall;
  }
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  applyMode(params);
  params_ = params;
  return DeviceResult::Ok;
}

void SdlVideo::applyMode(const DeviceParams& params) {
  if (params.windowed) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
  } else {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

bool SdlVideo::linkProgram(const char* fragmentSource, Program& program) {
  const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexSource);
  const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  const GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glLinkProgram(name);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteProgram(name);
    return false;
  }
  program.name = name;
  program.screen = glGetUniformLocation(name, "screen");
  program.wave = glGetUniformLocation(name, "wave");
  program.texscaleX = glGetUniformLocation(name, "texscale_x");
  program.texscaleY = glGetUniformLocation(name, "texscale_y");
  glUseProgram(name);
  glUniform1i(glGetUniformLocation(name, "TextureSampler"), 0);
  glUniform2f(program.screen, static_cast<float>(params_.backBufferWidth),
              static_cast<float>(params_.backBufferHeight));
  glUseProgram(0);
  return true;
}

bool SdlVideo::createGlObjects() {
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, params_.backBufferWidth, params_.backBufferHeight);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, params_.depthBits > 16 ? GL_DEPTH_COMPONENT24
                                                                : GL_DEPTH_COMPONENT16,
                        params_.backBufferWidth, params_.backBufferHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

  // Sampler 0 of the plain drawing: linear filtering, no mip levels, wrap in u and v; and the
  // nearest texel for rectangles drawn texel for pixel.
  glGenSamplers(1, &plainSampler_);
  setSampler(plainSampler_, GL_LINEAR, false, false);
  glGenSamplers(1, &nearestSampler_);
  setSampler(nearestSampler_, GL_NEAREST, true, true);
  if (!linkProgram(kTexturedFragmentSource, plain_)) return false;
  if (!linkProgram(kColoredFragmentSource, colored_)) return false;

  target_ = selectTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void SdlVideo::destroyGlObjects() {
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
  if (plainSampler_ != 0) glDeleteSamplers(1, &plainSampler_);
  if (nearestSampler_ != 0) glDeleteSamplers(1, &nearestSampler_);
  plainSampler_ = nearestSampler_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_ != 0) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_ != 0) glDeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
  target_ = 0;
}

unsigned SdlVideo::selectTarget() const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return dw == params_.backBufferWidth && dh == params_.backBufferHeight ? 0u : framebuffer_;
}

void SdlVideo::clear(std::uint32_t argb) {
  if (context_ == nullptr) return;
  target_ = selectTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f,
               static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

DeviceResult SdlVideo::present() {
  if (context_ == nullptr) return DeviceResult::InvalidCall;
  const int bw = params_.backBufferWidth;
  const int bh = params_.backBufferHeight;
  if (target_ != 0) {
    // Drawn off-screen: scale the frame into the drawable, letterboxed.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    if (dw > 0 && dh > 0) {
      int x = 0, y = 0, w = 0, h = 0;
      letterbox(dw, dh, bw, bh, x, y, w, h);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glBlitFramebuffer(0, 0, bw, bh, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
  }
  SDL_GL_SwapWindow(window_);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, bw, bh);
  return DeviceResult::Ok;
}

TextureId SdlVideo::createTexture(int width, int height) {
  if (context_ == nullptr || width <= 0 || height <= 0) return 0;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }  // only this creation's errors count below
  Texture texture;
  texture.width = width;
  texture.height = height;
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  const std::vector<std::uint32_t> zeros(static_cast<std::size_t>(width) * height, 0u);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture.name);
    return 0;
  }
  texture.opaqueTexel.assign(static_cast<std::size_t>(width) * height, false);
  texture.transparentTexel.assign(static_cast<std::size_t>(width) * height, true);
  texture.translucentTexels = static_cast<std::size_t>(width) * height;
  const TextureId id = nextHandle_++;
  textures_[id] = texture;
  return id;
}

bool SdlVideo::updateTexture(TextureId id, int x, int y, int w, int h, const std::uint32_t* texels,
                             int pitch) {
  auto it = textures_.find(id);
  if (it == textures_.end() || x < 0 || y < 0 || w < 0 || h < 0 || pitch < w) return false;
  Texture& texture = it->second;
  if (w > texture.width - x || h > texture.height - y) return false;
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      const std::uint32_t texel = texels[static_cast<std::size_t>(row) * pitch + column];
      const bool opaque = texel >= 0xFF000000u;
      const std::size_t at = static_cast<std::size_t>(y + row) * texture.width + (x + column);
      texture.transparentTexel[at] = texel < 0x01000000u;
      if (texture.opaqueTexel[at] == opaque) continue;
      texture.opaqueTexel[at] = opaque;
      if (opaque) {
        --texture.translucentTexels;
      } else {
        ++texture.translucentTexels;
      }
    }
  }
  texture.tilesStale = true;
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Texels are 0xAARRGGBB words: on a little-endian machine that is BGRA in memory.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return true;
}

void SdlVideo::releaseTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

VertexBufferId SdlVideo::createVertexBuffer(VertexFormat format, int vertexCount) {
  if (context_ == nullptr || vertexCount <= 0) return 0;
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
  // The packed 0xAARRGGBB colour is B, G, R, A in memory.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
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

bool SdlVideo::writeVertices(VertexBufferId id, const void* vertices, int count) {
  auto it = buffers_.find(id);
  if (it == buffers_.end() || count < 0 || count > it->second.capacity) return false;
  Buffer& buffer = it->second;
  const GLsizeiptr stride = buffer.format == VertexFormat::Textured ? sizeof(TexturedVertex)
                                                                    : sizeof(ColoredVertex);
  if (buffer.format == VertexFormat::Textured) {
    buffer.headCount = count < 4 ? count : 4;
    std::memcpy(buffer.head, vertices, sizeof(TexturedVertex) * buffer.headCount);
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, stride * count, vertices);
  return true;
}

void SdlVideo::releaseVertexBuffer(VertexBufferId id) {
  auto it = buffers_.find(id);
  if (it == buffers_.end()) return;
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteVertexArrays(1, &it->second.vao);
  buffers_.erase(it);
}

void SdlVideo::beginBatch() {
  if (context_ == nullptr) return;
  saved_.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  saved_.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  saved_.cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  glGetIntegerv(GL_BLEND_SRC_RGB, &saved_.blendSrc);
  glGetIntegerv(GL_BLEND_DST_RGB, &saved_.blendDst);
  glGetIntegerv(GL_DEPTH_FUNC, &saved_.depthFunc);
  glGetIntegerv(GL_FRONT_FACE, &saved_.frontFace);
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  saved_.polygonMode = modes[0];
  glGetIntegerv(GL_CURRENT_PROGRAM, &saved_.program);

  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, params_.backBufferWidth, params_.backBufferHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, plainSampler_);
}

void SdlVideo::endBatch() {
  if (context_ == nullptr) return;
  if (saved_.blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
  if (saved_.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
  if (saved_.cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
  glBlendFunc(static_cast<GLenum>(saved_.blendSrc), static_cast<GLenum>(saved_.blendDst));
  glDepthFunc(static_cast<GLenum>(saved_.depthFunc));
  glFrontFace(static_cast<GLenum>(saved_.frontFace));
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(saved_.polygonMode));
  glUseProgram(static_cast<GLuint>(saved_.program));
  glBindVertexArray(0);
}

void SdlVideo::drawFan(VertexBufferId id, int triangleCount, const DrawState& state) {
  if (triangleCount < 1) return;
  drawPrimitives(id, GL_TRIANGLE_FAN, triangleCount + 2, state);
}

void SdlVideo::drawTriangles(VertexBufferId id, int triangleCount, const DrawState& state) {
  if (triangleCount < 1) return;
  drawPrimitives(id, GL_TRIANGLES, triangleCount * 3, state);
}

void SdlVideo::drawPrimitives(VertexBufferId id, unsigned mode, int vertexCount,
                              const DrawState& state) {
  auto it = buffers_.find(id);
  if (it == buffers_.end() || vertexCount > it->second.capacity) return;
  glBlendFunc(GL_SRC_ALPHA,
              state.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  // With y flipped into GL's window coordinates, a triangle clockwise on screen stays clockwise.
  switch (state.cull) {
    case CullMode::None: glDisable(GL_CULL_FACE); break;
    case CullMode::CounterClockwise:
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CW);
      break;
    case CullMode::Clockwise:
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      break;
  }
  switch (state.fill) {
    case FillMode::Solid: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    case FillMode::Wireframe: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case FillMode::Points: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
  }
  const Buffer& buffer = it->second;
  const auto texture = textures_.find(state.texture);
  const bool textured = texture != textures_.end() && buffer.format == VertexFormat::Textured;
  const bool wave = state.waveEffect && textured && wave_.name != 0;
  const bool rectangle = textured && mode == GL_TRIANGLE_FAN && vertexCount == 4 &&
                         buffer.headCount == 4;
  // Normal blending of an opaque texture under opaque vertex colours gives the source itself.
  if (rectangle && state.blend == BlendMode::Normal && texture->second.translucentTexels == 0 &&
      std::all_of(std::begin(buffer.head), std::end(buffer.head),
                  [](const TexturedVertex& v) { return v.color >= 0xFF000000u; })) {
    glDisable(GL_BLEND);
  }
  if (wave && rectangle && drawWaveRectangle(buffer, texture->second)) return;
  const bool nearest = rectangle && texelForPixel(buffer.head, texture->second.width,
                                                  texture->second.height);
  if (nearest && !wave && state.blend == BlendMode::Normal && largeRectangle(buffer.head)) {
    const bool opaqueColours =
        std::all_of(std::begin(buffer.head), std::end(buffer.head),
                    [](const TexturedVertex& v) { return v.color >= 0xFF000000u; });
    if (drawRectangleByTiles(buffer, texture->second, opaqueColours)) return;
  }
  bindProgram(wave ? wave_ : textured ? plain_ : colored_, wave, nearest,
              textured ? texture->second.name : 0);
  glBindVertexArray(buffer.vao);
  // A rectangle partly under the cover is drawn only where it can be seen.
  if (rectangle && uprightRectangle(buffer.head)) {
    const TexturedVertex(&q)[4] = buffer.head;
    const int x0 = static_cast<int>(std::floor(std::min(q[0].x, q[1].x) + 0.5f));
    const int x1 = static_cast<int>(std::ceil(std::max(q[0].x, q[1].x) + 0.5f));
    const int y0 = static_cast<int>(std::floor(std::min(q[0].y, q[3].y) + 0.5f));
    const int y1 = static_cast<int>(std::ceil(std::max(q[0].y, q[3].y) + 0.5f));
    if (partlyCovered(x0, y0, x1, y1)) {
      glEnable(GL_SCISSOR_TEST);
      forEachVisibleRect(x0, y0, x1, y1, [&](int a, int b, int c, int d) {
        scissor(a, b, c, d);
        glDrawArrays(static_cast<GLenum>(mode), 0, vertexCount);
      });
      glDisable(GL_SCISSOR_TEST);
      return;
    }
  }
  glDrawArrays(static_cast<GLenum>(mode), 0, vertexCount);
}

void SdlVideo::bindProgram(const Program& program, bool waveSampling, bool nearest,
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

bool SdlVideo::drawWaveRectangle(const Buffer& buffer, const Texture& texture) {
  const TexturedVertex(&q)[4] = buffer.head;
  if (!uprightRectangle(q) || texscaleY_ == 0.0f) return false;
  // v runs linearly from q[0].v on the row edge y0 to q[3].v on the row edge y1; image y is
  // v / texscale_y. The pixel rows whose image y can fall in [top, bottom) lie between ya and yb.
  const double y0 = q[0].y, y1 = q[3].y, v0 = q[0].v, v1 = q[3].v;
  if (v1 == v0) return false;
  const double perV = (y1 - y0) / (v1 - v0);
  const double ya = y0 + (static_cast<double>(waveRows_.top) * texscaleY_ - v0) * perV;
  const double yb = y0 + (static_cast<double>(waveRows_.bottom) * texscaleY_ - v0) * perV;
  // Pixel row r spans r - 0.5 .. r + 0.5: rows [first, end) take the program, with the margin.
  const int height = params_.backBufferHeight;
  const double first = std::floor(std::min(ya, yb) - kWaveMarginRows + 0.5);
  const double end = std::ceil(std::max(ya, yb) + kWaveMarginRows + 0.5);
  const int bandFirst = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(height)));
  const int bandEnd = static_cast<int>(std::clamp(end, 0.0, static_cast<double>(height)));

  // The whole rectangle, drawn up to three times with the scissor on the rows of each part: the
  // same triangles give every pixel the interpolated values a single draw would.
  const bool nearest = texelForPixel(q, texture.width, texture.height);
  const int width = params_.backBufferWidth;
  glBindVertexArray(buffer.vao);
  glEnable(GL_SCISSOR_TEST);
  const auto drawRows = [&](int from, int to, bool throughProgram) {
    if (to <= from) return;
    bindProgram(throughProgram ? wave_ : plain_, true, !throughProgram && nearest, texture.name);
    forEachVisibleRect(0, from, width, to, [&](int x0, int y0, int x1, int y1) {
      scissor(x0, y0, x1, y1);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    });
  };
  drawRows(0, bandFirst, false);
  drawRows(bandFirst, bandEnd, true);
  drawRows(bandEnd, height, false);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void SdlVideo::scissor(int x0, int y0, int x1, int y1) const {
  glScissor(x0, params_.backBufferHeight - y1, x1 - x0, y1 - y0);  // window rows from the bottom
}

bool SdlVideo::partlyCovered(int x0, int y0, int x1, int y1) const {
  if (cover_ == nullptr) return false;
  constexpr int kCell = CoverMask::CELL;
  for (int row = std::max(y0, 0) / kCell; row < CoverMask::ROWS && row * kCell < y1; ++row) {
    for (int column = std::max(x0, 0) / kCell; column < CoverMask::COLUMNS && column * kCell < x1;
         ++column) {
      if (cover_->covered(column, row)) return true;
    }
  }
  return false;
}

template <class Draw>
void SdlVideo::forEachVisibleRect(int x0, int y0, int x1, int y1, Draw draw) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, params_.backBufferWidth);
  y1 = std::min(y1, params_.backBufferHeight);
  if (x1 <= x0 || y1 <= y0) return;
  // The mask describes the 1280 x 960 back buffer; any other size draws everything.
  if (cover_ == nullptr || params_.backBufferWidth != CoverMask::COLUMNS * CoverMask::CELL ||
      params_.backBufferHeight != CoverMask::ROWS * CoverMask::CELL) {
    draw(x0, y0, x1, y1);
    return;
  }
  constexpr int kCell = CoverMask::CELL;
  for (int row = y0 / kCell; row * kCell < y1; ++row) {
    const int ry0 = std::max(y0, row * kCell);
    const int ry1 = std::min(y1, (row + 1) * kCell);
    int column = x0 / kCell;
    while (column * kCell < x1) {
      if (cover_->covered(column, row)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end * kCell < x1 && !cover_->covered(end, row)) ++end;
      draw(std::max(x0, column * kCell), ry0, std::min(x1, end * kCell), ry1);
      column = end;
    }
  }
}

void SdlVideo::classifyTiles(Texture& texture) {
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

bool SdlVideo::drawRectangleByTiles(const Buffer& buffer, Texture& texture, bool opaqueColours) {
  if (texture.tilesStale) classifyTiles(texture);
  const TexturedVertex(&q)[4] = buffer.head;
  // Texel edges of the shown part (texel for pixel: whole numbers) and the pixel edge of its
  // corner q[0]; mirroring runs the pixels the other way.
  const int u0 = static_cast<int>(std::lround(std::min(q[0].u, q[1].u) * texture.width));
  const int u1 = static_cast<int>(std::lround(std::max(q[0].u, q[1].u) * texture.width));
  const int v0 = static_cast<int>(std::lround(std::min(q[0].v, q[3].v) * texture.height));
  const int v1 = static_cast<int>(std::lround(std::max(q[0].v, q[3].v) * texture.height));
  const int left = static_cast<int>(std::lround(std::min(q[0].x, q[1].x) + 0.5f));
  const int top = static_cast<int>(std::lround(std::min(q[0].y, q[3].y) + 0.5f));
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
      forEachVisibleRect(xa, ya, xb, yb, [&](int x0, int y0, int x1, int y1) {
        scissor(x0, y0, x1, y1);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      });
    }
  }
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void SdlVideo::finish() {
  if (context_ != nullptr) glFinish();
}

bool SdlVideo::readBackBuffer(std::uint32_t* texels) {
  if (context_ == nullptr) return false;
  const int w = params_.backBufferWidth;
  const int h = params_.backBufferHeight;
  while (glGetError() != GL_NO_ERROR) {
  }  // only the read's own errors count below
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
  // The window's framebuffer may hold no alpha and the target's alpha is never shown: both read
  // back opaque.
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) texels[i] |= 0xFF000000u;
  // GL reads rows bottom-up: turn them top first.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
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

bool SdlVideo::createWaveProgram(const char* fragmentSource, const WaveSampler& sampler,
                                 const WaveRows& rows) {
  releaseWaveProgram();
  if (context_ == nullptr || fragmentSource == nullptr) return false;
  if (!linkProgram(fragmentSource, wave_)) return false;
  glGenSamplers(1, &waveSampler_);
  setSampler(waveSampler_, GL_LINEAR, sampler.clampU, sampler.clampV);
  waveRows_ = rows;
  return true;
}

void SdlVideo::releaseWaveProgram() {
  if (wave_.name != 0) glDeleteProgram(wave_.name);
  wave_ = Program{};
  if (waveSampler_ != 0) glDeleteSamplers(1, &waveSampler_);
  waveSampler_ = 0;
  waveRows_ = WaveRows{};
}

void SdlVideo::setWaveParameter(const char* name, float value) {
  if (std::strcmp(name, "wave") == 0) waveValue_ = value;
  if (std::strcmp(name, "texscale_x") == 0) texscaleX_ = value;
  if (std::strcmp(name, "texscale_y") == 0) texscaleY_ = value;
}

}  // namespace vk::platform
