// Recording and replay: the file name, what the keyboard writes (only changes, frame numbers,
// two per tick when it serves both players), replaying it frame for frame, one-frame presses,
// the replay controller's hand-over, and the checks --replay makes on a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "input/config_files.h"
#include "input/input_system.h"
#include "input/keyboard_controller.h"
#include "input/recording.h"
#include "input/replay_controller.h"
#include "support/headless_run.h"
#include "support/reported_problems.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct Record {
  std::uint32_t frame;
  Buttons mask;
  bool operator==(const Record&) const = default;
};

std::vector<std::uint8_t> encode(const std::vector<Record>& records) {
  std::vector<std::uint8_t> out;
  for (const Record& r : records)
    for (std::uint32_t v : {r.frame, r.mask})
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

std::vector<Record> decode(const std::vector<std::uint8_t>& bytes) {
  std::vector<Record> out;
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                      bytes[at + 3] << 24);
  };
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) out.push_back({word(at), word(at + 4)});
  return out;
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sunday 5 December 2026, 09:02:28.
std::tm sampleStartTime() {
  std::tm t{};
  t.tm_wday = 0;
  t.tm_mon = 11;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 2;
  t.tm_sec = 28;
  t.tm_year = 126;
  return t;
}

TEST(RecordingName, IsTheBuildPatternWithTheStartTime) {
  const std::tm t = sampleStartTime();
  EXPECT_EQ(recordingFileName(t), "Input Record 2X Sun Dec 05 09'02'28 2026.VKR");
}

class RecordingTest : public testing_support::HeadlessRun {
 protected:
  std::uint8_t* keys() { return os.inputPort.devices[0].keys; }
  std::unique_ptr<DebugKeyboardController> recorder() {
    const auto& info = os.inputPort.devices[0].info;
    auto c = std::make_unique<DebugKeyboardController>(os.inputPort.open(info), info.name,
                                                       info.instanceGuid);
    c->acquire();
    return c;
  }
};

TEST_F(RecordingTest, RecordsChangesAndReplaysThemFrameForFrame) {
  // Per polled frame, the keys down. A press and release between two polls is never seen.
  const std::vector<std::vector<int>> frames = {
      {0x1E}, {0x1E}, {}, {}, {0x1C, 0xCD}, {0xCD}, {0xCD}, {}, {0x1F}, {}};
  const std::vector<Record> expected = {{0, button::A},
                                        {2, 0},
                                        {4, button::START | button::RIGHT},
                                        {5, button::RIGHT},
                                        {7, 0},
                                        {8, button::B},
                                        {9, 0}};
  std::vector<Buttons> held, pressed;
  std::string path;
  {
    auto kb = recorder();
    EXPECT_EQ(kb->displayName(), "Keyboard [Debug]");
    ASSERT_TRUE(kb->recording());
    path = kb->recordingPath();
    for (const auto& down : frames) {
      std::fill(keys(), keys() + 256, 0);
      for (int k : down) keys()[k] = 0x80;
      kb->poll();
      held.push_back(kb->held());
      pressed.push_back(kb->pressed());
    }
  }
  EXPECT_EQ(path.rfind("Input Record 2X ", 0), 0u);
  const std::vector<std::uint8_t> bytes = readAll(path);
  EXPECT_EQ(decode(bytes), expected);

  ReplayController replay(bytes.data(), bytes.size());
  replay.startRecording();
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(replay.poll());
    EXPECT_EQ(replay.held(), held[f]);
    EXPECT_EQ(replay.pressed(), pressed[f]);
  }
}

TEST_F(RecordingTest, AOneFramePressIsPressedOnThatFrameOnly) {
  const auto bytes = encode({{5, button::C}, {6, 0}, {9, button::UP}});
  ReplayController replay(bytes.data(), bytes.size());
  replay.startRecording();
  for (std::uint32_t f = 0; f < 14; ++f) {
    SCOPED_TRACE(f);
    replay.poll();
    EXPECT_EQ(replay.held(), f == 5 ? button::C : f >= 9 ? button::UP : 0);
    // After the last record the replay stops and keeps its last masks, pressed included.
    EXPECT_EQ(replay.pressed(), f == 5 ? button::C : f >= 9 ? button::UP : 0);
  }
  EXPECT_FALSE(replay.playing());
  replay.setPressed(button::START);  // a demo injects START this way
  EXPECT_EQ(replay.pressed(), button::START);
  replay.startRecording();  // restart from the beginning
  EXPECT_EQ(replay.held(), 0u);
  EXPECT_TRUE(replay.playing());
}

