// The stage editor's document and sessions: the built-in stages load and save unchanged, edits
// touch only their own lines (keeping comments), refused edits change nothing, and a scripted
// session with undo and redo writes the expected text.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_working_directory.h"
#include "tools/editor/edit_session.h"
#include "tools/editor/object_kinds.h"
#include "tools/editor/play_command.h"
#include "tools/editor/play_launcher.h"
#include "tools/kpa/archive_writer.h"
#include "tools/stages/palette.h"
#include "tools/stages/stage_painter.h"

namespace {

using namespace vk::editor;

// Binary mode, so saved files are compared byte for byte, line endings included.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The trailing comments and padded columns let the tests check that edits keep comments and their
// alignment.
const char* const BASE = R"(# a test stage
stage vkx_test 0x1234
scale 2
start 100 200   # player 1

object Spring 300 700 0x00000000   # on the floor

chain layer=0 fill=below
  at 0 700
  to 400 700      # the floor
  to 600 600
end
)";

// Parses BASE fresh each time, so every case starts from the same text with an empty undo history.
EditSession baseSession() {
  return EditSession(StageDocument::parse(BASE, "test.stage"), "test.stage");
}

// Compiles a description file the way the stage compiler does, so two files can be compared by the
// archives they produce.
std::vector<std::uint8_t> compiledArchive(const std::string& path) {
  using namespace vk::tools;
  // Static, so the palette file is read once however many stages are compiled.
  static const Palette palette =
      Palette::load(std::string(VESKORUN_SOURCE_DIR) + "/content/palette.txt");
  const StageDescription stage = loadStageDescription(path);
  StagePictures pictures;
  paintStage(stage, palette, pictures);
  return writeArchive(stageArchive(stage, pictures));
}

// The round-trip test runs once for each built-in stage name listed in INSTANTIATE_TEST_SUITE_P
// below.
class BuiltInStageRoundTrip : public ::testing::TestWithParam<const char*> {};

// Loading and saving gives the same bytes, and so the same archive; every point, object and
// start moved away and back leaves the text as it was; each command's flattened points are
// where the compiler put them.
TEST_P(BuiltInStageRoundTrip, SavesTheSameTextAndArchive) {
  const std::string path =
      std::string(VESKORUN_SOURCE_DIR) + "/content/stages/" + GetParam() + ".stage";
  const std::string original = readFile(path);
  // The second argument is the scale a new stage gets when the file is missing, as the
  // missing-file test shows; here the file exists.
  EditSession session = EditSession::open(path, 2);
  EXPECT_EQ(session.document().text(), original);
  EXPECT_FALSE(session.modified());

  const StageDocument& doc = session.document();
  ASSERT_EQ(doc.chains().size(), doc.compiled().chains.size());
  // Each command's firstPoint must equal the running total of the earlier pointCount values, so
  // the commands cover the compiled points with no gap or overlap.
  for (std::size_t c = 0; c < doc.chains().size(); ++c) {
    SCOPED_TRACE("chain " + std::to_string(c));
    const auto& points = doc.compiled().chains[c].points;
    int total = 0;
    for (const ChainCommand& cmd : doc.chains()[c].commands) {
      EXPECT_EQ(cmd.firstPoint, total);
      total += cmd.pointCount;
      // Only at and to commands put a point exactly at their written coordinates; other kinds are
      // checked only through the point count.
      if (cmd.kind == CommandKind::At || cmd.kind == CommandKind::To) {
        EXPECT_EQ(points[static_cast<std::size_t>(cmd.firstPoint)].x, cmd.x);
        EXPECT_EQ(points[static_cast<std::size_t>(cmd.firstPoint)].y, cmd.y);
      }
    }
    EXPECT_EQ(static_cast<std::size_t>(total), points.size());
  }

  for (int c = 0; c < static_cast<int>(doc.chains().size()); ++c) {
    for (int v = 0; v < static_cast<int>(doc.chains()[static_cast<std::size_t>(c)].commands.size());
         ++v) {
      const ChainCommand cmd =
          doc.chains()[static_cast<std::size_t>(c)].commands[static_cast<std::size_t>(v)];
      if (cmd.kind == CommandKind::Close) continue;
      try {
        // Each point is moved one pixel and straight back; a move the document refuses is skipped.
        session.edit([&](StageDocument& d) { d.movePoint(c, v, cmd.x + 1, cmd.y + 1); });
      } catch (const EditError&) {
        continue;  // moving it makes the geometry impossible; the next point may still move
      }
      session.edit([&](StageDocument& d) { d.movePoint(c, v, cmd.x, cmd.y); });
    }
  }
  for (int o = 0; o < static_cast<int>(doc.objects().size()); ++o) {
    const PlacementEntry e = doc.objects()[static_cast<std::size_t>(o)];
    session.edit([&](StageDocument& d) { d.moveObject(o, e.x + 8, e.y - 8); });
    session.edit([&](StageDocument& d) { d.moveObject(o, e.x, e.y); });
    // Setting the parameter to its current value must leave the text unchanged.
    session.edit([&](StageDocument& d) { d.setObjectParam(o, e.param); });
  }
  for (int s = 0; s < static_cast<int>(doc.starts().size()); ++s) {
    const PlacementEntry e = doc.starts()[static_cast<std::size_t>(s)];
    session.edit([&](StageDocument& d) { d.moveStart(s, e.x + 3, e.y); });
    session.edit([&](StageDocument& d) { d.moveStart(s, e.x, e.y); });
  }
  // Every edit was reversed, yet each one was recorded, so undo is still possible.
  EXPECT_EQ(session.document().text(), original);
  EXPECT_TRUE(session.canUndo());

  // A scratch working directory keeps the saved file out of the source tree.
  vk::testing_support::TempWorkingDirectory dir;
  dir.enter();
  session.save("saved.stage");
  EXPECT_EQ(readFile("saved.stage"), original);
  EXPECT_FALSE(session.modified());
  // Compiling the saved file and the built-in file must give identical bytes.
  EXPECT_EQ(compiledArchive("saved.stage"), compiledArchive(path));
}

