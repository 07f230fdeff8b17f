// Conversions between the engine's formats and what OpenGL ES 3.00 (WebGL 2) accepts, where
// desktop OpenGL takes the engine's own: 0xAARRGGBB texels (no BGRA uploads or read-back on ES,
// so they are swizzled to and from R, G, B, A bytes) and fragment programs written in GLSL 3.30
// core (rewritten as GLSL ES 3.00); and the core's own programs in both dialects. Pure functions,
// tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::platform::gl {

// Packs the w x h block of 0xAARRGGBB texels (pitch in texels) as R, G, B, A bytes, rows in the
// same order, w * h * 4 bytes.
void argbToRgbaBytes(const std::uint32_t* texels, int w, int h, int pitch,
                     std::vector<std::uint8_t>& out);

// Turns count pixels read as R, G, B, A bytes into 0xAARRGGBB words, in place.
void rgbaBytesToArgb(std::uint32_t* pixels, std::size_t count);

// A float uniform's value given by an initialiser in the source (GLSL ES has no initialisers on
// uniforms: the program sets them once it is linked).
struct UniformDefault {
  std::string name;
  float value = 0.0f;
};

struct EsSource {
  std::string text;                       // GLSL ES 3.00
  std::vector<UniformDefault> defaults;   // to set after linking
};

// Rewrites a fragment program for GLSL ES 3.00: the "#version 330 core" line becomes
// "#version 300 es" with high float and sampler precision, and "uniform float name = value;"
// loses its initialiser, which is returned in defaults. False, with error set, when the source
// does not start with that version line or an initialiser is not a plain float literal.
bool toGlslEs(const std::string& source, EsSource& out, std::string& error);

// The version line (and on ES the precisions) programs start with in each dialect.
const char* versionHeader(bool gles);

// The core's own programs in either dialect: the vertex program of the pre-transformed vertices,
// texture x vertex colour, and vertex colour alone.
std::string vertexProgram(bool gles);
std::string texturedFragmentProgram(bool gles);
std::string coloredFragmentProgram(bool gles);

}  // namespace vk::platform::gl
