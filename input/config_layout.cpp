// Device and player file bytes: every read is checked against the size given first.
#include "input/config_layout.h"

#include <cstring>

namespace vk {

namespace {

// The low byte is stored first whatever the host's order: 0x04000001 is stored as 01 00 00 04.
void putU32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getU32(const std::uint8_t* in) {
  // Each byte is widened to 32 bits before shifting, so in[3] << 24 cannot reach an int's sign
  // bit.
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

bool parseDeviceFile(const std::uint8_t* data, std::size_t size, const platform::DeviceGuid& guid,
                     std::array<Binding, BINDING_SLOTS>& bindings) {
  // Checking the size first keeps the memcmp and every getU32 within the 88 bytes.
  if (data == nullptr || size < DEVICE_FILE_SIZE) return false;
  if (std::memcmp(data, guid.data(), guid.size()) != 0) return false;  // another device's file
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    bindings[static_cast<std::size_t>(slot)] = getU32(data + 16 + 4 * slot);
  return true;
}

DeviceFileBytes encodeDeviceFile(const platform::DeviceGuid& guid,
                                 const std::array<Binding, BINDING_SLOTS>& bindings) {
  DeviceFileBytes bytes{};
  std::memcpy(bytes.data(), guid.data(), guid.size());
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    putU32(bytes.data() + 16 + 4 * slot, bindings[static_cast<std::size_t>(slot)]);
  return bytes;
}

bool parsePlayerFile(const std::uint8_t* data, std::size_t size, platform::DeviceGuid& guid) {
  if (data == nullptr || size < PLAYER_FILE_SIZE) return false;
  // Exactly 16 bytes are copied, and anything after them is ignored.
  std::memcpy(guid.data(), data, PLAYER_FILE_SIZE);
  return true;
}

}  // namespace vk
