// The conversions the OpenGL ES (WebGL 2) dialect needs: texels swizzled to R, G, B, A bytes and
// back, and fragment programs rewritten as GLSL ES 3.00 (tests/render/gles_dialect_test.cpp runs
// them on a real ES context).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gl/gl_formats.h"
#include "render/wave_effect.h"

namespace vk {
namespace {

using namespace platform::gl;

TEST(GlFormats, TexelsSwizzleToRgbaBytesAndBack) {
  // A 3 x 2 block read out of rows 4 texels apart: the fourth texel of each row is left out.
  const std::vector<std::uint32_t> texels = {
      0xFF102030u, 0x80FF0001u, 0x00000000u, 0xDEADBEEFu,
      0x01020304u, 0xFFFFFFFFu, 0x7F00FF00u, 0xDEADBEEFu,
  };
  std::vector<std::uint8_t> bytes;
  argbToRgbaBytes(texels.data(), 3, 2, 4, bytes);
  const std::vector<std::uint8_t> expected = {
      0x10, 0x20, 0x30, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00,
      0x02, 0x03, 0x04, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x7F,
  };
  EXPECT_EQ(bytes, expected);

  // What glReadPixels returns as R, G, B, A turns back into the same words.
  std::vector<std::uint32_t> read(bytes.size() / 4);
  std::memcpy(read.data(), bytes.data(), bytes.size());
  rgbaBytesToArgb(read.data(), read.size());
  EXPECT_EQ(read, (std::vector<std::uint32_t>{texels[0], texels[1], texels[2], texels[4],
                                              texels[5], texels[6]}));

  std::mt19937 random(7);
  std::vector<std::uint32_t> noise(257);
  for (std::uint32_t& t : noise) t = static_cast<std::uint32_t>(random());
  argbToRgbaBytes(noise.data(), 257, 1, 257, bytes);
  std::vector<std::uint32_t> back(noise.size());
  std::memcpy(back.data(), bytes.data(), bytes.size());
  rgbaBytesToArgb(back.data(), back.size());
  EXPECT_EQ(back, noise);
}

TEST(GlFormats, TheWaveProgramIsRewrittenWithItsUniformDefaults) {
  const std::string source = WaveEffect::source();
  EsSource es;
  std::string error;
  ASSERT_TRUE(toGlslEs(source, es, error)) << error;
  EXPECT_EQ(es.text.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
  EXPECT_EQ(es.text.find("#version 330"), std::string::npos);
  EXPECT_NE(es.text.find("\nuniform float wave;\n"), std::string::npos);
  EXPECT_NE(es.text.find("\nuniform float texscale_y;\n"), std::string::npos);
  // Everything after the uniforms is the program as written.
  const std::string mainPart = source.substr(source.find("void main()"));
  EXPECT_EQ(es.text.substr(es.text.find("void main()")), mainPart);
  ASSERT_EQ(es.defaults.size(), 3u);
  const char* names[] = {"wave", "texscale_x", "texscale_y"};
  const float values[] = {0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(es.defaults[i].name, names[i]);
    EXPECT_EQ(es.defaults[i].value, values[i]);
  }
}

TEST(GlFormats, ProgramsOutsideTheDesktopDialectAreRefused) {
  struct Case {
    const char* why;
    const char* source;
  } cases[] = {
      {"no version line", "void main() {}\n"},
      {"another version", "#version 450 core\nvoid main() {}\n"},
      {"a vector initialiser", "#version 330 core\nuniform vec2 at = vec2(0.0);\nvoid main() {}\n"},
      {"not a literal", "#version 330 core\nuniform float a = 2.0 * 3.0;\nvoid main() {}\n"},
      {"no semicolon", "#version 330 core\nuniform float a = 1.0\nvoid main() {}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EsSource es;
    std::string error;
    EXPECT_FALSE(toGlslEs(c.source, es, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace vk
