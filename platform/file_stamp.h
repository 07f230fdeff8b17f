// What tells that a file has changed without reading it: its length and its modification time
// (nanoseconds), or that it is not there. Watching a file is asking for its stamp now and then.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vk::platform {

struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const std::filesystem::path& path);

}  // namespace vk::platform
