// The byte layouts of the controller configuration files, parsed from and written to memory: the
// device file (16-byte instance GUID, then eighteen 32-bit little-endian bindings, 88 bytes) and
// the player file (a 16-byte GUID). input/config_files.h finds, reads and writes the files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/buttons.h"
#include "platform/input_port.h"

namespace vk {

inline constexpr std::size_t DEVICE_FILE_SIZE = 16 + 4 * BINDING_SLOTS;  // 88
inline constexpr std::size_t PLAYER_FILE_SIZE = 16;

using DeviceFileBytes = std::array<std::uint8_t, DEVICE_FILE_SIZE>;

// The bindings a device file holds for the device with this GUID. False, with bindings untouched,
// when there are fewer than 88 bytes or the file holds another device's GUID. Bytes after the
// 88th are ignored; binding words are taken as stored.
bool parseDeviceFile(const std::uint8_t* data, std::size_t size, const platform::DeviceGuid& guid,
                     std::array<Binding, BINDING_SLOTS>& bindings);
DeviceFileBytes encodeDeviceFile(const platform::DeviceGuid& guid,
                                 const std::array<Binding, BINDING_SLOTS>& bindings);

// The GUID a player file names. False, with guid untouched, when there are fewer than 16 bytes.
// Bytes after the 16th are ignored.
bool parsePlayerFile(const std::uint8_t* data, std::size_t size, platform::DeviceGuid& guid);

}  // namespace vk
