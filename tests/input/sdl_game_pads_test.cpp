// Pads whose layout SDL knows, through the input system over SDL's input with SDL's virtual pads:
// default bindings written as the pad's file, a player's own file left alone, a pad of unknown
// layout left unbound (and given a layout by gamecontrollerdb.txt), a pad pulled out and put back,
// a pad plugged in after start-up, and the names the button dialog shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "characters/character.h"
#include "input/config_files.h"
#include "input/input_system.h"
#include "input/settings_dialogs.h"
#include "lab_session.h"
#include "platform/sdl/sdl_input.h"
#include "support/headless_run.h"
#include "support/mixed_platform.h"

namespace vk {
namespace {

using platform::HeadlessDialog;
using platform::VirtualPad;
using Bindings = std::array<Binding, BINDING_SLOTS>;
constexpr Binding POS = qualifier::AXIS_POSITIVE;
constexpr Binding NEG = qualifier::AXIS_NEGATIVE;

// SDL's virtual game controller: objects 1..6 its axes (1 and 2 the left stick, 5 and 6 the
// triggers), 7..21 its fifteen buttons (7 A, 8 B, 9 X, 10 Y, 11 Back, 12 Guide, 13 Start, 14 and
// 15 the stick buttons, 16 and 17 the shoulders, 18..21 the direction pad up, down, left, right).
// A 7, B 8, C 9 (X), START 13, X 10 (Y), Y 16, Z 17, MODE 11; directions on the direction pad,
// then on the left stick (up is the Y axis negative).
constexpr Bindings kVirtualPadDefaults = {
    7, 8, 9, 13, 10, 16, 17, 11, 18, 19, 20, 21, 2 | NEG, 2 | POS, 1 | NEG, 1 | POS, 0, 0};

class SdlPadsTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    platform::install(&mixed_);
    ASSERT_TRUE(sdl_.start());
  }
  void TearDown() override {
    InputSystem::stop();
    sdl_.stop();
    HeadlessRun::TearDown();
  }

  // The listed controller of that name, or nullptr.
  static Controller* controllerNamed(const std::string& name) {
    for (auto& c : InputSystem::controllers())
      if (c->displayName() == name) return c.get();
    return nullptr;
  }
  static Bindings bindingsOf(const Controller& c) {
    Bindings b{};
    for (int slot = 0; slot < BINDING_SLOTS; ++slot) b[static_cast<std::size_t>(slot)] = c.bindingOf(slot);
    return b;
  }
  // The identity SDL gives the first attached pad (the first pad of a model keeps the model's).
  platform::DeviceGuid firstPadGuid() {
    std::vector<platform::InputDeviceInfo> devices;
    EXPECT_TRUE(sdl_.enumerate(devices));
    for (const auto& d : devices)
      if (d.kind == platform::InputDeviceKind::Joystick) return d.instanceGuid;
    ADD_FAILURE() << "no pad attached";
    return {};
  }
  static std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  platform::HeadlessDialogs& user() { return os.dialogPort; }

  platform::SdlInput sdl_;
  testing_support::MixedPlatform mixed_{os, &sdl_, nullptr};
};

