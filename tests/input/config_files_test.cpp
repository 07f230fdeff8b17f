// The configuration files: device files of 88 bytes (short, long, foreign), keyboard defaults,
// unsafe device names, writing through a temporary file, and the player files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "input/config_files.h"
#include "input/input_system.h"
#include "input/joystick_controller.h"
#include "input/keyboard_controller.h"
#include "shell/startup.h"
#include "support/headless_run.h"
#include "support/reported_problems.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes unchanged, so each test case starts from
// exactly the bytes it names.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a device file the way the tests expect it: the 16 GUID bytes, then one 32-bit binding per
// slot, least significant byte first, which makes the 88 bytes of a whole file. Slot 0 gets
// `firstBinding` and slot n gets n + 1, so a loaded set can be told apart from the defaults.
std::string deviceFile(const platform::DeviceGuid& guid, Binding firstBinding) {
  std::string bytes(guid.begin(), guid.end());
  for (int slot = 0; slot < BINDING_SLOTS; ++slot) {
    const Binding b = slot == 0 ? firstBinding : static_cast<Binding>(slot + 1);
    // Byte i holds bits 8i to 8i+7 of the binding, so 0x39 is written as 39 00 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(b >> (8 * i));
  }
  return bytes;
}

// The headless run provides `os`. Device files are read from and written to cfg/, so each test
// creates that folder first.
class ConfigTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    fs::create_directory("cfg");
  }
  // Device 0 of the headless input port is the keyboard. Building the controller reads
  // cfg/Keyboard.cfg at once, which is what the bindings checked right after depend on.
  std::unique_ptr<KeyboardController> keyboard() {
    const auto& info = os.inputPort.devices[0].info;
    return std::make_unique<KeyboardController>(os.inputPort.open(info), info.name,
                                                info.instanceGuid);
  }
};

TEST_F(ConfigTest, KeyboardFileOfEightyEightBytesLoadsAndAnythingElseGivesDefaults) {
  const std::string good = deviceFile(platform::KEYBOARD_GUID, 0x39);
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"88 bytes", good, true},
      {"more than 88 bytes", good + "junk", true},
      {"87 bytes", good.substr(0, 87), false},
      {"only a GUID", good.substr(0, 16), false},
      {"foreign GUID", deviceFile(platform::MOUSE_GUID, 0x39), false},
      {"empty", "", false},
  };
  // All cases share one file. Each case first overwrites it with its own bytes, so what the
  // previous case saved on reset does not leak into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("cfg/Keyboard.cfg", c.bytes);
    auto kb = keyboard();
    // A file loads only if it has at least 88 bytes and carries the keyboard's GUID. Extra bytes
    // are ignored. Anything shorter or foreign gives the default set, whose slot 0 is 0x1E.
    EXPECT_EQ(kb->bindingOf(0), c.loads ? 0x39u : 0x1Eu);
    for (int slot = 1; slot < BINDING_SLOTS; ++slot) {
      EXPECT_EQ(kb->bindingOf(slot), c.loads ? static_cast<Binding>(slot + 1)
                                             : KEYBOARD_DEFAULT_BINDINGS[slot]);
    }
    kb.reset();  // saves what it had: a loaded or a default set, 88 bytes either way
    EXPECT_EQ(fs::file_size("cfg/Keyboard.cfg"), DEVICE_FILE_SIZE);
  }
  // Every save above went through a temporary file, and none is left behind.
  EXPECT_FALSE(fs::exists("cfg/Keyboard.cfg.tmp"));
}

