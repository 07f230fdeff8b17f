// libFuzzer target for the readers of files as files: what they do between a path and the bytes
// their parsers get (the parsers have fuzzers of their own). Each input's first byte chooses the
// reader and what stands at the path; the rest is written to a regular file there.
//
//   reader (low two bits): 0 graphics archive (readArchiveFile, then parsed; the content is
//   sealed first so that it passes the checksum), 1 effect (the mixer's sample loader: the
//   bounded read and the WAVE decoder), 2 recording (readRecordingFile), 3 settings prefix
//   (readFilePrefix, then read as a device file and as a player file).
//   what is at the path (next two bits): 0 the regular file, 1 a FIFO nobody writes to,
//   2 a directory, 3 nothing.
//
// Beyond not crashing or hanging: anything but the regular file is refused with the reader's
// usual failure; a regular file is read whole and exactly (an archive's bytes, the recording
// accepted exactly when its bytes check, the effect loaded exactly when its bytes decode, the
// settings prefix the first 88 bytes).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "assets/archive_parser.h"
#include "input/config_layout.h"
#include "platform/regular_file.h"
#include "input/recording.h"
#include "platform/headless/headless_audio.h"
#include "platform/wave_file.h"

namespace {

namespace fs = std::filesystem;

// Smaller than the game's, as in the archive fuzzer, so that no input takes long to zero-fill.
const vk::ArchiveLimits FUZZ_LIMITS{256, 1u << 20, 1024};

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "file_readers_fuzzer: %s\n", what);
    std::abort();
  }
}

struct Paths {
  fs::path folder;
  std::string file, fifo, directory, missing;
  int fileWriter = -1;  // the regular file, open for writing for the whole process
};

const Paths& paths() {
  static const Paths p = [] {
    Paths made;
    // In memory where the system has such a folder: every run writes its input as a file.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    made.folder = base / ("veskorun-file-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(made.folder);
    made.file = (made.folder / "file").string();
    made.fifo = (made.folder / "fifo").string();
    made.directory = (made.folder / "directory").string();
    made.missing = (made.folder / "missing").string();
    check(::mkfifo(made.fifo.c_str(), 0600) == 0 || errno == EEXIST, "mkfifo");
    fs::create_directories(made.directory);
    made.fileWriter = ::open(made.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(made.fileWriter >= 0, "cannot create the input file");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(paths().folder, ignored);
    });
    return made;
  }();
  return p;
}

// Replaces the regular file's content: written over the start, then cut to its length. One
// descriptor serves every run, so a run costs two system calls here and no stream buffers.
void writeFile(const std::uint8_t* bytes, std::size_t size) {
  const int fd = paths().fileWriter;
  check(size == 0 || ::pwrite(fd, bytes, size, 0) == static_cast<ssize_t>(size), "write");
  check(::ftruncate(fd, static_cast<off_t>(size)) == 0, "truncate");
}

vk::platform::HeadlessAudio& mixer() {
  static vk::platform::HeadlessAudio audio;
  static const bool opened = audio.open(44100);
  check(opened, "the mixer does not open");
  return audio;
}

void archive(const std::string& path, bool regular, std::span<const std::uint8_t> input) {
  // Kept from run to run, like the file itself.
  static std::vector<std::uint8_t> content;
  content.assign(input.begin(), input.end());
  if (regular && content.size() >= vk::kpa::CHECKED_FROM) {
    for (std::size_t i = 0; i < vk::kpa::MAGIC.size(); ++i) content[i] = vk::kpa::MAGIC[i];
    const std::uint32_t sum = vk::kpa::crcUpdate(
        0xFFFFFFFFu, content.data() + vk::kpa::CHECKED_FROM, content.size() - vk::kpa::CHECKED_FROM);
    for (int i = 0; i < 4; ++i) content[vk::kpa::CHECKSUM_OFFSET + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    vk::kpa::applyKey(content.data(), vk::kpa::CHECKSUM_OFFSET, content.size());
  }
  if (regular) writeFile(content.data(), content.size());
  std::vector<std::uint8_t> bytes;
  try {
    bytes = vk::readArchiveFile(path);
  } catch (const vk::ArchiveLoadError& e) {
    check(!regular, "a regular archive file was not read");
    check(e.code == vk::kpa::OPEN_FAILED && e.path == path && !e.reason.empty(),
          "a refused path without its failure");
    return;
  }
  check(regular && bytes == content, "read other bytes than the file holds");
  // The parse itself is the archive fuzzer's; here it only has to take what the file gave.
  vk::ArchiveContents contents;
  vk::tryParseArchive(bytes, contents, FUZZ_LIMITS);
}

void effect(const std::string& path, bool regular, std::span<const std::uint8_t> content) {
  vk::platform::HeadlessAudio& audio = mixer();
  const vk::platform::AudioHandle sample = audio.loadSample(path.c_str(), 1, 0);
  if (!regular) {
    check(sample == 0, "an effect loaded from what is not a regular file");
    return;
  }
  std::vector<std::int16_t> pcm;
  vk::platform::WaveFormat format;
  std::string error;
  const bool decodes = vk::platform::decodeWave(content.data(), content.size(), 44100, pcm, format, error);
  check((sample != 0) == decodes, "the effect loaded unlike its bytes decode");
  if (sample != 0) audio.freeSample(sample);
}

void recording(const std::string& path, bool regular, std::span<const std::uint8_t> content) {
  std::vector<std::uint8_t> data;
  std::string error;
  const bool accepted = vk::readRecordingFile(path, data, error);
  if (!regular) {
    check(!accepted && error.find("cannot open the recording") == 0, "a non-file was replayed");
    return;
  }
  std::string again;
  const bool checks = vk::checkRecording(content.data(), content.size(), "x", again);
  check(accepted == checks, "accepted unlike its bytes check");
  check(!accepted || std::equal(data.begin(), data.end(), content.begin(), content.end()),
        "replayed other bytes than the file holds");
}

void settings(const std::string& path, bool regular, std::span<const std::uint8_t> content) {
  std::uint8_t prefix[vk::DEVICE_FILE_SIZE + 1];
  const std::size_t got = vk::platform::readFilePrefix(path, prefix, vk::DEVICE_FILE_SIZE);
  if (!regular) {
    check(got == 0, "read settings from what is not a regular file");
    return;
  }
  const std::size_t expected = std::min(content.size(), vk::DEVICE_FILE_SIZE);
  check(got == expected && (got == 0 || std::memcmp(prefix, content.data(), got) == 0),
        "another prefix");
  std::array<vk::Binding, vk::BINDING_SLOTS> bindings{};
  vk::parseDeviceFile(prefix, got, vk::platform::DeviceGuid{}, bindings);
  vk::platform::DeviceGuid guid{};
  vk::parsePlayerFile(prefix, got, guid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Paths& p = paths();
  const int reader = data[0] & 3;
  const int place = (data[0] >> 2) & 3;
  const std::span<const std::uint8_t> content(data + 1, size - 1);
  const std::string& path = place == 0 ? p.file : place == 1 ? p.fifo : place == 2 ? p.directory : p.missing;
  const bool regular = place == 0;
  if (regular && reader != 0) writeFile(content.data(), content.size());
  switch (reader) {
    case 0: archive(path, regular, content); break;
    case 1: effect(path, regular, content); break;
    case 2: recording(path, regular, content); break;
    default: settings(path, regular, content); break;
  }
  return 0;
}
