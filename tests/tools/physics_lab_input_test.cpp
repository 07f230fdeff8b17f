/*
 * Checks the physics lab's input and terrain readers. A text input script expands to one button
 * mask per frame, encodes to a recording of change records and parses back to the same masks,
 * while truncated, reordered or malformed input is refused. A terrain text builds layers of
 * collision points plus objects, and each bad line is reported by its line number.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lab_input.h"
#include "lab_terrain.h"

namespace vk::lab {
namespace {

TEST(LabInput, RecordingsRoundTripAndMalformedOnesAreRejected) {
  // The counts 3, 2 and 1 give six frames; the comment and blank lines add none, and frame 3 is
  // the first of the RIGHT+A run.
  const InputTrack script = parseInputScript("# run, jump\n3 RIGHT\n2 RIGHT+A\n\n1 -\n");
  ASSERT_EQ(script.masks.size(), 6u);
  EXPECT_EQ(script.masks[3], button::RIGHT | button::A);
  const std::vector<std::uint8_t> bytes = encodeRecording(script);
  EXPECT_EQ(bytes.size(), 3u * 8u);  // changes at frames 0, 3 and 5
  const InputTrack replay = parseRecording(bytes);
  EXPECT_EQ(replay.masks, script.masks);
  // Frames past the end of the track read as no buttons pressed.
  EXPECT_EQ(replay.at(100), 0u);

  // Cutting off one byte leaves an incomplete last record, which must be refused rather than read
  // short.
  std::vector<std::uint8_t> partial(bytes.begin(), bytes.end() - 1);
  EXPECT_THROW(parseRecording(partial), std::runtime_error);
  std::vector<std::uint8_t> backwards = bytes;
  backwards[8] = 0;  // frame 3 becomes frame 0, not after the first record
  EXPECT_THROW(parseRecording(backwards), std::runtime_error);
  std::vector<std::uint8_t> far = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
  EXPECT_THROW(parseRecording(far), std::runtime_error);
  EXPECT_THROW(parseInputScript("3 JUMP\n"), std::runtime_error);
  EXPECT_THROW(parseInputScript("RIGHT\n"), std::runtime_error);
  EXPECT_THROW(parseInputScript("-4 RIGHT\n"), std::runtime_error);
}

TEST(LabTerrain, CommandsBuildLayersAndErrorsNameTheLine) {
  const TerrainFile t = parseTerrain(
      "origin 640 480\nlayer 1\np 0 0 F\np 10 0 0x12\nend\nswitch 5 5 0x88\nstart 1 2\n"
      "layer 0\narc 0 0 10 90 0 2\nobject bridge 420 768 0x80000000\n");
  ASSERT_EQ(t.layers.size(), 2u);
  // The end command adds CHAIN_END to the layer's last point on top of the flags written for it.
  EXPECT_EQ(t.layers[1][1].flags, 0x12 | CollisionFlags::CHAIN_END);
  EXPECT_EQ(t.layers[0].size(), 3u);
  EXPECT_EQ(t.layers[0][0].y, 10.0f);  // the bottom of the circle
  EXPECT_NE(t.layers[0][0].flags & CollisionFlags::FLOOR, 0);  // auto: heading right and up
  ASSERT_EQ(t.objects.size(), 2u);
  EXPECT_EQ(t.objects[0].kind, ObjectKind::Switch);
  EXPECT_EQ(t.objects[0].param, 0x88u);
  EXPECT_EQ(t.objects[1].kind, ObjectKind::Bridge);
  EXPECT_EQ(t.objects[1].param, 0x80000000u);
  EXPECT_EQ(t.objects[1].position.x.value(), 420.0f);
  EXPECT_EQ(t.origin.x.value(), 640.0f);
  EXPECT_TRUE(t.start.has_value());

  for (const char* bad : {"p 1 2\n", "p 1 2 Q\n", "layer 99\n", "fly 1 2\n", "end\n",
                          "p 1 nan F\n", "switch 1 2 0x1FFFFFFFF\n", "arc 0 0 1 0 90 0\n",
                          "object rocket 1 2 0\n", "object block 1 2\n"}) {
    try {
      parseTerrain(std::string("# first\n") + bad);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vk::lab