TEST_F(ConfigTest, BindingsSurviveARestartAndAForeignPadFileIsIgnored) {
  // Both pads share the name "Pad" and so share one file name, but their GUIDs differ: the second
  // one has a 1 in byte 12.
  os.inputPort.addJoystick("Pad", {5, 5}, {{platform::JoystickObjectType::Button, "Button 1"}});
  os.inputPort.addJoystick("Pad", {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {});
  ASSERT_TRUE(InputSystem::start());
  auto& list = InputSystem::controllers();
  // The four controllers are No control, the keyboard and the two pads, in that order.
  ASSERT_EQ(list.size(), 4u);
  list[1]->setBinding(0, 0x2C);
  list[2]->setBinding(0, 1);  // the first pad named "Pad"
  InputSystem::stop();        // the second "Pad" writes last: the file is its own
  ASSERT_TRUE(InputSystem::start());
  EXPECT_EQ(InputSystem::controllers()[1]->bindingOf(0), 0x2Cu);
  // The file carries the other pad's GUID: this pad starts unbound.
  EXPECT_EQ(InputSystem::controllers()[2]->bindingOf(0), 0u);
  InputSystem::stop();
}

// Slashes, backslashes, control characters and DEL become '_'. A name made only of dots, or an
// empty name, turns into underscores. Names are cut to 200 bytes, and a cut never splits a UTF-8
// sequence: 199 x's plus the two bytes of é keeps just the 199 x's.
TEST_F(ConfigTest, UnsafeDeviceNamesStayInsideTheFolder) {
  struct Case {
    std::string name, file;
  } cases[] = {
      {"Pad", "Pad"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"..", "__"},
      {".", "_"},
      {"", "_"},
      {"a\\b", "a_b"},
      {std::string("tab\there\x7f"), "tab_here_"},
      {std::string(300, 'x'), std::string(200, 'x')},
      {std::string(199, 'x') + "\xC3\xA9", std::string(199, 'x')},  // no half character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(safeFileName(c.name), c.file);
    std::array<Binding, BINDING_SLOTS> bindings{};
    bindings[0] = 7;
    // Each name is saved with GUID {1} and read back with the same GUID, so the read must succeed
    // and return the slot-0 value 7.
    ASSERT_TRUE(writeDeviceFile(c.name, {1}, bindings));
    EXPECT_TRUE(fs::exists(fs::path("cfg") / (c.file + ".cfg")));
    std::array<Binding, BINDING_SLOTS> back{};
    EXPECT_TRUE(readDeviceFile(c.name, {1}, back));
    EXPECT_EQ(back[0], 7u);
  }
  // Nothing was written outside cfg/.
  std::vector<std::string> outside;
  // The working directory must list only cfg, so no name escaped it once cut and replaced.
  for (const auto& e : fs::directory_iterator(".")) outside.push_back(e.path().filename());
  EXPECT_EQ(outside, std::vector<std::string>{"cfg"});
}

TEST_F(ConfigTest, AFailedWriteLeavesTheOldFileWhole) {
  writeBytes("cfg/player1.dev", "0123456789abcdef");
  // A directory at the temporary's path makes creating the temporary fail. The write must then
  // leave the target untouched.
  fs::create_directory("cfg/player1.dev.tmp");  // the temporary cannot be created
  const char data[16] = {};
  EXPECT_FALSE(writeFileAtomically("cfg/player1.dev", data, sizeof(data)));
  EXPECT_EQ(bytesOf("cfg/player1.dev"), "0123456789abcdef");
  fs::remove("cfg/player1.dev.tmp");
  EXPECT_TRUE(writeFileAtomically("cfg/player1.dev", data, sizeof(data)));
  EXPECT_EQ(bytesOf("cfg/player1.dev"), std::string(16, '\0'));
  // A missing parent folder also fails.
  EXPECT_FALSE(writeFileAtomically("missing/player1.dev", data, sizeof(data)));
}

// A settings file that cannot be saved is reported with the file and the reason (the settings are
// still lost, but not in silence): a directory in the file's place, a file in the folder's place.
TEST_F(ConfigTest, SettingsThatCannotBeSavedAreReported) {
  const char data[16] = {};
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* path;
    const char* report;
  } cases[] = {
      {"a directory in the file's place", [] { fs::create_directories("cfg/player1.dev/x"); },
       "cfg/player1.dev", "cannot save the settings file cfg/player1.dev: "},
      {"a file in the folder's place", [] { writeBytes("blocked", "x"); }, "blocked/player1.dev",
       "cannot save the settings file blocked/player1.dev: Not a directory"},
      {"no folder", [] {}, "missing/player1.dev",
       "cannot save the settings file missing/player1.dev: No such file or directory"},
  };
  // Cases run in order on one tree: the "blocked" file of the second case is still there for the
  // third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    testing_support::ReportedProblems reports;
    EXPECT_FALSE(writeFileAtomically(c.path, data, sizeof(data)));
    ASSERT_EQ(reports.all().size(), 1u);
    // rfind at position 0 is a prefix test. Only the start of the report is fixed, and for the
    // first case the reason after the colon is not checked.
    EXPECT_EQ(reports.all()[0].rfind(c.report, 0), 0u) << reports.all()[0];
    // A failed save leaves no temporary file.
    EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp"));
  }
  // A successful save says nothing.
  testing_support::ReportedProblems reports;
  EXPECT_TRUE(writeFileAtomically("cfg/player2.dev", data, sizeof(data)));
  EXPECT_TRUE(reports.all().empty());
}

TEST_F(ConfigTest, PlayerFilesPickTheirControllersOrFallBack) {
  // A player file holds a 16-byte controller GUID. All zeros selects No control. Without a file,
  // player 1 falls back to the keyboard and player 2 to No control.
  const platform::DeviceGuid padGuid{0x42};
  os.inputPort.addJoystick("Pad", padGuid, {});
  GameOptions options;
  // Three ticks are enough to reach the dialog where the names are read, and keep each run short.
  options.tickLimit = 3;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string player1, player2;
  } cases[] = {
      {"no files: keyboard and No control", [] {}, "Keyboard [Debug]", "No control"},
      {"player 2 on the pad",
       [&] { writeBytes("cfg/player2.dev", std::string(padGuid.begin(), padGuid.end())); },
       "Keyboard [Debug]", "Pad"},
      {"player 1 on No control", [] { writeBytes("cfg/player1.dev", std::string(16, '\0')); },
       "No control", "Pad"},
      {"player 2 file deleted",
       [] {
         fs::remove("cfg/player2.dev");
         const auto& k = platform::KEYBOARD_GUID;
         writeBytes("cfg/player1.dev", std::string(k.begin(), k.end()));
       },
       "Keyboard [Debug]", "No control"},
      {"player 1's pad unplugged",
       [&] {
         writeBytes("cfg/player1.dev", std::string(padGuid.begin(), padGuid.end()));
         // This removes the pad added at the start, the last device, so the GUID in player1.dev
         // matches no device and player 1 falls back to the keyboard.
         os.inputPort.devices.pop_back();
       },
       "Keyboard [Debug]", "No control"},
  };
  // Cases build on each other's files. For example, player 2's pad file from the second case is
  // still there in the third, and is only removed in the fourth.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    std::string seen[2];
    // The names are read in the dialog callback, during runGame, and checked only after it
    // returns.
    os.dialogPort.then([&](platform::HeadlessDialog&) {
      for (int p = 0; p < 2; ++p) seen[p] = InputSystem::player(p)->displayName();
    });
    ASSERT_EQ(runGame(options), 0);
    EXPECT_EQ(seen[0], c.player1);
    EXPECT_EQ(seen[1], c.player2);
  }
}

}  // namespace
}  // namespace vk
