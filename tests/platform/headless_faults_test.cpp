// The fault schedule of whole headless runs: its syntax, and each fault reaching its port at its
// tick of the run's clock.
#include "platform/headless/headless_faults.h"

#include <gtest/gtest.h>

namespace vk::platform {
namespace {

using Kind = HeadlessFault::Kind;

TEST(HeadlessFaults, ScheduleSyntax) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<HeadlessFault> faults;
  } cases[] = {
      {"lose-device@600", true, {{Kind::LoseDevice, 600, 0}}},
      {"fail-reset@0,fail-sound", true, {{Kind::FailReset, 0, 0}, {Kind::FailSound, 0, 0}}},
      {"lose-pad@30+120,lose-keyboard@7+1", true,
       {{Kind::LosePad, 30, 120}, {Kind::LoseKeyboard, 7, 1}}},
      {"", false, {}},
      {"lose-device", false, {}},         // needs its tick
      {"lose-device@", false, {}},
      {"lose-device@6x", false, {}},
      {"lose-device@600+5", false, {}},   // lasts until the reset: no length
      {"lose-pad@600", false, {}},        // needs its length
      {"lose-pad@600+0", false, {}},
      {"fail-sound@5", false, {}},
      {"fail-sound,", false, {}},
      {"melt-cpu@1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<HeadlessFault> faults;
    std::string error;
    EXPECT_EQ(parseHeadlessFaults(c.text, faults, error), c.ok);
    ASSERT_EQ(faults.size(), c.faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].kind, c.faults[i].kind);
      EXPECT_EQ(faults[i].tick, c.faults[i].tick);
      EXPECT_EQ(faults[i].ticks, c.faults[i].ticks);
    }
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
}

// Each timed fault reaches its port when the clock passes its tick (a million counts a tick), and an input fault ends after its length.
TEST(HeadlessFaults, FaultsReachThePortsAtTheirTicks) {
  HeadlessPlatform os;
  std::vector<HeadlessFault> faults;
  std::string error;
  ASSERT_TRUE(parseHeadlessFaults("lose-keyboard@10+5,lose-pad@20+1,fail-sound,lose-device@30",
                                  faults, error));
  scheduleHeadlessFaults(os, faults);
  EXPECT_TRUE(os.audioPort.failOpen);
  ASSERT_NE(os.inputPort.find(HEADLESS_PAD_GUID), nullptr);
  os.videoPort.createDevice(DeviceParams{});
  Event event;
  // Polls the event queue once the clock is at the given count (half ticks: clear of rounding).
  const auto at = [&](std::uint64_t counts) {
    os.systemPort.setTime(counts);
    os.videoPort.pollEvent(event);
  };
  const std::uint64_t start = os.systemPort.counter();
  const auto keyboardLost = [&] { return os.inputPort.find(KEYBOARD_GUID)->lost; };
  const auto padLost = [&] { return os.inputPort.find(HEADLESS_PAD_GUID)->lost; };
  at(start + 9'500'000);
  EXPECT_FALSE(keyboardLost());
  at(start + 10'500'000);
  EXPECT_TRUE(keyboardLost());
  at(start + 14'500'000);
  EXPECT_TRUE(keyboardLost());
  at(start + 15'500'000);
  EXPECT_FALSE(keyboardLost());
  at(start + 20'500'000);
  EXPECT_TRUE(padLost());
  at(start + 21'500'000);
  EXPECT_FALSE(padLost());
  at(start + 30'500'000);
  EXPECT_EQ(os.videoPort.present(), DeviceResult::DeviceLost);
  EXPECT_EQ(os.videoPort.testDevice(), DeviceState::Lost);
  at(start + 90'500'000);  // a second later the device can be reset
  EXPECT_EQ(os.videoPort.testDevice(), DeviceState::ResetReady);
  EXPECT_EQ(os.videoPort.resetDevice(DeviceParams{}), DeviceResult::Ok);
}

}  // namespace
}  // namespace vk::platform
