// Key numbering shared by the input backends: scan codes in the PC set-1 numbering the input layer
// speaks (extended keys + 0x80, as DirectInput numbers them), the USB HID usage that SDL reports
// for the same key, and the key's display name. Every scan code with a USB counterpart is listed.
#pragma once

#include <cstdint>
#include <span>

namespace vk::platform {

struct KeyEntry {
  std::uint8_t scanCode;    // set-1 scan code, extended keys + 0x80
  std::uint16_t usbCode;    // USB HID keyboard usage (= SDL_Scancode)
  const char* name;         // shown in the button dialog
};

// The table in scan-code order. A scan code appears once; a few USB codes share a scan code.
std::span<const KeyEntry> keyTable();

// USB usage of a scan code, 0 when the key has none.
int usbCodeForScanCode(int scanCode);
// Scan code of a USB usage, 0 when there is none.
int scanCodeForUsbCode(int usbCode);
// Display name of a scan code, "" when there is no such key.
const char* scanCodeName(int scanCode);

}  // namespace vk::platform
