#include "input/config_files.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "core/data_paths.h"
#include "input/input_system.h"

namespace vk {

namespace {

constexpr std::size_t kMaxNameBytes = 200;  // leaves room for ".cfg.tmp" within NAME_MAX

// Reads up to size bytes; returns how many were read (0 when the file cannot be opened).
std::size_t readPrefix(const std::filesystem::path& path, std::uint8_t* out, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace

std::filesystem::path configFolder() { return dataPaths().configFolder; }

std::filesystem::path playerFilePath(int player) {
  return configFolder() / ("player" + std::to_string(player + 1) + ".dev");
}

std::filesystem::path deviceFilePath(const std::string& deviceName) {
  return configFolder() / (safeFileName(deviceName) + ".cfg");
}

std::string safeFileName(const std::string& name) {
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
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
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  // An empty file may come with no buffer at all, which fwrite must not be given.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (written && closed) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

bool readDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                    std::array<Binding, BINDING_SLOTS>& bindings) {
  std::uint8_t bytes[DEVICE_FILE_SIZE];
  const std::size_t got = readPrefix(deviceFilePath(deviceName), bytes, sizeof(bytes));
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
    const std::size_t got = readPrefix(playerFilePath(player), bytes, sizeof(bytes));
    platform::DeviceGuid guid{};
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
      writeFileAtomically(playerFilePath(player), nullptr, 0);
      continue;
    }
    bool listed = false;
    for (auto& entry : list) listed = listed || entry.get() == c;
    if (listed) {
      writeFileAtomically(playerFilePath(player), c->instanceGuid().data(), PLAYER_FILE_SIZE);
    }
  }
}

}  // namespace vk
