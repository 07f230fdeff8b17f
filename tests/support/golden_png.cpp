// PNG reading and writing for the golden-image tests, through stb's single-file libraries.
#include "support/golden_png.h"

#include <gtest/gtest.h>

#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace vk::testing_support {

// Each output channel is the truncated mean of its block, and the texel's top byte (alpha) is
// never read. For example, with shrink 2, red values 10, 11, 12 and 13 sum to 46, and 46 / 4 gives
// 11. Integer division of width and height drops any leftover columns or rows.
std::vector<unsigned char> shrinkToRgba(const std::uint32_t* texels, int width, int height,
                                        int shrink) {
  const int sw = width / shrink;
  const int sh = height / shrink;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      unsigned sum[3] = {0, 0, 0};
      for (int dy = 0; dy < shrink; ++dy) {
        for (int dx = 0; dx < shrink; ++dx) {
          // Texel row y * shrink + dy and column x * shrink + dx inside a row-major image of
          // `width` texels per row.
          const std::uint32_t p =
              texels[static_cast<std::size_t>(y * shrink + dy) * width + x * shrink + dx];
          // Bits 16..23 go to output byte 0 and bits 0..7 to byte 2, so the output order is R, G,
          // B.
          sum[0] += (p >> 16) & 0xFF;
          sum[1] += (p >> 8) & 0xFF;
          sum[2] += p & 0xFF;
        }
      }
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * sw + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sum[c] / (shrink * shrink));
      out[3] = 255;
    }
  }
  return rgba;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
  int stored = 0;
  // Asking stb for 4 components converts any stored layout to RGBA; `stored` receives the file's
  // own channel count and is not used.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &stored, 4);
  if (pixels == nullptr) return false;
  // The pixels are copied into the vector so that stb's buffer can be freed straight away.
  rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* pixels) {
  // Rows are packed with a stride of width * channels. stb returns 0 on failure.
  return stbi_write_png(path.c_str(), width, height, channels, pixels, width * channels) != 0;
}

void compareWithGoldenPng(const std::string& path, int width, int height,
                          const std::vector<unsigned char>& rgba, int channels) {
  // rgba always holds 4 bytes per pixel, even when only 3 channels are compared.
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
  const char* update = std::getenv("VESKORUN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    // Update mode always writes all 4 channels. GTEST_SKIP then returns from this function, so no
    // comparison runs.
    ASSERT_TRUE(writePng(path, width, height, 4, rgba.data())) << path;
    GTEST_SKIP() << "golden image written: " << path;
  }
  int gw = 0, gh = 0;
  std::vector<unsigned char> golden;
  ASSERT_TRUE(readPng(path, gw, gh, golden))
      << "missing " << path << " (tools/dev/update_goldens.sh makes it)";
  ASSERT_EQ(gw, width);
  ASSERT_EQ(gh, height);
  int differing = 0;
  // Every differing pixel is counted, but only the first five get their own failure line.
  // EXPECT_EQ then reports the total.
  for (int i = 0; i < width * height; ++i) {
    bool same = true;
    for (int c = 0; c < channels; ++c) same = same && golden[i * 4 + c] == rgba[i * 4 + c];
    if (!same && ++differing <= 5) {
      ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << ") differs from " << path;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace vk::testing_support