TEST_F(RecordingTest, StaticReplaysTakeDataOnlyWhileIdle) {
  EXPECT_THROW(ReplayController(nullptr, 8), std::invalid_argument);
  const auto a = encode({{0, button::A}}), b = encode({{0, button::B}});
  ReplayController first(a.data(), a.size()), second(b.data(), b.size());
  ReplayController& slot = replayControllers()[0];
  EXPECT_TRUE(slot.poll());  // idle without data: nothing happens
  EXPECT_EQ(slot.held(), 0u);
  ASSERT_TRUE(slot.takeDataFrom(first));
  slot.startRecording();
  EXPECT_FALSE(slot.takeDataFrom(second));  // playing: the hand-over is skipped
  slot.poll();
  EXPECT_EQ(slot.held(), button::A);
  slot.stopRecording();
  EXPECT_EQ(slot.held(), button::A);
  EXPECT_TRUE(slot.takeDataFrom(second));
  slot.startRecording();
  slot.poll();
  EXPECT_EQ(slot.held(), button::B);
  slot.stopRecording();
}

TEST_F(RecordingTest, AKeyboardServingBothPlayersCountsTwoFramesPerTick) {
  ASSERT_TRUE(InputSystem::start());
  auto* kb = static_cast<DebugKeyboardController*>(InputSystem::firstOfKind(ControllerKind::Keyboard));
  const std::string path = kb->recordingPath();
  kb->acquire();
  InputSystem::setPlayer(0, kb);
  InputSystem::setPlayer(1, kb);
  for (int tick = 0; tick < 5; ++tick) {
    keys()[0x1E] = tick == 3 ? 0x80 : 0;
    InputSystem::pollPlayers();
  }
  InputSystem::stop();
  EXPECT_EQ(decode(readAll(path)), (std::vector<Record>{{6, button::A}, {8, 0}}));
}

