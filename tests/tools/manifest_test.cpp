// The packer's manifest: a complete manifest becomes the archive it describes, and every malformed
// line is refused with its file and line.
#include "tools/kpa/manifest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "assets/graphics_archive.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Each test gets a scratch directory holding a point file and a tiny image, and writes its
// manifest there as archive.txt; the manifests name these files by bare name, as
// image=dot.2x1.bgra and points=points.txt show.
class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keyed on the process id so test processes running at the same time do not share or delete
    // each other's files.
    dir_ = fs::temp_directory_path() / ("veskorun_manifest_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The comment line and the blank line are skipped, leaving three points; the second has flags
    // 0x82, which the round-trip test reads back.
    std::ofstream(dir_ / "points.txt") << "# x y flags\n0 0 2\n10 -10 0x82\n\n20 5 2\n";
    // Eight bytes: four per pixel for the 2x1 size the file name carries, matching the width 2
    // checked below.
    std::ofstream img(dir_ / "dot.2x1.bgra", std::ios::binary);
    img << std::string("\x01\x02\x03\xff\x00\x00\x00\x00", 8);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call overwrites the same archive.txt, so the error cases run one after another in the
  // same directory.
  std::string write(const std::string& text) {
    const fs::path p = dir_ / "archive.txt";
    std::ofstream(p) << text;
    return p.string();
  }

  fs::path dir_;
};

TEST_F(ManifestTest, CompleteManifestRoundTrips) {
  const std::string path = write(
      "# a test archive\n"
      "identifier 0xC58A615\n"
      "reserved 7\n"
      "frame image=dot.2x1.bgra origin=1.5,-2 offset=-1,-1 additive=1 points=points.txt\n"
      "frame origin=3,4\n"
      "sequence 0 1 -1\n"
      "sequence\n");
  // The manifest is read, packed into bytes and parsed by the engine's reader, so the checks see
  // the archive as the game would.
  const tools::WriterArchive w = tools::readManifest(path);
  const ArchiveContents a = parseArchive(tools::writeArchive(w));
  EXPECT_EQ(a.identifier, 0xC58A615u);
  EXPECT_EQ(a.reserved, 7u);
  ASSERT_EQ(a.frames.size(), 2u);
  EXPECT_TRUE(a.frames[0].additive);
  EXPECT_EQ(a.frames[0].width, 2u);
  EXPECT_EQ(a.frames[0].pixels[3], 0xFF);
  EXPECT_EQ(a.frames[0].origin.y, Real(-2.0f));
  EXPECT_EQ(a.frames[0].imageOffset, Vec2(-1, -1));
  ASSERT_EQ(a.frames[0].collisionPoints.size(), 3u);
  EXPECT_EQ(a.frames[0].collisionPoints[1].flags, 0x82);
  EXPECT_FALSE(a.frames[1].hasImage);
  EXPECT_EQ(a.frames[1].origin.x, Real(3.0f));
  ASSERT_EQ(a.sequences.size(), 2u);
  EXPECT_EQ(a.sequences[0].values, (std::vector<std::int16_t>{0, 1, -1}));
  EXPECT_TRUE(a.sequences[1].values.empty());
}

TEST_F(ManifestTest, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* where;   // expected "file:line" suffix of the manifest name, or a point file
    const char* reason;  // a piece of the message
  };
  // The first case has no identifier line at all, so its expected location is the file name alone,
  // with no line number.
  const Case cases[] = {
      {"frame\n", "archive.txt", "no identifier"},
      {"identifier 1\nidentifier 2\n", "archive.txt:2", "twice"},
      {"identifier x1\n", "archive.txt:1", "one number"},
      {"identifier 1\nsequence 1 40000\n", "archive.txt:2", "16-bit"},
      {"identifier 1\nframe origin=1\n", "archive.txt:2", "X,Y"},
      {"identifier 1\nframe size=3\n", "archive.txt:2", "unknown frame field"},
      {"identifier 1\nframe image=missing.4x4.bgra\n", "archive.txt:2", "cannot open"},
      {"identifier 1\nframe image=dot.png\n", "archive.txt:2", "unsupported"},
      {"identifier 1\nframe additive=1\n", "archive.txt:2", "needs an image"},
      {"identifier 1\nsingle_position 1\nframe\nframe points=points.txt\n", "archive.txt:4",
       "frame 0"},
      {"identifier 1\nframe\nsingle_position 1\n", "archive.txt:3", "before the frames"},
      {"identifier 1\n\nbogus 3\n", "archive.txt:3", "unknown keyword"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      tools::readManifest(write(c.text));
      ADD_FAILURE() << "accepted";
    } catch (const tools::ManifestError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  // Its second line has only two values; the error must name the point file and that line, not the
  // manifest line that refers to it.
  std::ofstream(dir_ / "bad_points.txt") << "0 0 2\n1 2\n";
  try {
    tools::readManifest(write("identifier 1\nframe points=bad_points.txt\n"));
    ADD_FAILURE() << "accepted";
  } catch (const tools::ManifestError& e) {
    EXPECT_NE(std::string(e.what()).find("bad_points.txt:2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vk
