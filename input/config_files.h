// The controller configuration files in the settings folder (core/data_paths.h: "cfg" in a build
// tree, else $XDG_CONFIG_HOME/veskorun; written "cfg" below): one bindings file per device,
// "cfg/<name>.cfg" (88 bytes: 16-byte instance GUID, eighteen 32-bit bindings), and one file per
// player, "cfg/player1.dev" and "cfg/player2.dev" (the 16-byte GUID of the
// controller that player used). Raw little-endian bytes, no header; a file that does not match is
// ignored. Device names become safe file names, and every file is written under a temporary name
// and renamed over the old one. Byte layouts: input/config_layout.h and docs/input.md.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "input/buttons.h"
#include "input/config_layout.h"
#include "platform/input_port.h"

namespace vk {

// The settings folder in use.
std::filesystem::path configFolder();
// "cfg/player1.dev" for player 0, "cfg/player2.dev" for player 1.
std::filesystem::path playerFilePath(int player);
// "cfg/<safe name>.cfg".
std::filesystem::path deviceFilePath(const std::string& deviceName);

// A device name as a single file name: path separators, control characters and names made only of
// dots are replaced by '_', and the result is at most 200 bytes (whole UTF-8 characters).
std::string safeFileName(const std::string& name);

// Writes data to path through "<path>.tmp" and a rename, so that a crash never leaves a partly
// written file. False when the folder is missing or the write fails (the old file stays); the
// failure is reported with the file and the reason (core/problem_report.h).
bool writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);

// Reads a device file into bindings. False (bindings untouched) when the file cannot be opened,
// is shorter than 88 bytes, or belongs to another device. Bytes after the 88th are ignored.
bool readDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                    std::array<Binding, BINDING_SLOTS>& bindings);
bool writeDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                     const std::array<Binding, BINDING_SLOTS>& bindings);

// Gives each player the first controller of the list whose GUID matches its file. A missing,
// short or foreign file leaves the slot as it was.
void loadPlayerFiles();
// Writes both files: a player without a controller leaves an empty file. A player driven by a
// controller outside the list (a replay) keeps the file it has.
void savePlayerFiles();

}  // namespace vk