INSTANTIATE_TEST_SUITE_P(Stages, BuiltInStageRoundTrip,
                         ::testing::Values("vkx_bigslope", "vkx_climbround", "vkx_mbrgd",
                                           "vkx_nestled_loop", "vkx_sloop", "vkx_stunnel",
                                           "vkx_tovra_u"));

// Insert a point, move an object, undo, redo, save: the file holds both edits and every other
// line as it was.
TEST(EditSession, ScriptedSessionWritesTheExpectedText) {
  vk::testing_support::TempWorkingDirectory dir;
  dir.enter();
  EditSession session = baseSession();
  // The undo takes back the object move and the redo puts it back, so both edits reach the saved
  // file; the comment after the first script line is ignored.
  session.runScript(
      "insert-point 0 1 500 700   # after the floor's end\n"
      "move-object 0 320 700\n"
      "undo\n"
      "redo\n"
      "save out.stage\n",
      "session.edit");
  // The inserted point lands after command 1 of chain 0, and the moved spring keeps its trailing
  // comment.
  EXPECT_EQ(readFile("out.stage"), R"(# a test stage
stage vkx_test 0x1234
scale 2
start 100 200   # player 1

object Spring 320 700 0x00000000   # on the floor

chain layer=0 fill=below
  at 0 700
  to 400 700      # the floor
  to 500 700
  to 600 600
end
)");
  EXPECT_EQ(session.path(), "out.stage");
  EXPECT_FALSE(session.modified());

  // Two undos take back the move and the insert, returning to BASE with no history left.
  session.run("undo");
  session.run("undo");
  EXPECT_EQ(session.document().text(), BASE);
  EXPECT_FALSE(session.canUndo());
  session.run("redo");
  session.run("move-start 1 90 200");  // a new edit drops what could be redone
  EXPECT_FALSE(session.canRedo());
  EXPECT_TRUE(session.modified());
}

