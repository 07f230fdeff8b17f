/*
 * Maps device names and player numbers to files in the settings folder and moves their bytes
 * between disk and the controller list. Reads go through platform::readFilePrefix and the parsers
 * of input/config_layout.h. Writes encode first and then go through writeFileAtomically, which
 * fills a ".tmp" sibling and renames it over the target. loadPlayerFiles and savePlayerFiles work
 * on InputSystem's list and player slots, so they do nothing while that list is empty, as it is
 * before InputSystem::start and after stop.
 */
#include "input/config_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/data_paths.h"
#include "core/problem_report.h"
#include "input/input_system.h"
#include "platform/regular_file.h"

namespace vk {

namespace {

constexpr std::size_t kMaxNameBytes = 200;  // leaves room for ".cfg.tmp" within NAME_MAX

}  // namespace

std::filesystem::path configFolder() { return dataPaths().configFolder; }

std::filesystem::path playerFilePath(int player) {
  // Players are counted from 0 but files from 1, so player 0 reads and writes "player1.dev".
  return configFolder() / ("player" + std::to_string(player + 1) + ".dev");
}

std::filesystem::path deviceFilePath(const std::string& deviceName) {
  return configFolder() / (safeFileName(deviceName) + ".cfg");
}

std::string safeFileName(const std::string& name) {
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes of 0x80 and above pass unchanged, so UTF-8 names keep their characters; for example
    // "Pad/1" becomes "Pad_1".
    out += c < 0x20 || c == 0x7F || c == '/' || c == '\\' ? '_' : ch;
  }
  if (out.find_first_not_of('.') == std::string::npos) {
    // "", ".", ".." and the like would name the folder itself or its parent.
    out.assign(out.empty() ? 1 : out.size(), '_');
  }
  if (out.size() > kMaxNameBytes) {
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

bool writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  // Reports name the final path, not the ".tmp" one, and every failure returns false.
  const auto failed = [&](const std::string& reason) {
    reportProblem("cannot save the settings file " + path.string() + ": " + reason);
    return false;
  };
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return failed(std::strerror(errno));
  // An empty file may come with no buffer at all, which fwrite must not be given.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // errno is saved straight after the failed write, before fclose can overwrite it.
  const int writeError = written ? 0 : errno;
  const bool closed = std::fclose(file) == 0;  // a full disk may show only here
  const int closeError = closed ? 0 : errno;
  std::error_code error;
  // The rename happens only when both the write and the close succeeded.
  if (written && closed) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
  }
  std::error_code ignored;
  // The temporary is removed on every failure, including a failed rename. Its own error is ignored
  // so that the first cause is reported, in the order write, then close, then rename.
  std::filesystem::remove(temporary, ignored);
  if (!written) return failed(std::strerror(writeError));
  if (!closed) return failed(std::strerror(closeError));
  return failed(error.message());
}

bool readDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                    std::array<Binding, BINDING_SLOTS>& bindings) {
  // parseDeviceFile refuses any count below 88, so bytes the read did not fill are never looked
  // at.
  std::uint8_t bytes[DEVICE_FILE_SIZE];
  const std::size_t got = platform::readFilePrefix(deviceFilePath(deviceName), bytes, sizeof(bytes));
  return parseDeviceFile(bytes, got, guid, bindings);
}

bool writeDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                     const std::array<Binding, BINDING_SLOTS>& bindings) {
  const DeviceFileBytes bytes = encodeDeviceFile(guid, bindings);
  return writeFileAtomically(deviceFilePath(deviceName), bytes.data(), bytes.size());
}

void loadPlayerFiles() {
  auto& list = InputSystem::controllers();
  if (list.empty()) return;
  for (int player = 0; player < 2; ++player) {
    std::uint8_t bytes[PLAYER_FILE_SIZE];
    const std::size_t got = platform::readFilePrefix(playerFilePath(player), bytes, sizeof(bytes));
    platform::DeviceGuid guid{};
    // An unreadable or short file leaves this player's slot as it was.
    if (!parsePlayerFile(bytes, got, guid)) continue;
    for (auto& c : list) {
      if (c->instanceGuid() == guid) {
        InputSystem::setPlayer(player, c.get());
        break;
      }
    }
  }
}

void savePlayerFiles() {
  auto& list = InputSystem::controllers();
  if (list.empty()) return;
  for (int player = 0; player < 2; ++player) {
    const Controller* c = InputSystem::player(player);
    if (c == nullptr) {
      // With no data the write is skipped, so the file ends up empty, and parsePlayerFile refuses
      // it on the next load.
      writeFileAtomically(playerFilePath(player), nullptr, 0);
      continue;
    }
    bool listed = false;
    // The pointer is compared with the list entries, so a replay controller is not found and its
    // player's file keeps its old bytes.
    for (auto& entry : list) listed = listed || entry.get() == c;
    if (listed) {
      writeFileAtomically(playerFilePath(player), c->instanceGuid().data(), PLAYER_FILE_SIZE);
    }
  }
}

}  // namespace vk
