// libFuzzer target for the input recording reader (ASan + UBSan).
//
// Beyond not crashing: a refused recording gives a reason naming the file; an accepted one,
// written back record by record with the keyboard's writer, gives the same bytes, and a replay
// controller over it holds, frame by frame, the mask of the last record at or before that frame
// and reports as pressed exactly the buttons that were not held the frame before.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/recording.h"
#include "input/replay_controller.h"

namespace {

// Frames replayed per input. Most mutated inputs start at a large frame number, so a replay runs
// to this limit; at 4096 frames the replay was nearly all of a run's time. 512 frames pass every
// record of the seeds and of small inputs with frames close together.
constexpr std::uint32_t kMaxReplayFrames = 512;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "recording_fuzzer: %s\n", what);
    std::abort();
  }
}

std::uint32_t word(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void checkWriteBack(const std::uint8_t* data, std::size_t size) {
  // One buffer for every run (inputs are at most -max_len bytes), no allocation per run.
  static std::vector<char> buffer(1 << 16);
  if (size > buffer.size()) buffer.resize(size);
  std::FILE* file = fmemopen(buffer.data(), buffer.size(), "wb");
  check(file != nullptr, "fmemopen");
  for (std::size_t at = 0; at < size; at += vk::RECORD_SIZE) {
    check(vk::writeRecord(file, word(data + at), word(data + at + 4)), "writeRecord failed");
  }
  const long length = std::ftell(file);
  std::fclose(file);
  check(length == static_cast<long>(size) && std::memcmp(buffer.data(), data, size) == 0,
        "written back differently");
}

void checkReplay(const std::uint8_t* data, std::size_t size) {
  vk::ReplayController replay(data, size);
  replay.startRecording();
  check(replay.held() == 0 && replay.pressed() == 0, "masks before the first poll");
  std::size_t next = 0;  // next record not yet reached
  vk::Buttons expected = 0;
  for (std::uint32_t frame = 0; frame < kMaxReplayFrames; ++frame) {
    const vk::Buttons before = expected;
    while (next < size && word(data + next) <= frame) {
      expected = word(data + next + 4);
      next += vk::RECORD_SIZE;
    }
    const bool wasPlaying = replay.playing();
    check(replay.poll(), "a replay poll failed");
    check(replay.held() == expected, "held mask");
    if (wasPlaying && replay.playing()) {
      check(replay.pressed() == (expected & ~before), "pressed mask");
    }
    if (!replay.playing()) {
      check(next == size, "the replay stopped before its last record");
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (!vk::checkRecording(data, size, "fuzz.vkr", error)) {
    check(error.find("'fuzz.vkr'") != std::string::npos, "a refusal that does not name the file");
    return 0;
  }
  check(size > 0 && size % vk::RECORD_SIZE == 0, "accepted a size that is not whole records");
  for (std::size_t at = vk::RECORD_SIZE; at < size; at += vk::RECORD_SIZE) {
    check(word(data + at) > word(data + at - vk::RECORD_SIZE), "accepted frames out of order");
  }
  checkWriteBack(data, size);
  checkReplay(data, size);
  return 0;
}
