/*
 * Checks parseCommandLine through a helper that puts a program name in front, so each test lists
 * only its options. Each test parses a short argument list and reads the CommandLine fields: an
 * empty error means the line was accepted, and a refused line is recognised by a non-empty error
 * or by a part of its text. Defaults are read from parsing no options at all, and usageText is
 * searched for the lines the help must carry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace vk {
namespace {

// The vector is taken by value so the program name can be inserted as argv[0]; args.data() stays
// valid for the whole call because args lives until parse returns.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "showcase2x");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AcceptsTheKnownOptions) {
  const CommandLine line = parse({"--headless", "--ticks", "600"});
  EXPECT_TRUE(line.error.empty());
  EXPECT_TRUE(line.headless);
  // Compared against 600u because ticks is held unsigned.
  EXPECT_EQ(line.ticks, 600u);
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
}

TEST(CommandLine, SettingsChoiceAndReplay) {
  // With no options the choice is Ask; --headless alone implies Window, but a --fullscreen after
  // it still wins.
  EXPECT_EQ(parse({}).settings, SettingsChoice::Ask);
  EXPECT_EQ(parse({"--headless"}).settings, SettingsChoice::Window);
  EXPECT_EQ(parse({"--fullscreen"}).settings, SettingsChoice::FullScreen);
  EXPECT_EQ(parse({"--headless", "--fullscreen"}).settings, SettingsChoice::FullScreen);
  EXPECT_EQ(parse({"--window"}).settings, SettingsChoice::Window);
  // The replay path is kept exactly as given, extension case included.
  const CommandLine line = parse({"--replay", "run.VKR"});
  EXPECT_TRUE(line.error.empty());
  EXPECT_EQ(line.replayFile, "run.VKR");
  // The data folder is read even when another option follows it, and stays empty when not given.
  EXPECT_EQ(parse({"--data", "/opt/vk/data", "--headless"}).dataFolder, "/opt/vk/data");
  EXPECT_TRUE(parse({}).dataFolder.empty());
}

TEST(CommandLine, DirectStartPlayersAndCollisionView) {
  // Stage -1 means no direct start; the game starts with one player and no collision view.
  const CommandLine none = parse({});
  EXPECT_EQ(none.stage, -1);
  EXPECT_EQ(none.players, 1);
  EXPECT_FALSE(none.showCollision);
  const CommandLine line =
      parse({"--stage", "2", "--players", "2", "--show-collision", "--replay", "run.VKR"});
  EXPECT_TRUE(line.error.empty()) << line.error;
  EXPECT_EQ(line.stage, 2);
  EXPECT_EQ(line.players, 2);
  EXPECT_TRUE(line.showCollision);
  EXPECT_EQ(line.replayFile, "run.VKR");
  // Stage 0 is a real stage, which is why -1 rather than 0 marks no stage.
  EXPECT_EQ(parse({"--stage", "0"}).stage, 0);
  // The collision view is accepted alone, without a stage.
  EXPECT_TRUE(parse({"--show-collision"}).error.empty());
}

TEST(CommandLine, PracticeSwitches) {
  // Practice is on by default, --practice-log leaves it on, and only --no-practice clears it.
  const CommandLine none = parse({});
  EXPECT_TRUE(none.practice);
  EXPECT_FALSE(none.practiceLog);
  const CommandLine line = parse({"--practice-log", "--stage", "1"});
  EXPECT_TRUE(line.error.empty()) << line.error;
  EXPECT_TRUE(line.practiceLog);
  EXPECT_TRUE(line.practice);
  EXPECT_FALSE(parse({"--no-practice"}).practice);
}

// A stage file with a start of its own for player 1 (the stage editor plays from the mouse so),
// and two players.
TEST(CommandLine, StageFileStartAtAndPlayers) {
  // The "-16" after --start-at is read as a coordinate, not as an option, and the file name with a
  // space is kept whole.
  const CommandLine line =
      parse({"--stage-file", "my stage.stage", "--players", "2", "--start-at", "-16", "900"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.stageFile, "my stage.stage");
  EXPECT_EQ(line.players, 2);
  EXPECT_TRUE(line.startAt);
  EXPECT_EQ(line.startX, -16);
  EXPECT_EQ(line.startY, 900);
  // A stage file leaves the stage number at -1, since the two cannot be given together.
  EXPECT_EQ(line.stage, -1);
  // startAt is set only when --start-at is given.
  EXPECT_FALSE(parse({"--stage-file", "a.stage"}).startAt);
}

TEST(CommandLine, CapturesKeepTheirOrder) {
  EXPECT_TRUE(parse({}).captures.empty());
  // The --window between the two captures does not break them up, and the leading slash of a path
  // is kept.
  const CommandLine line =
      parse({"--capture", "900", "/title.ppm", "--window", "--capture", "1700", "demo.ppm"});
  EXPECT_TRUE(line.error.empty()) << line.error;
  ASSERT_EQ(line.captures.size(), 2u);
  EXPECT_EQ(line.captures[0].tick, 900u);
  EXPECT_EQ(line.captures[0].path, "/title.ppm");
  EXPECT_EQ(line.captures[1].tick, 1700u);
  EXPECT_EQ(line.captures[1].path, "demo.ppm");
  EXPECT_EQ(line.settings, SettingsChoice::Window);
}

// The headless backend draws no pixels: a capture there could only fail at its tick, so the
// combination is refused at once, and the help says a capture needs a window.
TEST(CommandLine, CaptureNeedsAWindow) {
  const CommandLine line = parse({"--headless", "--capture", "60", "a.ppm"});
  EXPECT_NE(line.error.find("--capture needs a window"), std::string::npos) << line.error;
  // The refusal holds whichever order the two options come in.
  EXPECT_NE(parse({"--capture", "60", "a.ppm", "--headless"}).error, "");
  EXPECT_NE(usageText("showcase2x").find("needs a window (not with --headless)"),
            std::string::npos);
}

TEST(CommandLine, RejectsBadInput) {
  // Each list here must be refused: a missing or empty value, zero, trailing letters, a negative
  // or overflowing tick count, an unknown option, a stage of -1 or 256, 3 or 0 players, --players
  // without --stage, a capture at tick 0, a stage file together with --stage, --start-at without a
  // stage file, and a start with one, fractional, lettered or too large coordinate.
  for (auto args : {std::vector<const char*>{"--ticks"}, {"--ticks", "0"}, {"--ticks", "12x"},
                    {"--ticks", "-5"}, {"--ticks", "99999999999"}, {"--fast"}, {"--replay"},
                    {"--replay", ""}, {"--data"}, {"--data", ""}, {"--stage"}, {"--stage", "-1"},
                    {"--stage", "256"}, {"--stage", "one"}, {"--stage", "1", "--players", "3"},
                    {"--stage", "1", "--players", "0"}, {"--players", "2"}, {"--capture"},
                    {"--capture", "0", "a.ppm"}, {"--capture", "60"}, {"--capture", "60", ""},
                    {"--stage-file"}, {"--stage-file", ""}, {"--stage-file", "a.stage", "--stage", "0"},
                    {"--start-at", "10", "20"}, {"--stage-file", "a.stage", "--start-at", "10"},
                    {"--stage-file", "a.stage", "--start-at", "10", "2.5"},
                    {"--stage-file", "a.stage", "--start-at", "x", "20"},
                    {"--stage-file", "a.stage", "--start-at", "5000", "20"}}) {
    // The last argument names the failing case in the message.
    EXPECT_FALSE(parse(args).error.empty()) << args.back();
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(CommandLine, OnlineHostJoinDelayAndSecondReplay) {
  struct Case {
    std::vector<const char*> args;
    bool host;
    const char* join;
    unsigned port;
    int delay;
    const char* error;  // a part of the error, "" when accepted
  };
  // When an option is absent the port is 0 and the input delay 2; --host takes an optional port,
  // and --join takes a host with an optional ":port".
  const Case cases[] = {
      {{"--host", "--stage", "1"}, true, "", 0, 2, ""},
      {{"--host", "7800", "--stage", "1", "--delay", "0"}, true, "", 7800, 0, ""},
      {{"--join", "192.168.1.20"}, false, "192.168.1.20", 0, 2, ""},
      {{"--join", "example.org:7801", "--delay", "8"}, false, "example.org", 7801, 8, ""},
      {{"--host"}, true, "", 0, 2, "--host needs --stage"},
      {{"--host", "0", "--stage", "1"}, true, "", 0, 2, "--host needs a whole number from 1 to 65535"},
      {{"--join"}, false, "", 0, 2, "--join needs a host"},
      {{"--join", ":7730"}, false, "", 7730, 2, "--join needs a host"},
      {{"--join", "h:"}, false, "", 0, 2, "after the colon, not ''"},
      {{"--join", "h:70000"}, false, "", 0, 2, "after the colon, not '70000'"},
      {{"--join", "h", "--stage", "1"}, false, "h", 0, 2, "--join plays the host's stage"},
      {{"--host", "--join", "h", "--stage", "1"}, true, "h", 0, 2, "cannot go together"},
      {{"--host", "--stage", "1", "--headless"}, true, "", 0, 2, "--headless needs --replay"},
      {{"--join", "h", "--headless"}, false, "h", 0, 2, "--headless needs --replay"},
      {{"--join", "h", "--replay", "a.VKR"}, false, "h", 0, 2, ""},
      {{"--host", "--stage", "1", "--headless", "--replay", "a.VKR"}, true, "", 0, 2, ""},
      {{"--host", "--stage", "1", "--players", "2", "--replay2", "b.VKR"}, true, "", 0, 2,
       "no --replay2"},
      {{"--delay", "9"}, false, "", 0, 2, "--delay needs a whole number from 0 to 8"},
      {{"--replay2", "b.VKR"}, false, "", 0, 2, "--replay2 needs --stage and --players 2"},
      {{"--replay2", "b.VKR", "--stage", "1", "--players", "2"}, false, "", 0, 2, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    const CommandLine line = parse(c.args);
    // An empty error text marks an accepted case, whose fields are then checked; for a refused
    // case only the error text is checked, so its other columns are never read.
    if (c.error[0] == '\0') {
      EXPECT_EQ(line.error, "");
      EXPECT_EQ(line.host, c.host);
      EXPECT_EQ(line.join, c.join);
      EXPECT_EQ(line.port, c.port);
      EXPECT_EQ(line.inputDelay, c.delay);
    } else {
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
  }
  // The second replay file is stored apart from the first.
  EXPECT_EQ(parse({"--replay2", "b.VKR", "--stage", "1", "--players", "2"}).replay2File, "b.VKR");
  // The help must also tell about the round-trip time key.
  EXPECT_NE(usageText("showcase2x").find("F5 shows or hides the round-trip time"), std::string::npos);
}

}  // namespace
}  // namespace vk
