// Frame captures: the file format both ways, the reader's refusals, and a capture taken through
// the real OpenGL path by the main loop on a tick that frame skipping would not draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics_port.h"
#include "platform/platform.h"
#include "shell/frame_capture.h"
#include "shell/main_loop.h"
#include "support/offscreen_gl.h"
#include "support/temp_working_directory.h"

namespace vk {
namespace {

// Each test runs inside a temporary working directory, so relative names such as f.ppm are created
// there and do not touch the real one.
class FrameCaptureFile : public ::testing::Test {
 protected:
  void SetUp() override { directory_.enter(); }
  void TearDown() override { directory_.leave(); }

  // Binary mode writes the bytes exactly, with no newline translation.
  static void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  testing_support::TempWorkingDirectory directory_;
};

TEST_F(FrameCaptureFile, WrittenFrameReadsBackWithoutAlpha) {
  CapturedFrame frame;
  frame.width = 3;
  frame.height = 2;
  // The top byte varies (00, FF, 7F, 12) to show it is not stored: reading back sets it to FF and
  // keeps only the low 24 bits.
  frame.texels = {0x00102030u, 0xFFFFFFFFu, 0x7F000001u, 0xFF800000u, 0x12345678u, 0xFF00FF00u};
  std::string error;
  ASSERT_TRUE(writeCapturedFrame("f.ppm", frame, error)) << error;
  // No .part file may be left behind after a successful write.
  EXPECT_FALSE(std::filesystem::exists("f.ppm.part"));
  // The header plus three bytes for each of the six texels, 6 × 3 = 18.
  EXPECT_EQ(std::filesystem::file_size("f.ppm"), std::string("P6\n3 2\n255\n").size() + 18);

  CapturedFrame back;
  ASSERT_TRUE(readCapturedFrame("f.ppm", back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  ASSERT_EQ(back.texels.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(back.texels[i], 0xFF000000u | (frame.texels[i] & 0xFFFFFFu)) << "texel " << i;
  }
}

TEST_F(FrameCaptureFile, ReaderRefusesMalformedFiles) {
  // Six bytes are two pixels of three bytes each.
  const std::string twoPixels = std::string(6, '\x40');
  struct Case {
    const char* what;
    std::string bytes;
    const char* expect;
  } cases[] = {
      {"plain-text PPM", "P3\n1 1\n255\n0 0 0\n", "not a binary PPM"},
      {"empty file", "", "not a binary PPM"},
      {"no height", "P6\n2\n", "malformed PPM header"},
      {"letters for a size", "P6\nab 1\n255\n", "malformed PPM header"},
      {"comment in the header", "P6\n# made by hand\n2 1\n255\n" + twoPixels, "malformed"},
      {"zero width", "P6\n0 1\n255\n", "sides must be"},
      {"too wide", "P6\n9000 1\n255\n", "sides must be"},
      {"huge number", "P6\n99999999999 1\n255\n", "malformed PPM header"},
      {"16-bit samples", "P6\n2 1\n65535\n" + twoPixels + twoPixels, "maxval 255"},
      {"short pixels", "P6\n2 1\n255\n" + twoPixels.substr(1), "end early"},
      {"trailing bytes", "P6\n2 1\n255\n" + twoPixels + "x", "bytes after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("bad.ppm", c.bytes);
    CapturedFrame frame;
    std::string error;
    EXPECT_FALSE(readCapturedFrame("bad.ppm", frame, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // Every refusal names the file it was reading.
    EXPECT_NE(error.find("bad.ppm"), std::string::npos) << error;
  }
  CapturedFrame frame;
  std::string error;
  EXPECT_FALSE(readCapturedFrame("missing.ppm", frame, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The main loop over the real OpenGL path (SDL's off-screen driver).
class FrameCaptureLoop : public testing_support::OffscreenGl {
 protected:
  void SetUp() override {
    directory_.enter();
    OffscreenGl::SetUp();
  }
  void TearDown() override {
    // Clearing the requests keeps a later test from inheriting captures.
    requestFrameCaptures({});
    OffscreenGl::TearDown();
    directory_.leave();
  }

  static void clearToKnownColour() { platform::current().graphics().clear(0xFF2468ACu); }

  testing_support::TempWorkingDirectory directory_;
};

TEST_F(FrameCaptureLoop, CaptureDrawsAndWritesTheFrameFrameSkippingWouldDrop) {
  engineHooks().render = &clearToKnownColour;
  // Two requests share tick 30, and both must be written on it.
  requestFrameCaptures({{30, "a.ppm"}, {31, "b.ppm"}, {30, "c.ppm"}});
  LoopState& loop = loopState();
  loop.frameSkipAllowed = true;
  loop.skipLag = 40.0f;  // row 31: only every 32nd tick draws, and tick 30 is not one of them
  // This tick is 30, so a.ppm and c.ppm are due and b.ppm (31) is not.
  loop.tickCounter = 30;
  loop.lastTickTime = 10.0f;
  // One time unit after the last tick.
  runTick(11.0f);
  EXPECT_EQ(loop.skipLag, 40.0f) << "a drawn frame pays no lateness back";
  EXPECT_FALSE(std::filesystem::exists("b.ppm")) << "not due yet";
  for (const char* name : {"a.ppm", "c.ppm"}) {
    SCOPED_TRACE(name);
    CapturedFrame frame;
    std::string error;
    ASSERT_TRUE(readCapturedFrame(name, frame, error)) << error;
    ASSERT_EQ(frame.width, SCREEN_WIDTH);
    ASSERT_EQ(frame.height, SCREEN_HEIGHT);
    for (std::size_t i : {std::size_t{0}, frame.texels.size() / 2, frame.texels.size() - 1}) {
      EXPECT_EQ(frame.texels[i], 0xFF2468ACu) << "texel " << i;
    }
  }
  // Without a capture the same tick is skipped as before.
  requestFrameCaptures({});
  // Back to tick 30 so the same tick runs again, now with no capture due.
  loop.tickCounter = 30;
  runTick(12.0f);
  // The skipped tick lowers skipLag by one, where the drawn tick above left it at 40.
  EXPECT_EQ(loop.skipLag, 39.0f);
}

}  // namespace
}  // namespace vk
