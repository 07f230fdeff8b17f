// PNG reading and writing for the golden-image tests, through stb's single-file libraries.
#include "support/golden_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* pixels) {
  return stbi_write_png(path.c_str(), width, height, channels, pixels, width * channels) != 0;
}

void compareWithGoldenPng(const std::string& path, int width, int height,
                          const std::vector<unsigned char>& rgba, int channels) {
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
  const char* update = std::getenv("VESKORUN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(writePng(path, width, height, 4, rgba.data())) << path;
    GTEST_SKIP() << "golden image written: " << path;
  }
  int gw = 0, gh = 0, stored = 0;
  unsigned char* golden = stbi_load(path.c_str(), &gw, &gh, &stored, 4);
  ASSERT_NE(golden, nullptr) << "missing " << path << " (tools/dev/update_goldens.sh makes it)";
  std::unique_ptr<unsigned char, void (*)(void*)> owner(golden, stbi_image_free);
  ASSERT_EQ(gw, width);
  ASSERT_EQ(gh, height);
  int differing = 0;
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
