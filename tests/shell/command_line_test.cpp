#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace vk {
namespace {

CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "showcase2x");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AcceptsTheKnownOptions) {
  const CommandLine line = parse({"--headless", "--ticks", "600"});
  EXPECT_TRUE(line.error.empty());
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.ticks, 600u);
  EXPECT_TRUE(parse({"--help"}).help);
  EXPECT_TRUE(parse({"--version"}).version);
}

TEST(CommandLine, SettingsChoiceAndReplay) {
  EXPECT_EQ(parse({}).settings, SettingsChoice::Ask);
  EXPECT_EQ(parse({"--headless"}).settings, SettingsChoice::Window);
  EXPECT_EQ(parse({"--fullscreen"}).settings, SettingsChoice::FullScreen);
  EXPECT_EQ(parse({"--headless", "--fullscreen"}).settings, SettingsChoice::FullScreen);
  EXPECT_EQ(parse({"--window"}).settings, SettingsChoice::Window);
  const CommandLine line = parse({"--replay", "run.VKR"});
  EXPECT_TRUE(line.error.empty());
  EXPECT_EQ(line.replayFile, "run.VKR");
  EXPECT_EQ(parse({"--data", "/opt/vk/data", "--headless"}).dataFolder, "/opt/vk/data");
  EXPECT_TRUE(parse({}).dataFolder.empty());
}

TEST(CommandLine, DirectStartPlayersAndCollisionView) {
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
  EXPECT_EQ(parse({"--stage", "0"}).stage, 0);
  EXPECT_TRUE(parse({"--show-collision"}).error.empty());
}

TEST(CommandLine, PracticeSwitches) {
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
  const CommandLine line =
      parse({"--stage-file", "my stage.stage", "--players", "2", "--start-at", "-16", "900"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.stageFile, "my stage.stage");
  EXPECT_EQ(line.players, 2);
  EXPECT_TRUE(line.startAt);
  EXPECT_EQ(line.startX, -16);
  EXPECT_EQ(line.startY, 900);
  EXPECT_EQ(line.stage, -1);
  EXPECT_FALSE(parse({"--stage-file", "a.stage"}).startAt);
}

TEST(CommandLine, CapturesKeepTheirOrder) {
  EXPECT_TRUE(parse({}).captures.empty());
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
  EXPECT_NE(parse({"--capture", "60", "a.ppm", "--headless"}).error, "");
  EXPECT_NE(usageText("showcase2x").find("needs a window (not with --headless)"),
            std::string::npos);
}

TEST(CommandLine, RejectsBadInput) {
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
    EXPECT_FALSE(parse(args).error.empty()) << args.back();
  }
}

}  // namespace
}  // namespace vk
