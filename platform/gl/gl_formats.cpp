#include "platform/gl/gl_formats.h"

#include <cstdlib>
#include <cstring>

namespace vk::platform::gl {

namespace {

constexpr const char* kDesktopVersion = "#version 330 core";
// ES defaults sampler2D to low precision in fragment programs; the texels' product with the vertex
// colour is computed at high precision as on the desktop.
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";

std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Pre-transformed vertices: pixel centres on whole coordinates, y down, so that a quad written at
// px - 0.5 .. px + w - 0.5 covers exactly pixels px .. px + w - 1. z in 0..1 is the depth itself.
// The packed 0xAARRGGBB colour arrives as its bytes B, G, R, A (ES has no BGRA attributes).
constexpr const char* kVertexBody = R"(layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec2 texCoord;
out vec4 diffuse;
void main() {
  gl_Position = vec4((position.x + 0.5) * 2.0 / screen.x - 1.0,
                     1.0 - (position.y + 0.5) * 2.0 / screen.y,
                     position.z * 2.0 - 1.0, 1.0);
#ifdef GL_ES
  gl_PointSize = 1.0;
#endif
  texCoord = uv;
  diffuse = color.bgra;
}
)";

// Fixed-function stage 0: texture x diffuse, or the diffuse colour alone without a texture.
constexpr const char* kTexturedFragmentBody = R"(in vec2 texCoord;
in vec4 diffuse;
out vec4 fragColor;
uniform sampler2D TextureSampler;
void main() {
  fragColor = texture(TextureSampler, texCoord) * diffuse;
}
)";

constexpr const char* kColoredFragmentBody = R"(in vec2 texCoord;
in vec4 diffuse;
out vec4 fragColor;
void main() {
  fragColor = diffuse;
}
)";

}  // namespace

void argbToRgbaBytes(const std::uint32_t* texels, int w, int h, int pitch,
                     std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t* to = out.data();
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* from = texels + static_cast<std::size_t>(row) * pitch;
    for (int column = 0; column < w; ++column, to += 4) {
      const std::uint32_t argb = from[column];
      to[0] = static_cast<std::uint8_t>(argb >> 16);
      to[1] = static_cast<std::uint8_t>(argb >> 8);
      to[2] = static_cast<std::uint8_t>(argb);
      to[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
}

void rgbaBytesToArgb(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t b[4];
    std::memcpy(b, &pixels[i], 4);
    pixels[i] = std::uint32_t{b[3]} << 24 | std::uint32_t{b[0]} << 16 | std::uint32_t{b[1]} << 8 |
                std::uint32_t{b[2]};
  }
}

const char* versionHeader(bool gles) { return gles ? kEsHeader : "#version 330 core\n"; }

std::string vertexProgram(bool gles) { return versionHeader(gles) + std::string(kVertexBody); }

std::string texturedFragmentProgram(bool gles) {
  return versionHeader(gles) + std::string(kTexturedFragmentBody);
}

std::string coloredFragmentProgram(bool gles) {
  return versionHeader(gles) + std::string(kColoredFragmentBody);
}

bool toGlslEs(const std::string& source, EsSource& out, std::string& error) {
  out = EsSource{};
  const std::size_t firstEnd = source.find('\n');
  if (trim(source.substr(0, firstEnd)) != kDesktopVersion) {
    error = "the program does not start with \"#version 330 core\"";
    return false;
  }
  out.text = kEsHeader;
  std::size_t at = firstEnd == std::string::npos ? source.size() : firstEnd + 1;
  int lineNumber = 1;
  while (at < source.size()) {
    ++lineNumber;
    std::size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(at, end - at);
    at = end + 1;
    const std::string code = trim(line);
    const std::size_t equals = code.find('=');
    if (code.rfind("uniform ", 0) == 0 && equals != std::string::npos) {
      // "uniform float name = value;": the declaration keeps "uniform float name;".
      const std::string declaration = trim(code.substr(0, equals));
      const std::size_t semicolon = code.find(';', equals);
      const std::string literal =
          trim(code.substr(equals + 1, semicolon == std::string::npos ? std::string::npos
                                                                      : semicolon - equals - 1));
      const std::size_t nameAt = declaration.find_last_of(" \t");
      const std::string type = trim(declaration.substr(8, nameAt - 8));
      char* parsed = nullptr;
      const float value = std::strtof(literal.c_str(), &parsed);
      if (type != "float" || semicolon == std::string::npos || literal.empty() ||
          parsed != literal.c_str() + literal.size()) {
        error = "line " + std::to_string(lineNumber) + ": only float uniforms take initialisers";
        return false;
      }
      out.defaults.push_back(UniformDefault{declaration.substr(nameAt + 1), value});
      line = declaration + ";";
    }
    out.text += line;
    out.text += '\n';
  }
  return true;
}

}  // namespace vk::platform::gl
