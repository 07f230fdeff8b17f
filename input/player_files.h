// The player files "cfg/player1.dev" and "cfg/player2.dev": the 16-byte instance GUID of the
// controller each player used (all zero for "No control"). No header, no version.
#pragma once

#include <filesystem>

namespace vk {

std::filesystem::path configFolder();
std::filesystem::path playerFilePath(int player);  // player 0 or 1

// Gives each player the first controller whose GUID matches its file. A missing, short or
// foreign file leaves the slot as it was.
void loadPlayerFiles();
// Writes both files; a player without a controller leaves an empty file. Each file is written
// under a temporary name and renamed over the old one, so a crash never leaves half a file.
void savePlayerFiles();

}  // namespace vk
