// capture_check: compares a frame capture (shell/frame_capture.h), shrunk to a quarter like the
// golden images (tests/support/golden_png.h), with a golden PNG. It passes when at most OUTLIERS
// pixels have a colour channel more than TOLERANCE away from the golden one (both 0 by default:
// exact). On failure it reports the count, the largest difference and the first pixels, and writes
// the shrunk capture beside the capture (CAPTURE.png) to look at. With VESKORUN_UPDATE_GOLDEN=1 it
// writes the golden image instead.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/frame_capture.h"
#include "support/golden_png.h"

namespace {

constexpr int kShrink = 4;

int usage(const char* self) {
  std::fprintf(stderr, "usage: %s CAPTURE.ppm GOLDEN.png [--tolerance N] [--outliers N]\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage(argv[0]);
  const std::string capturePath = argv[1];
  const std::string goldenPath = argv[2];
  int tolerance = 0;
  long outliers = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
      tolerance = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--outliers") == 0 && i + 1 < argc) {
      outliers = std::atol(argv[++i]);
    } else {
      return usage(argv[0]);
    }
  }

  vk::CapturedFrame frame;
  std::string error;
  if (!vk::readCapturedFrame(capturePath, frame, error)) {
    std::fprintf(stderr, "capture_check: %s\n", error.c_str());
    return 1;
  }
  if (frame.width % kShrink != 0 || frame.height % kShrink != 0) {
    std::fprintf(stderr, "capture_check: %s: %d x %d is not a multiple of %d\n",
                 capturePath.c_str(), frame.width, frame.height, kShrink);
    return 1;
  }
  const int w = frame.width / kShrink;
  const int h = frame.height / kShrink;
  const std::vector<unsigned char> shrunk =
      vk::testing_support::shrinkToRgba(frame.texels.data(), frame.width, frame.height, kShrink);

  const char* update = std::getenv("VESKORUN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    if (!vk::testing_support::writePng(goldenPath, w, h, 4, shrunk.data())) {
      std::fprintf(stderr, "capture_check: cannot write %s\n", goldenPath.c_str());
      return 1;
    }
    std::printf("golden image written: %s\n", goldenPath.c_str());
    return 0;
  }

  int gw = 0, gh = 0;
  std::vector<unsigned char> golden;
  if (!vk::testing_support::readPng(goldenPath, gw, gh, golden)) {
    std::fprintf(stderr, "capture_check: cannot read %s (tools/dev/update_goldens.sh makes it)\n",
                 goldenPath.c_str());
    return 1;
  }
  if (gw != w || gh != h) {
    std::fprintf(stderr, "capture_check: %s is %d x %d; the shrunk capture is %d x %d\n",
                 goldenPath.c_str(), gw, gh, w, h);
    return 1;
  }
  long over = 0;
  int largest = 0;
  for (int i = 0; i < w * h; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      worst = std::max(worst, std::abs(golden[static_cast<std::size_t>(i) * 4 + c] -
                                       shrunk[static_cast<std::size_t>(i) * 4 + c]));
    }
    largest = std::max(largest, worst);
    if (worst <= tolerance) continue;
    if (++over <= 5) {
      const std::size_t k = static_cast<std::size_t>(i) * 4;
      std::fprintf(stderr, "pixel (%d, %d): %02X%02X%02X, golden %02X%02X%02X\n", i % w, i / w,
                   shrunk[k], shrunk[k + 1], shrunk[k + 2], golden[k], golden[k + 1], golden[k + 2]);
    }
  }
  std::printf("%s against %s: %ld of %d pixels more than %d apart (%ld allowed), largest "
              "difference %d\n",
              capturePath.c_str(), goldenPath.c_str(), over, w * h, tolerance, outliers, largest);
  if (over <= outliers) return 0;
  vk::testing_support::writePng(capturePath + ".png", w, h, 4, shrunk.data());
  std::fprintf(stderr, "the shrunk capture is in %s.png\n", capturePath.c_str());
  return 1;
}
