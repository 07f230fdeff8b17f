// Golden images: small PNG files under tests/golden/ that a rendered picture must match. With
// VESKORUN_UPDATE_GOLDEN=1 the picture is written in their place and the test is skipped
// (tools/dev/update_goldens.sh).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::testing_support {

// rgba holds width x height pixels of 4 bytes, rows top first. The first `channels` bytes of each
// pixel (3: colour only, 4: with alpha) must equal the golden image's; the first differing pixels
// are reported.
void compareWithGoldenPng(const std::string& path, int width, int height,
                          const std::vector<unsigned char>& rgba, int channels);

// The golden images' scale: each output pixel is the mean (rounded down) of a shrink x shrink
// block of 0xAARRGGBB texels (rows top first; width and height multiples of shrink). Returns
// (width / shrink) x (height / shrink) RGBA pixels with alpha 255.
std::vector<unsigned char> shrinkToRgba(const std::uint32_t* texels, int width, int height,
                                        int shrink);

// Reads a PNG as RGBA; false when it cannot be read.
bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

// Writes width x height pixels of `channels` bytes each as a PNG; false on failure.
bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* pixels);

}  // namespace vk::testing_support
