// libFuzzer target for the controller configuration files (ASan + UBSan): the device file and the
// player file, read from the same bytes.
//
// Beyond not crashing: a device file is accepted exactly when it has 88 bytes or more and names
// the device asked for; accepted, it is written back byte for byte by the writer and reads back to
// the same bindings; refused (short, or one GUID byte off), the bindings are untouched. A player
// file is accepted exactly when it has 16 bytes or more, and refused it leaves the GUID untouched.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "input/config_layout.h"

namespace {

using Bindings = std::array<vk::Binding, vk::BINDING_SLOTS>;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "config_fuzzer: %s\n", what);
    std::abort();
  }
}

Bindings sentinel() {
  Bindings b;
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0xA5A50000u + static_cast<vk::Binding>(i);
  return b;
}

void checkDeviceFile(const std::uint8_t* data, std::size_t size) {
  vk::platform::DeviceGuid own{};
  std::copy_n(data, std::min(size, own.size()), own.begin());

  // Its own GUID: accepted exactly when long enough.
  Bindings bindings = sentinel();
  const bool ok = vk::parseDeviceFile(data, size, own, bindings);
  check(ok == (size >= vk::DEVICE_FILE_SIZE), "acceptance does not follow the size");
  if (!ok) {
    check(bindings == sentinel(), "a short file changed the bindings");
    return;
  }
  const vk::DeviceFileBytes written = vk::encodeDeviceFile(own, bindings);
  check(std::equal(written.begin(), written.end(), data), "written back differently");
  Bindings back = sentinel();
  check(vk::parseDeviceFile(written.data(), written.size(), own, back), "the written file is refused");
  check(back == bindings, "the written file reads back differently");

  // Another device (one GUID byte off), or the same bytes cut short: refused, bindings untouched.
  vk::platform::DeviceGuid other = own;
  other[size % other.size()] ^= static_cast<std::uint8_t>(1u << (size % 8));
  Bindings untouched = sentinel();
  check(!vk::parseDeviceFile(data, size, other, untouched), "another device's file accepted");
  check(untouched == sentinel(), "another device's file changed the bindings");
  check(!vk::parseDeviceFile(data, vk::DEVICE_FILE_SIZE - 1, own, untouched), "87 bytes accepted");
  check(untouched == sentinel(), "a short file changed the bindings");
}

void checkPlayerFile(const std::uint8_t* data, std::size_t size) {
  vk::platform::DeviceGuid guid;
  guid.fill(0x5A);
  const bool ok = vk::parsePlayerFile(data, size, guid);
  check(ok == (size >= vk::PLAYER_FILE_SIZE), "player file acceptance does not follow the size");
  if (ok) {
    check(std::equal(guid.begin(), guid.end(), data), "player file GUID");
  } else {
    check(std::all_of(guid.begin(), guid.end(), [](std::uint8_t b) { return b == 0x5A; }),
          "a short player file changed the GUID");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkDeviceFile(data, size);
  checkPlayerFile(data, size);
  return 0;
}