// A drag is one undo step however many moves it makes.
TEST(EditSession, AGestureIsOneUndoStep) {
  EditSession session = baseSession();
  // Between beginGesture and endGesture the ten moves are merged into one undo step.
  session.beginGesture();
  for (int x = 401; x <= 410; ++x)
    session.edit([&](StageDocument& d) { d.movePoint(0, 1, x, 700); });
  session.endGesture();
  // The new x has the same width as the old one, so the comment stays in its column.
  EXPECT_NE(session.document().text().find("  to 410 700      # the floor"), std::string::npos);
  session.undo();
  EXPECT_EQ(session.document().text(), BASE);
  EXPECT_FALSE(session.canUndo());
}

struct EditCase {
  const char* command;
  const char* from;  // the text of BASE the edit replaces ...
  const char* to;    // ... and what it becomes
};

TEST(StageDocument, EditsChangeOnlyTheirLines) {
  // The start cases show the padding rule: 5 5 is padded so the comment keeps its column, while
  // 1000 2000 is too long and keeps a single space; parameters are always written as eight hex
  // digits.
  const EditCase cases[] = {
      {"set-chain 0 fill band", "chain layer=0 fill=below", "chain layer=0 fill=band"},
      {"set-chain 0 material stone", "chain layer=0 fill=below",
       "chain layer=0 fill=below material=stone"},
      {"move-point 0 1 400 650", "  to 400 700      # the floor", "  to 400 650      # the floor"},
      {"delete-point 0 0", "  at 0 700\n  to 400 700      # the floor",
       "  at 400 700      # the floor"},
      {"delete-point 0 2", "\n  to 600 600\n", "\n"},
      {"insert-arc 0 2 600 500 -90", "  to 600 600\n", "  to 600 600\n  arc 600 500 -90\n"},
      {"set-param 0 0x82", "0x00000000   # on", "0x00000082   # on"},
      {"set-param 0 7", "0x00000000   # on", "0x00000007   # on"},
      {"add-object Bridge 200 700 8", "# on the floor\n",
       "# on the floor\nobject Bridge 200 700 0x00000008\n"},
      {"move-start 2 150 200", "# player 1\n", "# player 1\nstart 150 200\n"},
      {"move-start 1 5 5", "start 100 200   # player 1", "start 5 5       # player 1"},
      {"move-start 1 1000 2000", "start 100 200   # player 1", "start 1000 2000 # player 1"},
      {"add-chain 600 600 900 600 layer=1 picture=front", "end\n",
       "end\n\nchain layer=1 picture=front\n  at 600 600\n  to 900 600\nend\n"},
      {"delete-object 0", "object Spring 300 700 0x00000000   # on the floor\n", ""},
      {"delete-chain 0",
       "chain layer=0 fill=below\n  at 0 700\n  to 400 700      # the floor\n  to 600 600\nend\n",
       ""},
  };
  // Each case starts from BASE, and the expected text is BASE with the first occurrence of from
  // replaced by to; for example, delete-point 0 0 turns the next point into the chain's at line.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.command);
    EditSession session = baseSession();
    session.run(c.command);
    std::string expected = BASE;
    const std::size_t at = expected.find(c.from);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, std::string(c.from).size(), c.to);
    EXPECT_EQ(session.document().text(), expected);
  }
}

// A refused edit leaves the text as it was and says why.
TEST(StageDocument, RefusedEditsChangeNothing) {
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"move-point 0 1 0 700", "test.stage:10: zero-length segment"},
      {"set-chain 0 fill sideways", "test.stage:8: fill must be"},
      {"set-chain 0 layer", "'set-chain' takes 3 values"},
      {"set-sweep 0 1 45", "point 1 is not an arc"},
      {"delete-point 3 0", "no chain 3"},
      {"move-point 0 7 1 1", "chain 0 has no point 7"},
      {"add-object Sprung 1 2 0", "no object class 'Sprung'"},
      {"move-object 5 1 2", "no object 5"},
      {"move-object 0 1.5 2", "'1.5' must be a whole number"},
      {"set-param 0 -1", "bad parameter '-1'"},
      {"move-start 3 1 1", "no start for player 3"},
      {"frobnicate 1", "unknown command 'frobnicate'"},
      {"undo", "nothing to undo"},
      {"redo", "nothing to redo"},
  };
  // Each refused command must leave the text as BASE and add nothing to the undo history.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EditSession session = baseSession();
    try {
      session.run(c.command);
      ADD_FAILURE() << "accepted";
    } catch (const EditError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(session.document().text(), BASE);
    EXPECT_FALSE(session.canUndo());
  }
  // The first point goes only when a plain run follows it.
  EditSession session(
      StageDocument::parse("stage a 1\nstart 0 0\nchain\n  at 0 0\n  arc 50 0 90\nend\n", "a"),
      "a");
  // The chain's only other command is an arc, so deleting its first point is refused.
  EXPECT_THROW(session.run("delete-point 0 0"), EditError);
}

