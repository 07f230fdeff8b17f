// The character rig reader, the script checks of character_art, and where the painter puts a
// frame's image relative to the character's centre.
#include "tools/characters/character_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/characters/character_archive.h"
#include "tools/characters/rig_painter.h"

namespace vk::tools {
namespace {

// A small sound rig (standing in for Vesko's): a body circle resting on the ground line 20
// below the centre (radius 9 and an outline of 1), a hidden ball, two poses, three frames, three
// animations.
const char* const BASE_RIG =
    "character Test vesko\n"                         // 1
    "archive 222444229 vkx_player_vesko_v1_6.kpa\n"  // 2
    "color ink 0x101010\n"                           // 3
    "color body 0x20C0A0\n"                          // 4
    "outline ink 1\n"                                // 5
    "part trunk - 0 10 0\n"                          // 6
    "part ball - 0 0 1 hidden\n"                     // 7
    "shape trunk body circle 0 0 9\n"                // 8
    "shape ball body circle 0 0 14\n"                // 9
    "pose stand\n"                                   // 10
    "pose curl -trunk +ball\n"                       // 11
    "frames 0 stand curl\n"                          // 12
    "frame 5 stand turn 90\n"                        // 13
    "anim 0 3 0 5 -1\n"                              // 14
    "anim 2 -2 1 -2 1\n"                             // 15
    "anim 4 0 0 -5 0\n";                             // 16

// Every rig is parsed as "test.txt", which is why parse errors begin "test.txt:N:".
CharacterRig rig(const std::string& text) { return parseCharacterRig(text, "test.txt"); }

// Returns the RigError message, or "no failure" when the text parses. Any other exception type
// passes through.
std::string failureOf(const std::string& text) {
  try {
    rig(text);
  } catch (const RigError& e) {
    return e.what();
  }
  return "no failure";
}

TEST(CharacterRig, ReadsPartsPosesFramesAndScripts) {
  const CharacterRig r = rig(BASE_RIG);
  EXPECT_EQ(r.identifier, 222444229u);
  EXPECT_EQ(r.output, "vkx_player_vesko_v1_6.kpa");
  ASSERT_EQ(r.parts.size(), 2u);
  EXPECT_TRUE(r.parts[1].hidden);
  // visible holds one flag per part in part order: -trunk gives 0 and +ball gives 1.
  EXPECT_EQ(r.pose("curl").visible, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.frames.at(5).rotate, 90.0);
  // "frames 0 stand curl" numbers frames consecutively from 0, so frame 1 uses curl, which is pose
  // 1.
  EXPECT_EQ(r.frames.at(1).pose, 1);
  EXPECT_EQ(r.animations.at(2).values, (std::vector<std::int16_t>{-2, 1, -2, 1}));
  // Repeats: a frame K times and a list K times.
  const CharacterRig more = rig(std::string(BASE_RIG) + "anim 5 7 0*3 0,1*2 -1\n");
  // "0*3" expands to 0 0 0 and "0,1*2" to 0 1 0 1, giving 7, 0, 0, 0, 0, 1, 0, 1, -1.
  EXPECT_EQ(more.animations.at(5).values, (std::vector<std::int16_t>{7, 0, 0, 0, 0, 1, 0, 1, -1}));
}

TEST(CharacterRig, MalformedLinesFailWithTheirLine) {
  struct Case {
    const char* extra;  // appended as line 17
    const char* message;
  };
  const Case cases[] = {
      {"shape trunk body circle 0 0\n", "test.txt:17: circle needs more numbers"},
      {"shape trunk body circle 0 0 1 2\n", "test.txt:17: circle takes 3 numbers"},
      {"shape trunk paint circle 0 0 1\n", "test.txt:17: no colour 'paint'"},
      {"shape arm body circle 0 0 1\n", "test.txt:17: no part 'arm'"},
      {"shape trunk body poly 0 0 1 1 2\n", "test.txt:17: poly needs more numbers"},
      {"pose lean trunk=abc\n", "test.txt:17: 'abc' is not a number"},
      {"pose lean from nothing\n", "test.txt:17: no pose 'nothing' to start from"},
      {"pose stand\n", "test.txt:17: pose 'stand' defined twice"},
      {"frame 0 stand\n", "test.txt:17: frame 0 defined twice"},
      {"frame 9 walk\n", "test.txt:17: no pose 'walk'"},
      {"frame 9 stand set gold\n", "test.txt:17: no colour set 'gold'"},
      {"anim 7 3 40000 -1\n", "test.txt:17: '40000' is outside -32768..32767"},
      {"anim 7 3 0*0 -1\n", "test.txt:17: '0' is outside 1..4096"},
      {"color skin 0x123\n", "test.txt:17: colour '0x123' is not 0xRRGGBB"},
      {"color body 0x123456\n", "test.txt:17: colour 'body' defined twice"},
      {"part late - 0 0 0\n", "test.txt:17: parts come before the poses"},
      {"wobble 1\n", "test.txt:17: unknown keyword 'wobble'"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since all cases share one test.
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(failureOf(std::string(BASE_RIG) + c.extra), c.message);
  }
  // Without the opening character line, the first line is already reported.
  EXPECT_EQ(failureOf("color ink 0x101010\n"), "test.txt:1: no 'character' line");
}

TEST(CharacterRig, ScriptAndTableFaultsAreFound) {
  const std::vector<RigRequirement> none;
  // With no requirements, only the rig's own scripts are checked, and the sound base rig yields no
  // problems.
  EXPECT_TRUE(checkRig(rig(BASE_RIG), none).empty());
  struct Case {
    const char* extra;
    const char* table;
    const char* problem;
  };
  // Each case pairs rig lines or a requirement table with a text that must appear in at least one
  // of the reported problems.
  const Case cases[] = {
      {"anim 7 3 0 5\n", "", "anim 7: ends on a frame: the script would run past its end"},
      {"anim 7 3 0 3 -1\n", "", "anim 7: frame 3 is not defined"},
      {"anim 7 3 0 -2 5\n", "", "anim 7: -2 5 jumps outside the script"},
      {"anim 7 3 0 -1 -2 1\n", "", "anim 7: the entry -2 1 lands on is not a frame"},
      {"anim 7 3 0 -5 9\n", "", "anim 7: -5 names animation 9, which is not defined"},
      {"anim 7 3 -1\n", "", "anim 7: the first entry is not a frame"},
      {"anim 7 3 0 -7\n", "", "anim 7: unknown command -7"},
      {"archive 1234 test.kpa\n", "",
       "archive must be 222444229 data/kpa/vkx_player_vesko_v1_6.kpa for vesko"},
      {"", "anim both 9 charging\n", "animation 9 is missing"},
      {"", "frames vesko 0 3 tumble\n", "frame 2 is missing"},
      {"anim 7 3 0 -1\n", "pair vesko 0 7\n", "animations 0 and 7 differ in length"},
      {"", "start vesko 0 2\n", "animation 0 has no frame at script position 2"},
      {"", "twins vesko 0 3\n", "frame 5 of animation 0 cannot alternate with its twin"},
      {"", "twins vesko 0 1\n", "twin frame 8 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extra) + c.table);
    // The table is parsed as "numbers.txt", and checkRig returns a list of problem strings rather
    // than throwing.
    const std::vector<std::string> problems =
        checkRig(rig(std::string(BASE_RIG) + c.extra), parseRequirements(c.table, "numbers.txt"));
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
    // On a miss, the first reported problem is shown so the mismatch can be seen.
    EXPECT_TRUE(found) << (problems.empty() ? "no problem found" : problems.front());
  }
  // A requirement for the other character does not apply.
  EXPECT_TRUE(checkRig(rig(BASE_RIG), parseRequirements("anim rokko 9\n", "numbers.txt")).empty());
  // Building the archive also rejects a script fault, here a script that ends on a frame.
  EXPECT_THROW(buildCharacterArchive(rig(std::string(BASE_RIG) + "anim 7 3 0 5\n"), none),
               RigError);
}

TEST(CharacterRig, RequirementLinesFailWithTheirLine) {
  // Same pattern as failureOf, but for requirement tables named "numbers.txt".
  const auto failure = [](const std::string& text) -> std::string {
    try {
      parseRequirements(text, "numbers.txt");
    } catch (const RigError& e) {
      return e.what();
    }
    return "no failure";
  };
  EXPECT_EQ(failure("anim both 0\nanim everyone 1\n"),
            "numbers.txt:2: 'everyone' is not both, vesko or rokko");
  // A first frame above the last gives no frames at all.
  EXPECT_EQ(failure("frames both 9 3\n"), "numbers.txt:1: empty frame range");
  EXPECT_EQ(failure("loop both 1 2\n"),
            "numbers.txt:1: unknown kind 'loop' (anim, frames, pair, start, twins)");
  EXPECT_EQ(failure("pair both 1\n"), "numbers.txt:1: pair needs two numbers");
}

// Image rows with any coverage, as base pixels relative to the anchor.
std::pair<double, double> coveredRows(const WriterFrame& f) {
  // Start outside any real row. A frame with no covered pixel returns these sentinels unchanged.
  double top = 1e9, bottom = -1e9;
  for (std::uint32_t y = 0; y < f.height; ++y) {
    for (std::uint32_t x = 0; x < f.width; ++x) {
      // Byte 3 is alpha. Pixels under half opacity do not count as covered.
      if (f.pixels[(std::size_t(y) * f.width + x) * 4 + 3] < 128) continue;
      // imageY is in rig pixels relative to the anchor. Dividing by RIG_PIXELS gives base pixels,
      // and the bottom uses y + 1 for the row's lower edge.
      top = std::min(top, (f.imageY + y) / RIG_PIXELS);
      bottom = std::max(bottom, (f.imageY + y + 1) / RIG_PIXELS);
    }
  }
  return {top, bottom};
}

TEST(CharacterRig, FramesAreCroppedWithTheCentreAtTheAnchor) {
  const CharacterRig r = rig(BASE_RIG);
  // The trunk: a circle of radius 9 at 10 below the centre, outlined by 1: rows 0..20.
  const WriterFrame stand = renderRigFrame(r, r.frames.at(0));
  ASSERT_TRUE(stand.hasImage);
  EXPECT_EQ(stand.pixels.size(), std::size_t(stand.width) * stand.height * 4);
  const auto [top, bottom] = coveredRows(stand);
  EXPECT_NEAR(top, 0.0, 0.3);
  EXPECT_NEAR(bottom, 20.0, 0.3);
  // The image's left edge is one outline-inclusive radius (10) left of the centre, scaled to rig
  // pixels.
  EXPECT_NEAR(stand.imageX, -10.0f * RIG_PIXELS, 1.0f);
  // The anchor sits at the negated image offset inside the cropped image.
  EXPECT_EQ(stand.originX, -stand.imageX);
  EXPECT_EQ(stand.originY, -stand.imageY);
  // A quarter turn clockwise about the centre moves the circle to the left of it.
  const WriterFrame turned = renderRigFrame(r, r.frames.at(5));
  // Turning (0, 10) by 90 degrees gives a centre at (-10, 0), so the left edge is at -20 and the
  // top at -10.
  EXPECT_NEAR(turned.imageX, -20.0f * RIG_PIXELS, 1.0f);
  EXPECT_NEAR(turned.imageY, -10.0f * RIG_PIXELS, 1.0f);
  // The ball pose hides the trunk and shows the ball, centred: rows -15..15.
  const auto [ballTop, ballBottom] = coveredRows(renderRigFrame(r, r.frames.at(1)));
  // Radius 14 plus outline 1 gives 15 each way about the centre.
  EXPECT_NEAR(ballTop, -15.0, 0.3);
  EXPECT_NEAR(ballBottom, 15.0, 0.3);
}

TEST(CharacterRig, ArchiveNumbersFramesAndScriptsByTheirNumbers) {
  const WriterArchive a = buildCharacterArchive(rig(BASE_RIG), {});
  EXPECT_EQ(a.identifier, 222444229u);
  // Six frames cover the numbers 0 through 5. Only 0, 1 and 5 are defined, so 2 to 4 are left
  // without an image.
  ASSERT_EQ(a.frames.size(), 6u);
  for (int f : {0, 1, 5}) EXPECT_TRUE(a.frames[static_cast<std::size_t>(f)].hasImage) << f;
  for (int f : {2, 3, 4}) EXPECT_FALSE(a.frames[static_cast<std::size_t>(f)].hasImage) << f;
  // Animations 0, 2 and 4 give 5 slots, and the undefined numbers 1 and 3 stay empty.
  ASSERT_EQ(a.sequences.size(), 5u);
  EXPECT_TRUE(a.sequences[1].empty());
  EXPECT_EQ(a.sequences[4], (std::vector<std::int16_t>{0, 0, -5, 0}));
}

}  // namespace
}  // namespace vk::tools
