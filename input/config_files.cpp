#include "input/config_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "input/input_system.h"

namespace vk {

namespace {

constexpr std::size_t kMaxNameBytes = 200;  // leaves room for ".cfg.tmp" within NAME_MAX

void putU32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getU32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Reads up to size bytes; returns how many were read (0 when the file cannot be opened).
std::size_t readPrefix(const std::filesystem::path& path, std::uint8_t* out, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace

std::filesystem::path configFolder() { return "cfg"; }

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
  const bool written = std::fwrite(data, 1, size, file) == size;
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
  if (readPrefix(deviceFilePath(deviceName), bytes, sizeof(bytes)) != sizeof(bytes)) return false;
  if (std::memcmp(bytes, guid.data(), guid.size()) != 0) return false;  // another device's file
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    bindings[static_cast<std::size_t>(slot)] = getU32(bytes + 16 + 4 * slot);
  return true;
}

bool writeDeviceFile(const std::string& deviceName, const platform::DeviceGuid& guid,
                     const std::array<Binding, BINDING_SLOTS>& bindings) {
  std::uint8_t bytes[DEVICE_FILE_SIZE];
  std::memcpy(bytes, guid.data(), guid.size());
  for (int slot = 0; slot < BINDING_SLOTS; ++slot)
    putU32(bytes + 16 + 4 * slot, bindings[static_cast<std::size_t>(slot)]);
  return writeFileAtomically(deviceFilePath(deviceName), bytes, sizeof(bytes));
}

void loadPlayerFiles() {
  auto& list = InputSystem::controllers();
  if (list.empty()) return;
  for (int player = 0; player < 2; ++player) {
    platform::DeviceGuid guid{};
    if (readPrefix(playerFilePath(player), guid.data(), guid.size()) != guid.size()) continue;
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
    if (listed) writeFileAtomically(playerFilePath(player), c->instanceGuid().data(), 16);
  }
}

}  // namespace vk
