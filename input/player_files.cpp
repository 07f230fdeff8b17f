/*
 * Saves and restores which controller each of the two players used. It writes the controller's
 * instance GUID to one file per player, then matches those GUIDs back against InputSystem's
 * controller list. Writes go through writeAtomically, which writes a sibling .tmp file and renames
 * it over the target.
 */
#include "input/player_files.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "input/input_system.h"

namespace vk {

namespace {

bool writeAtomically(const std::filesystem::path& path, const std::uint8_t* data,
                     std::size_t size) {
  // The temporary file sits beside the target, as "player1.dev.tmp", so the rename stays within
  // one folder.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) return false;
  }
  // The stream was closed at the end of the block above, before the rename.
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  // A failed rename removes the temporary file, so no stale .tmp file is left behind.
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

std::filesystem::path configFolder() { return "cfg"; }

std::filesystem::path playerFilePath(int player) {
  // Player 0 maps to cfg/player1.dev and player 1 to cfg/player2.dev.
  return configFolder() / ("player" + std::to_string(player + 1) + ".dev");
}

void loadPlayerFiles() {
  auto& list = InputSystem::controllers();
  if (list.empty()) return;
  for (int player = 0; player < 2; ++player) {
    std::ifstream in(playerFilePath(player), std::ios::binary);
    if (!in) continue;
    platform::DeviceGuid guid{};
    in.read(reinterpret_cast<char*>(guid.data()), static_cast<std::streamsize>(guid.size()));
    // An empty file, as written for a player without a controller, or any file shorter than a GUID
    // leaves the slot unchanged.
    if (in.gcount() != static_cast<std::streamsize>(guid.size())) continue;
    for (auto& c : list) {
      // Only the first controller with a matching GUID is assigned.
      if (c->instanceGuid() == guid) {
        InputSystem::setPlayer(player, c.get());
        break;
      }
    }
  }
}

void savePlayerFiles() {
  // With no controllers, both files are left untouched, so a run without devices keeps the earlier
  // choice.
  if (InputSystem::controllers().empty()) return;
  for (int player = 0; player < 2; ++player) {
    const Controller* c = InputSystem::player(player);
    if (c != nullptr) {
      writeAtomically(playerFilePath(player), c->instanceGuid().data(), c->instanceGuid().size());
    } else {
      // A zero-length file is what loadPlayerFiles skips on its short read.
      writeAtomically(playerFilePath(player), nullptr, 0);
    }
  }
}

}  // namespace vk
