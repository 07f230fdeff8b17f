// Every reader of outside files opens only regular files: a FIFO in place of a settings file, an
// effect, an archive, a recording or a capture would otherwise block the open until someone writes
// to it, and start-up would hang for ever. Each reader is given a FIFO (with no writer), a
// directory and a device, and must refuse each at once.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "assets/archive_parser.h"
#include "input/config_files.h"
#include "input/input_system.h"
#include "input/recording.h"
#include "shell/frame_capture.h"
#include "support/headless_run.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

using RegularFileTest = testing_support::HeadlessRun;

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndTheFailureSaysWhy) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  fs::create_directory("folder");
  std::ofstream("plain") << "12345";
  struct Case {
    const char* path;
    const char* failure;  // nullptr: opens
  } cases[] = {
      {"plain", nullptr},
      {"fifo", "not a regular file (a FIFO)"},
      {"folder", "not a regular file (a directory)"},
      {"/dev/null", "not a regular file (a device)"},
      {"missing", "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const platform::RegularFile file(c.path);
    EXPECT_EQ(file.open(), c.failure == nullptr);
    EXPECT_EQ(file.failure(), c.failure == nullptr ? "" : c.failure);
  }
  const platform::RegularFile plain("plain");
  EXPECT_EQ(plain.size(), 5u);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof(text), plain.get()), 5u);
  EXPECT_STREQ(text, "12345");
}

TEST_F(RegularFileTest, WholeFilesAreReadUpToTheirLimit) {
  std::ofstream("ten") << "0123456789";
  struct Case {
    const char* path;
    std::uint64_t limit;
    platform::FileRead result;
    std::size_t bytes;
  } cases[] = {
      {"ten", 10, platform::FileRead::Ok, 10},
      {"ten", 9, platform::FileRead::TooLarge, 0},
      {"ten", 0, platform::FileRead::TooLarge, 0},
      {"missing", 10, platform::FileRead::Unreadable, 0},
      {"/dev/zero", 10, platform::FileRead::Unreadable, 0},  // no length of its own: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " limit " << c.limit);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string failure;
    EXPECT_EQ(platform::readWholeFile(c.path, c.limit, bytes, failure), c.result);
    EXPECT_EQ(bytes.size(), c.bytes);
    EXPECT_EQ(failure.empty(), c.result == platform::FileRead::Ok) << failure;
  }
}

// Each reader of the program, given a FIFO nobody writes to: each returns its usual failure at
// once (a regression hangs here until the test's timeout).
TEST_F(RegularFileTest, EveryReaderRefusesAFifoWithoutWaiting) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  fs::create_directory("cfg");
  ASSERT_EQ(::mkfifo("cfg/player1.dev", 0600), 0);
  struct Case {
    const char* reader;
    std::function<bool()> refuses;
  } cases[] = {
      {"graphics archive",
       [] {
         try {
           readArchiveFile("fifo");
         } catch (const ArchiveLoadError& e) {
           return e.code == kpa::OPEN_FAILED && e.reason == "not a regular file (a FIFO)";
         }
         return false;
       }},
      {"effect",
       [this] {
         return os.audioPort.open(44100) &&
                os.audioPort.loadSample("fifo", 1, platform::kSampleOverrideLongest) == 0;
       }},
      {"music", [this] { return os.audioPort.createStream("fifo") == 0; }},
      {"settings prefix",
       [] {
         std::uint8_t bytes[16];
         return platform::readFilePrefix("cfg/player1.dev", bytes, sizeof(bytes)) == 0;
       }},
      {"player files at start-up",
       [] {
         // Reads cfg/player1.dev (the FIFO) and cfg/player2.dev (missing): neither chooses.
         InputSystem::start();
         loadPlayerFiles();
         const bool none = InputSystem::player(0) == nullptr;
         InputSystem::stop();
         return none;
       }},
      {"recording",
       [] {
         std::vector<std::uint8_t> data;
         std::string error;
         return !readRecordingFile("fifo", data, error) &&
                error == "cannot open the recording 'fifo': not a regular file (a FIFO)";
       }},
      {"captured frame",
       [] {
         CapturedFrame frame;
         std::string error;
         return !readCapturedFrame("fifo", frame, error) &&
                error == "fifo: cannot open: not a regular file (a FIFO)";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    EXPECT_TRUE(c.refuses());
  }
  os.audioPort.close();
}

}  // namespace
}  // namespace vk
