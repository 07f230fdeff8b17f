// Opening files from outside the program for reading: only a regular file is opened. A FIFO in
// place of a settings file would otherwise block the open until someone writes to it, and a
// directory or device has no length to read, so every reader of outside files opens through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vk::platform {

class RegularFile {
 public:
  // Opens path for reading without waiting on it; not open() when it cannot be opened or is not a
  // regular file, with failure() saying which.
  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool open() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }
  // The length when it was opened.
  std::uint64_t size() const { return size_; }
  // Why it is not open: "no such file", "not a regular file (a FIFO)", the system's reason.
  const std::string& failure() const { return failure_; }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::string failure_;
};

// Reads up to size bytes from the start of a regular file (the settings files are read so);
// returns how many were read, 0 when it cannot be opened or is not a regular file.
std::size_t readFilePrefix(const std::filesystem::path& path, std::uint8_t* out, std::size_t size);

enum class FileRead { Ok, Unreadable, TooLarge };

// Reads a whole regular file of at most limit bytes. Unreadable when it cannot be opened, is not a
// regular file or a read fails; TooLarge when it is longer than limit, by its length or by what
// the reads find when it grew meanwhile. Anything but Ok leaves bytes empty and says why in
// failure.
FileRead readWholeFile(const std::filesystem::path& path, std::uint64_t limit,
                       std::vector<std::uint8_t>& bytes, std::string& failure);

}  // namespace vk::platform
