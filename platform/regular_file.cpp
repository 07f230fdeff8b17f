/*
 * Reads files from outside the program, but only regular ones. RegularFile checks the type of the
 * descriptor it opened, then wraps that descriptor in a stdio stream. readFilePrefix and
 * readWholeFile both read through that stream. readWholeFile enforces its byte limit twice:
 * against the size seen at opening, and against what the reads actually find.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vk::platform {

namespace {

// Supplies the words placed in the failure text after "not a regular file (".
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer; the descriptor is
  // then checked itself, so nothing can swap the file between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file gets a short fixed reason; every other errno gets the system's text.
    failure_ = errno == ENOENT ? "no such file" : std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    failure_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    failure_ = std::string("not a regular file (") + kindOf(info.st_mode) + ")";
    ::close(fd);
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Reads go back to blocking once the file is known to be regular; if F_GETFL fails, the
  // descriptor stays non-blocking.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // Once fdopen succeeds the stream owns the descriptor and the destructor's fclose closes both;
  // on failure the descriptor is closed here instead.
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    failure_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  // Set only on success, so size() is 0 whenever open() is false.
  size_ = static_cast<std::uint64_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::size_t readFilePrefix(const std::filesystem::path& path, std::uint8_t* out, std::size_t size) {
  const RegularFile file(path);
  if (!file.open()) return 0;
  // A short file gives fewer bytes; a read error is not told apart from end of file here.
  return std::fread(out, 1, size, file.get());
}

FileRead readWholeFile(const std::filesystem::path& path, std::uint64_t limit,
                       std::vector<std::uint8_t>& bytes, std::string& failure) {
  bytes.clear();
  const RegularFile file(path);
  if (!file.open()) {
    failure = file.failure();
    return FileRead::Unreadable;
  }
  const auto tooLong = [&](std::uint64_t size) {
    bytes.clear();
    failure = std::to_string(size) + " bytes or more; the limit is " + std::to_string(limit);
    return FileRead::TooLarge;
  };
  // The size at opening is checked first; the loop's own check catches a file that grew after
  // fstat.
  if (file.size() > limit) return tooLong(file.size());
  bytes.reserve(static_cast<std::size_t>(file.size()));
  std::uint8_t block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof(block), file.get());
    if (got == 0) break;
    // Example: with limit 100, after 90 bytes a block of 20 gives TooLarge with "110 bytes or
    // more".
    if (bytes.size() + got > limit) return tooLong(bytes.size() + got);
    bytes.insert(bytes.end(), block, block + got);
  }
  // fread returning 0 ends the loop on end of file and on error alike; ferror tells the two apart.
  if (std::ferror(file.get()) != 0) {
    bytes.clear();
    failure = "read error";
    return FileRead::Unreadable;
  }
  return FileRead::Ok;
}

}  // namespace vk::platform