TEST(EditSession, ScriptFailuresNameTheirLine) {
  EditSession session = baseSession();
  try {
    session.runScript("# move it\nmove-object 0 310 700\nbogus 1\n", "steps.edit");
    ADD_FAILURE() << "accepted";
  } catch (const EditError& e) {
    EXPECT_STREQ(e.what(), "steps.edit:3: unknown command 'bogus'");
  }
}

TEST(EditSession, AMissingFileStartsANewStage) {
  vk::testing_support::TempWorkingDirectory dir;
  dir.enter();
  // The file does not exist, so a new five-line stage is made with scale 3 and the name taken from
  // the file name.
  EditSession session = EditSession::open("my_hill.stage", 3);
  std::istringstream lines(session.document().text());
  std::string line;
  std::vector<std::string> got;
  while (std::getline(lines, line)) got.push_back(line);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "# my_hill: a stage made in the stage editor.");
  // The identifier is checked only for its form: eight upper-case hex digits.
  EXPECT_TRUE(std::regex_match(got[1], std::regex("stage my_hill 0x[0-9A-F]{8}"))) << got[1];
  EXPECT_EQ(got[2], "scale 3");
  EXPECT_EQ(got[4], "start 128 580");  // standing on y 640 at this scale
  EXPECT_TRUE(session.modified());
  // Nothing is written until the save command, though the session counts as modified from the
  // start.
  EXPECT_FALSE(std::filesystem::exists("my_hill.stage"));
  session.run("save");
  EXPECT_EQ(readFile("my_hill.stage"), session.document().text());
}

// The walkthrough of docs/stages.md, step by step from a new file, makes the description it shows.
TEST(EditSession, TheWalkthroughBuildsItsStage) {
  const std::string docs = std::string(VESKORUN_SOURCE_DIR) + "/docs/editor/";
  vk::testing_support::TempWorkingDirectory dir;
  dir.enter();
  EditSession session = EditSession::open("my_first.stage", 2);
  for (const char* step :
       {"1_floor.edit", "2_slope.edit", "3_loop.edit", "4_bridge.edit", "5_spring.edit"}) {
    SCOPED_TRACE(step);
    // The scripts are read from the docs folder and run in order; the file comparison and the
    // unmodified state afterwards show that the last script saves.
    ASSERT_NO_THROW(session.runScript(readFile(docs + step), step));
  }
  EXPECT_EQ(readFile("my_first.stage"), readFile(docs + "my_first.stage"));
  EXPECT_FALSE(session.modified());
}

TEST(ObjectKinds, FieldsReadAndWriteTheirBits) {
  // Nine kinds; an unknown name gives null rather than throwing.
  ASSERT_EQ(objectKinds().size(), 9u);
  EXPECT_EQ(findObjectKind("Sprung"), nullptr);
  const ObjectKind* bridge = findObjectKind("Bridge");
  ASSERT_NE(bridge, nullptr);
  // For 0x8000000E the Bridge's field 0 reads 14 from the low bits and field 1 reads 1 from the
  // top bit; setting field 0 to 5 keeps the top bit.
  EXPECT_EQ(bridge->fields[0].get(0x8000000Eu), 14u);
  EXPECT_EQ(bridge->fields[1].get(0x8000000Eu), 1u);
  EXPECT_EQ(bridge->fields[0].set(0x8000000Eu, 5), 0x80000005u);
  const ObjectKind* spring = findObjectKind("Spring");
  ASSERT_NE(spring, nullptr);
  // Spring field 1 turns bit 0x02 on and off and leaves the rest of the parameter alone.
  EXPECT_EQ(spring->fields[1].set(0x80u, 1), 0x82u);  // weak
  EXPECT_EQ(spring->fields[1].set(0x82u, 0), 0x80u);
  const ObjectKind* switcher = findObjectKind("PathSwitcher");
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->fields[0].get(0x8Bu), 3u);  // half length 256
  // 0x8B, whose field reads 3, gives 512 with a second argument of 2, and 0x88 gives 32 with 1.
  EXPECT_EQ(crossingHalfLength(0x8Bu, 2), 512);
  EXPECT_EQ(crossingHalfLength(0x88u, 1), 32);
}