// Two runs started in the same second must not share (or empty) one recording: the second gets
// the next copy number, and an existing file keeps its bytes.
TEST_F(RecordingTest, ARecordingNeverReplacesAnExistingFile) {
  const std::tm t = sampleStartTime();
  fs::create_directory("rec");
  std::ofstream("rec/Input Record 2X Sun Dec 05 09'02'28 2026.VKR") << "earlier run";
  std::string path;
  std::FILE* second = createRecordingFile("rec", t, path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(path, "rec/Input Record 2X Sun Dec 05 09'02'28 2026 (2).VKR");
  std::FILE* third = createRecordingFile("rec", t, path);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(path, "rec/Input Record 2X Sun Dec 05 09'02'28 2026 (3).VKR");
  std::fclose(second);
  std::fclose(third);
  EXPECT_EQ(readAll("rec/Input Record 2X Sun Dec 05 09'02'28 2026.VKR").size(), 11u);

  // Once every copy number of the second is taken the run goes unrecorded, and says so.
  for (int copy = 4; copy <= MAX_RECORDING_COPIES; ++copy) {
    std::ofstream("rec/" + recordingFileName(t, copy)) << "x";
  }
  testing_support::ReportedProblems reports;
  EXPECT_EQ(createRecordingFile("rec", t, path), nullptr);
  ASSERT_EQ(reports.all().size(), 1u);
  EXPECT_TRUE(reports.mention("cannot create the recording rec/Input Record 2X Sun Dec 05 "
                              "09'02'28 2026 (99).VKR: 99 recordings of this second exist"))
      << reports.all()[0];
  EXPECT_EQ(readAll("rec/" + recordingFileName(t, 99)).size(), 1u);

  // Two keyboards made in the same second (two programs started together) record apart.
  auto first = recorder();
  auto other = recorder();
  ASSERT_TRUE(first->recording());
  ASSERT_TRUE(other->recording());
  EXPECT_NE(first->recordingPath(), other->recordingPath());
}

TEST_F(RecordingTest, AnUncreatableFileLeavesTheKeyboardWorking) {
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove("../gone");  // the working directory no longer exists: nothing can be created
  auto kb = recorder();
  EXPECT_FALSE(kb->recording());
  keys()[0x1E] = 0x80;
  EXPECT_TRUE(kb->poll());
  EXPECT_EQ(kb->held(), button::A);
  kb.reset();
  fs::current_path("..");
}

TEST_F(RecordingTest, ReplayFilesAreChecked) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"good", encode({{0, 1}, {3, 0}}), nullptr},
      {"empty", {}, "is empty"},
      {"not whole records", std::vector<std::uint8_t>(12, 0), "not a whole number of 8-byte"},
      {"same frame twice", encode({{4, 1}, {4, 0}}), "frames must increase"},
      {"frames going back", encode({{4, 1}, {2, 0}}), "frames must increase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream out("r.vkr", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()),
                static_cast<std::streamsize>(c.bytes.size()));
    }
    std::vector<std::uint8_t> data;
    std::string error;
    EXPECT_EQ(readRecordingFile("r.vkr", data, error), c.error == nullptr);
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::vector<std::uint8_t> data;
  std::string error;
  EXPECT_FALSE(readRecordingFile("missing.vkr", data, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(RecordingTest, ReplayFilesAboveTheCapAreRefused) {
  // Whole records with increasing frames up to the cap are accepted; one record more is refused
  // by its size, whatever it holds.
  std::vector<std::uint8_t> bytes(MAX_RECORDING_SIZE);
  for (std::size_t i = 0; i < bytes.size() / RECORD_SIZE; ++i) {
    const auto frame = static_cast<std::uint32_t>(i);
    for (int b = 0; b < 4; ++b) bytes[i * RECORD_SIZE + b] = static_cast<std::uint8_t>(frame >> (8 * b));
  }
  {
    std::ofstream out("big.vkr", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> data;
  std::string error;
  EXPECT_TRUE(readRecordingFile("big.vkr", data, error)) << error;
  EXPECT_EQ(data.size(), MAX_RECORDING_SIZE);
  fs::resize_file("big.vkr", MAX_RECORDING_SIZE + RECORD_SIZE);
  EXPECT_FALSE(readRecordingFile("big.vkr", data, error));
  EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
  EXPECT_TRUE(data.empty());
  // A device has no size of its own and could be read for ever: it is not a recording.
  EXPECT_FALSE(readRecordingFile("/dev/zero", data, error));
  EXPECT_NE(error.find("not a regular file (a device)"), std::string::npos) << error;
}

TEST_F(RecordingTest, ReplayDrivesPlayerOneAndKeepsThePlayerFile) {
  ASSERT_TRUE(InputSystem::start());
  InputSystem::setPlayer(0, InputSystem::firstOfKind(ControllerKind::Keyboard));
  InputSystem::setPlayer(1, InputSystem::controllers()[0].get());
  InputSystem::replayForPlayer1(encode({{1, button::RIGHT}, {3, button::RIGHT | button::C}}));
  std::vector<Buttons> held;
  for (int tick = 0; tick < 5; ++tick) {
    InputSystem::pollPlayers();
    held.push_back(InputSystem::player(0)->held());
  }
  EXPECT_EQ(held, (std::vector<Buttons>{0, button::RIGHT, button::RIGHT, button::RIGHT | button::C,
                                        button::RIGHT | button::C}));
  std::ofstream("cfg/player1.dev", std::ios::binary) << "keep";
  savePlayerFiles();
  EXPECT_EQ(fs::file_size("cfg/player1.dev"), 4u);  // a replay is nobody's saved choice
  EXPECT_EQ(fs::file_size("cfg/player2.dev"), 16u);
  InputSystem::stop();
}

}  // namespace
}  // namespace vk
