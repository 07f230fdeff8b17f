/*
 * Names, creates, writes, reads and checks input recording files. createRecordingFile tries the
 * names from recordingFileName with rising copy numbers and opens only a file it creates itself.
 * writeRecord appends one little-endian frame and mask pair per call. readRecordingFile loads a
 * whole file within MAX_RECORDING_SIZE and passes it to checkRecording, which accepts only whole
 * records with strictly increasing frame numbers.
 */
#include "input/recording.h"

#include <cerrno>
#include <cstring>

#include "core/build_info.h"
#include "core/problem_report.h"
#include "platform/regular_file.h"

namespace vk {

std::string recordingFileName(const std::tm& t, int copy) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char stamp[64];
  // The modulo keeps an out-of-range field inside the name tables: a tm_mon of -1 gives (-1 % 12 +
  // 12) % 12 = 11, the last month name.
  std::snprintf(stamp, sizeof(stamp), "%s %s %02d %02d'%02d'%02d %d", kDays[(t.tm_wday % 7 + 7) % 7],
                kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                t.tm_year + 1900);
  // Copy 1 has no suffix; copy 3 appends " (3)" to the stamp.
  if (copy > 1) {
    const std::size_t used = std::strlen(stamp);
    std::snprintf(stamp + used, sizeof(stamp) - used, " (%d)", copy);
  }
  char name[256];
  // snprintf cuts off any name longer than 255 characters.
  std::snprintf(name, sizeof(name), BUILD.recordingNamePattern, stamp);
  return name;
}

std::FILE* createRecordingFile(const std::filesystem::path& folder, const std::tm& localTime,
                               std::string& path) {
  for (int copy = 1; copy <= MAX_RECORDING_COPIES; ++copy) {
    // path is set on every attempt, so on failure it names the last name tried.
    path = (folder / recordingFileName(localTime, copy)).string();
    // "x": created here or not at all; an existing file is never opened, let alone emptied.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file != nullptr) return file;
    // Only EEXIST moves on to the next copy. Any other error, such as a missing folder, ends the
    // search at once.
    if (errno != EEXIST) {
      reportProblem("cannot create the recording " + path + ": " + std::strerror(errno) +
                    "; this run is not recorded");
      return nullptr;
    }
  }
  // This is reached only when all MAX_RECORDING_COPIES names already exist.
  reportProblem("cannot create the recording " + path + ": " +
                std::to_string(MAX_RECORDING_COPIES) +
                " recordings of this second exist; this run is not recorded");
  return nullptr;
}

bool writeRecord(std::FILE* file, std::uint32_t frame, Buttons mask) {
  std::uint8_t bytes[RECORD_SIZE];
  // Byte i of each word goes to position i: a frame of 0x0102 becomes 02 01 00 00 in bytes 0 to 3,
  // and the mask fills bytes 4 to 7 the same way.
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::uint8_t>(frame >> (8 * i));
    bytes[4 + i] = static_cast<std::uint8_t>(mask >> (8 * i));
  }
  // Flushed at once: a run that ends abnormally still leaves every whole record on disk.
  return std::fwrite(bytes, 1, sizeof(bytes), file) == sizeof(bytes) && std::fflush(file) == 0;
}

bool readRecordingFile(const std::filesystem::path& path, std::vector<std::uint8_t>& data,
                       std::string& error) {
  // The length is checked before anything is read, and the reads are bounded too, for a file
  // that grows meanwhile.
  std::string failure;
  switch (platform::readWholeFile(path, MAX_RECORDING_SIZE, data, failure)) {
    case platform::FileRead::Ok: break;
    case platform::FileRead::TooLarge:
      error = "the recording '" + path.string() + "' is larger than " +
              std::to_string(MAX_RECORDING_SIZE >> 20) + " MiB";
      return false;
    case platform::FileRead::Unreadable:
      error = "cannot open the recording '" + path.string() + "': " + failure;
      return false;
  }
  // The check runs only on a file that was read in full.
  return checkRecording(data.data(), data.size(), path.string(), error);
}

bool checkRecording(const std::uint8_t* data, std::size_t size, const std::string& name,
                    std::string& error) {
  if (data == nullptr || size == 0) {
    error = "the recording '" + name + "' is empty";
    return false;
  }
  // For example, 20 bytes would be two records and a half, so the size is refused.
  if (size % RECORD_SIZE != 0) {
    error = "the recording '" + name + "' is " + std::to_string(size) +
            " bytes long, not a whole number of 8-byte records";
    return false;
  }
  std::uint32_t previous = 0;
  for (std::size_t offset = 0; offset < size; offset += RECORD_SIZE) {
    const std::uint32_t frame = static_cast<std::uint32_t>(data[offset]) |
                                static_cast<std::uint32_t>(data[offset + 1]) << 8 |
                                static_cast<std::uint32_t>(data[offset + 2]) << 16 |
                                static_cast<std::uint32_t>(data[offset + 3]) << 24;
    // The first record may carry any frame, including 0. After it, frames 5 then 5 fail as "frame
    // 5 after frame 5 (record 2)". Only frame numbers are checked, never masks.
    if (offset > 0 && frame <= previous) {
      error = "the recording '" + name + "' has frame " + std::to_string(frame) +
              " after frame " + std::to_string(previous) + " (record " +
              std::to_string(offset / RECORD_SIZE + 1) + "); frames must increase";
      return false;
    }
    previous = frame;
  }
  return true;
}

}  // namespace vk
