// Physical key names of the browser (KeyboardEvent.code, the key's place on a US layout whatever
// the layout in use) mapped to the USB usages of platform/key_table, and from there to the set-1
// scan codes the input layer reads. Plain data with no browser dependency, so it is tested natively.
#pragma once

#include <span>
#include <string_view>

namespace vk::platform {

struct DomKeyCode {
  const char* code;       // KeyboardEvent.code, e.g. "KeyA", "ArrowUp", "NumpadEnter"
  unsigned short usbCode; // USB HID keyboard usage, as in key_table.h
};

std::span<const DomKeyCode> domKeyCodes();

// USB usage of a KeyboardEvent.code, 0 when the key is not known.
int usbCodeForDomCode(std::string_view code);
// Set-1 scan code of a KeyboardEvent.code (extended keys + 0x80), 0 when there is none.
int scanCodeForDomCode(std::string_view code);

}  // namespace vk::platform
