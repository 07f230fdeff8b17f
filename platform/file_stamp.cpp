/*
 * Reads a file's size and modification time through stat(); a path that stat() cannot read gives
 * the default stamp, which says absent.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace vk::platform {

FileStamp fileStamp(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  // Seconds and their nanosecond part folded into one count.
  stamp.modifiedNanoseconds =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace vk::platform
