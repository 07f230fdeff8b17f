// The browser's physical key names (KeyboardEvent.code) reach the same set-1 scan codes as the
// native keyboard: the keys the default bindings use, keys that differ only by being extended, and
// names the table must not guess at.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dom_key_codes.h"
#include "platform/key_table.h"

namespace vk {
namespace {

TEST(DomKeyCodes, KeysReachTheirScanCodes) {
  struct {
    const char* code;
    int scanCode;
  } cases[] = {
      {"KeyA", 0x1E},        {"KeyS", 0x1F},       {"KeyD", 0x20},        {"KeyQ", 0x10},
      {"KeyW", 0x11},        {"KeyE", 0x12},       {"Enter", 0x1C},       {"NumpadEnter", 0x9C},
      {"Backspace", 0x0E},   {"Tab", 0x0F},        {"F2", 0x3C},          {"Escape", 0x01},
      {"ArrowUp", 0xC8},     {"ArrowDown", 0xD0},  {"ArrowLeft", 0xCB},   {"ArrowRight", 0xCD},
      {"Numpad8", 0x48},     {"Numpad2", 0x50},    {"Numpad4", 0x4B},     {"Numpad6", 0x4D},
      {"ControlLeft", 0x1D}, {"ControlRight", 0x9D}, {"AltLeft", 0x38},   {"AltRight", 0xB8},
      {"Digit1", 0x02},      {"Digit0", 0x0B},     {"IntlBackslash", 0x56}, {"Backslash", 0x2B},
      {"NumpadDivide", 0xB5}, {"Slash", 0x35},     {"Space", 0x39},       {"Delete", 0xD3},
      // Not keys of the table: unknown, differently spelt, or empty.
      {"", 0},               {"keya", 0},          {"Unidentified", 0},   {"Fn", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(platform::scanCodeForDomCode(c.code), c.scanCode);
  }
}

TEST(DomKeyCodes, EveryCodeIsUniqueAndNamesAKeyOfTheTable) {
  std::set<std::string> seen;
  for (const platform::DomKeyCode& entry : platform::domKeyCodes()) {
    SCOPED_TRACE(entry.code);
    EXPECT_TRUE(seen.insert(entry.code).second) << "listed twice";
    const int scanCode = platform::scanCodeForUsbCode(entry.usbCode);
    EXPECT_NE(scanCode, 0) << "USB usage " << entry.usbCode << " has no scan code";
    EXPECT_STRNE(platform::scanCodeName(scanCode), "");
  }
}

}  // namespace
}  // namespace vk
