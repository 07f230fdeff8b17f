// Golden images: small PNG files under tests/golden/ that a rendered picture must match. With
// VESKORUN_UPDATE_GOLDEN=1 the picture is written in their place and the test is skipped
// (tools/dev/update_goldens.sh).
#pragma once

#include <string>
#include <vector>

namespace vk::testing_support {

// rgba holds width x height pixels of 4 bytes, rows top first. The first `channels` bytes of each
// pixel (3: colour only, 4: with alpha) must equal the golden image's; the first differing pixels
// are reported.
void compareWithGoldenPng(const std::string& path, int width, int height,
                          const std::vector<unsigned char>& rgba, int channels);

// Writes width x height pixels of `channels` bytes each as a PNG; false on failure.
bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* pixels);

}  // namespace vk::testing_support