TEST_F(SdlPadsTest, KnownPadGetsDefaultsSavedAsItsFileAndJumpsWithItsBottomButton) {
  auto vpad = VirtualPad::gameController("Test Pad");
  ASSERT_TRUE(vpad->attached());
  const platform::DeviceGuid guid = firstPadGuid();
  ASSERT_TRUE(InputSystem::start());
  Controller* pad = controllerNamed("Test Pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(bindingsOf(*pad), kVirtualPadDefaults);

  InputSystem::setPlayer(0, pad);
  ASSERT_TRUE(pad->acquire());
  InputSystem::pollPlayers();
  EXPECT_EQ(pad->held(), 0u);
  vpad->setButton(0, true);  // the bottom face button
  InputSystem::pollPlayers();
  EXPECT_EQ(pad->held(), button::A);
  EXPECT_EQ(pad->pressed(), button::A);

  // The mask the pad gives makes a character standing on flat ground jump.
  lab::LabSession run(lab::parseTerrain("p 0 800 F\np 1280 800 E\n"), lab::CharacterChoice::Vesko,
                      RealVec(300, 760));
  run.tick(0);
  run.tick(pad->held());
  EXPECT_TRUE(run.character().has(CharacterStatus::AIRBORNE));
  EXPECT_EQ(run.character().velocity.y.value(), -13.0f);

  InputSystem::stop();  // saves every controller's file
  const std::vector<std::uint8_t> saved = fileBytes(deviceFilePath("Test Pad"));
  ASSERT_EQ(saved.size(), DEVICE_FILE_SIZE);
  Bindings fromFile{};
  ASSERT_TRUE(parseDeviceFile(saved.data(), saved.size(), guid, fromFile));
  EXPECT_EQ(fromFile, kVirtualPadDefaults);
}

TEST_F(SdlPadsTest, APlayersOwnFileWinsOverTheDefaultsAndIsLeftAsItIs) {
  auto vpad = VirtualPad::gameController("Test Pad");
  const platform::DeviceGuid guid = firstPadGuid();
  struct Case {
    const char* what;
    Bindings bindings;
  } cases[] = {
      {"A moved to the right shoulder", {17, 0, 0, 13, 0, 0, 0, 0, 18, 19, 20, 21}},
      {"everything cleared", Bindings{}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::create_directories(configFolder());
    ASSERT_TRUE(writeDeviceFile("Test Pad", guid, k.bindings));
    const std::vector<std::uint8_t> before = fileBytes(deviceFilePath("Test Pad"));
    ASSERT_TRUE(InputSystem::start());
    Controller* pad = controllerNamed("Test Pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(bindingsOf(*pad), k.bindings);
    InputSystem::stop();
    EXPECT_EQ(fileBytes(deviceFilePath("Test Pad")), before);
  }
}

// A virtual joystick of no known type is a pad SDL has no layout for, until a mapping file beside
// the settings gives it one.
TEST_F(SdlPadsTest, UnknownPadGetsNothingUnlessTheMappingFileKnowsIt) {
  VirtualPad vpad(2, 4, 1);  // objects: 1 X axis, 2 Y axis, 3 hat, 4..7 buttons 1..4
  ASSERT_TRUE(vpad.attached());
  const platform::DeviceGuid guid = firstPadGuid();
  // The GUID as SDL's database writes it: bytes 2 and 3 (a checksum of the name) left zero.
  char hex[33];
  for (std::size_t i = 0; i < guid.size(); ++i)
    std::snprintf(hex + 2 * i, 3, "%02x", i == 2 || i == 3 ? 0 : guid[i]);
  const std::string mapping = std::string("# a pad of the player's own\n") + hex +
                              ",Plain Pad,a:b2,b:b3,start:b0,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,"
                              "dpright:h0.2,leftx:a0,lefty:a1,platform:Linux,\n";
  constexpr Binding UP = qualifier::HAT_UP, DOWN = qualifier::HAT_DOWN,
                    LEFT = qualifier::HAT_LEFT, RIGHT = qualifier::HAT_RIGHT;
  struct Case {
    const char* what;
    bool mappingFile;
    Bindings bindings;
    std::string startName;  // what "Button START:" shows
  } cases[] = {
      {"unknown", false, Bindings{}, "null"},
      {"in gamecontrollerdb.txt", true,
       {6, 7, 0, 4, 0, 0, 0, 0, 3 | UP, 3 | DOWN, 3 | LEFT, 3 | RIGHT, 2 | NEG, 2 | POS, 1 | NEG,
        1 | POS, 0, 0},
       "Start"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove_all(configFolder());
    std::filesystem::create_directories(configFolder());
    if (k.mappingFile) std::ofstream(configFolder() / "gamecontrollerdb.txt") << mapping;
    ASSERT_TRUE(InputSystem::start());
    ASSERT_EQ(InputSystem::controllers().size(), 4u);  // No control, keyboard, mouse, the pad
    const Controller& pad = *InputSystem::controllers()[3];
    EXPECT_EQ(bindingsOf(pad), k.bindings);
    EXPECT_EQ(bindingText(pad, pad.bindingOf(3)), k.startName);
    // Objects the layout does not name keep their own names.
    EXPECT_EQ(bindingText(pad, 5), "Button 2");
    InputSystem::stop();
  }
}

TEST_F(SdlPadsTest, PadPulledOutIsReportedLostAndWorksAgainWhenPutBack) {
  auto vpad = VirtualPad::gameController("Test Pad");
  ASSERT_TRUE(InputSystem::start());
  Controller* pad = controllerNamed("Test Pad");
  ASSERT_NE(pad, nullptr);
  InputSystem::setPlayer(1, pad);
  ASSERT_TRUE(pad->acquire());
  vpad->setButton(0, true);
  InputSystem::pollPlayers();
  EXPECT_EQ(pad->held(), button::A);
  EXPECT_FALSE(InputSystem::playerLost(1));

  vpad->detach();
  for (int tick = 0; tick < 3; ++tick) {
    InputSystem::pollPlayers();
    EXPECT_TRUE(InputSystem::playerLost(1));
    EXPECT_FALSE(InputSystem::playerLost(0));  // player 1 has no controller here
    EXPECT_EQ(pad->held(), button::A);         // a lost pad keeps its last masks
  }

  vpad->attach();  // back, as a new device to SDL
  vpad->setButton(6, true);  // Start
  InputSystem::pollPlayers();  // the failed poll finds the pad again
  EXPECT_FALSE(InputSystem::playerLost(1));
  InputSystem::pollPlayers();
  EXPECT_EQ(pad->held(), button::START);
  EXPECT_EQ(pad->pressed(), button::START);
  EXPECT_EQ(InputSystem::controllers().size(), 4u);  // still the one listed pad
}

TEST_F(SdlPadsTest, PadPluggedInAfterStartUpIsListedWhenTheSettingsOpen) {
  ASSERT_TRUE(InputSystem::start());
  InputSystem::setPlayer(0, InputSystem::controllers()[1].get());
  InputSystem::setPlayer(1, InputSystem::controllers()[0].get());
  auto vpad = VirtualPad::gameController("Late Pad");
  std::vector<std::string> items;
  user()
      .then([&](HeadlessDialog& d) { items = d.items(startup_id::PLAYER2_LIST); })
      .choose(startup_id::PLAYER2_LIST, 3)
      .click(startup_id::OK);
  bool windowed = true;
  ASSERT_TRUE(runStartupDialog(windowed));
  EXPECT_EQ(items, (std::vector<std::string>{"No control", "Keyboard [Debug]", "Mouse", "Late Pad"}));
  ASSERT_NE(InputSystem::player(1), nullptr);
  EXPECT_EQ(InputSystem::player(1)->displayName(), "Late Pad");
  EXPECT_EQ(bindingsOf(*InputSystem::player(1)), kVirtualPadDefaults);
  // Listed once: the next look finds nothing new.
  EXPECT_EQ(InputSystem::addNewDevices(), 0);
}

TEST_F(SdlPadsTest, ButtonDialogShowsThePadsOwnNames) {
  auto vpad = VirtualPad::gameController("Test Pad");
  ASSERT_TRUE(InputSystem::start());
  Controller* pad = controllerNamed("Test Pad");
  ASSERT_NE(pad, nullptr);
  struct Row {
    int textId;
    const char* shown;
  } rows[] = {{1003, "D-pad up"},   {1005, "D-pad down"},     {1009, "D-pad left"},
              {1011, "D-pad right"}, {1013, "A"},            {1015, "B"},
              {1017, "X"},           {1019, "Start"},        {1021, "Y"},
              {1023, "Left shoulder"}, {1025, "Right shoulder"}, {1027, "Back"}};
  user()
      .then([&](HeadlessDialog& d) {
        for (const Row& r : rows) EXPECT_EQ(d.text(r.textId), r.shown) << r.textId;
        vpad->setAxis(1, -32768);  // the left stick pushed up...
      })
      .click(1014)  // ...while defining button A
      .then([&](HeadlessDialog& d) {
        EXPECT_EQ(d.text(1013), "Left stick up");
        vpad->setAxis(1, 0);
        vpad->setButton(12, true);  // the direction pad down, for the UP row
      })
      .click(1004)
      .then([&](HeadlessDialog& d) { EXPECT_EQ(d.text(1003), "D-pad down"); })
      .click(buttons_id::OK);
  runButtonDialog(pad);
  EXPECT_EQ(pad->bindingOf(0), 2 | NEG);
  EXPECT_EQ(pad->bindingOf(8), 19u);
}

}  // namespace
}  // namespace vk