// The program of the description's scale, in a window, on the copy; player 2 and the point only
// when asked for.
TEST(PlayCommand, NamesTheProgramOfTheScale) {
  using Args = std::vector<std::string>;
  // The program is the bin folder plus showcase, the scale and x; --players and --start-at appear
  // only for two players or a given point, and --data only when a data folder is passed.
  EXPECT_EQ(playCommand("/opt/bin", 3, "/tmp/x/a.stage", 1, std::nullopt),
            (Args{"/opt/bin/showcase3x", "--window", "--stage-file", "/tmp/x/a.stage"}));
  EXPECT_EQ(playCommand("bin", 1, "a.stage", 2, PlayPoint{-40, 512}),
            (Args{"bin/showcase1x", "--window", "--stage-file", "a.stage", "--players", "2",
                  "--start-at", "-40", "512"}));
  EXPECT_EQ(playCommand("b/bin", 4, "c.stage", 1, std::nullopt, "b/data"),
            (Args{"b/bin/showcase4x", "--window", "--stage-file", "c.stage", "--data", "b/data"}));
}

// A build tree's programs get its data folder; an installed program (no data beside bin/) none.
TEST(PlayCommand, FindsTheBuildTreesData) {
  vk::testing_support::TempWorkingDirectory dir;
  dir.enter();
  // An empty data/kpa folder is not enough; only once vkx_font.kpa exists there does the tree's
  // data folder come back.
  std::filesystem::create_directories("tree/bin");
  std::filesystem::create_directories("tree/data/kpa");
  EXPECT_EQ(buildTreeData("tree/bin"), "");
  std::ofstream("tree/data/kpa/vkx_font.kpa") << "font";
  EXPECT_EQ(buildTreeData("tree/bin"), "tree/data");
}

// The game gets a copy of the description, sees it updated while it runs, and its exit code and
// standard error come back; the copy goes when the game ends.
TEST(PlayLauncher, RunsTheGameOnACopyAndReportsItsEnd) {
  PlayLauncher launcher;
  // The copy is written in a directory of its own as my_hill.stage, and update rewrites that same
  // file.
  const std::string copy = launcher.prepare("my_hill", "stage my_hill 1\n");
  EXPECT_EQ(std::filesystem::path(copy).filename(), "my_hill.stage");
  EXPECT_EQ(readFile(copy), "stage my_hill 1\n");
  launcher.update("stage my_hill 2\n");
  EXPECT_EQ(readFile(copy), "stage my_hill 2\n");
  // A stand-in for the game: it prints the description it was given and fails.
  launcher.start({"/bin/sh", "-c", "cat \"$0\" >&2; echo 'a.stage:3: bad' >&2; exit 3", copy});
  EXPECT_TRUE(launcher.running());
  int code = -1;
  std::string errors;
  // The game runs in the background, so finished is polled every 10 ms until it reports the exit,
  // with a 60-second limit so a hung child cannot stall the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!launcher.finished(code, errors) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(launcher.running());
  EXPECT_EQ(code, 3);
  // Standard error starts with the updated description, which shows that the game read the copy
  // after update.
  EXPECT_EQ(errors, "stage my_hill 2\na.stage:3: bad\n");
  // Both the copy and the directory made for it are removed once the game has ended.
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(copy).parent_path()));

  // A fresh copy is prepared, so the failed start is tried with a description in place.
  launcher.prepare("my_hill", "stage my_hill 1\n");
  try {
    // Starting a program that does not exist throws with the program's path followed by a colon,
    // and leaves nothing running.
    launcher.start({"/nonexistent/showcase2x", "--window"});
    ADD_FAILURE() << "started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/showcase2x: "), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(launcher.running());
}

}  // namespace
