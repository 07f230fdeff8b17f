// demo_runner: plays the linked build's attract demo headless from the current directory (which
// must hold data/) and writes, per tick, "tick hash" (default), the readable state (--dump), or
// only the state of one tick (--tick N). --summary writes each demo character's run to stderr:
// where it ended, its longest stand-still, ticks off the stage, replay frames at START.
// --to-script FILE.VKR turns a recording made by playing into the text of a demo input script.
// --resume A,B,.. takes snapshots after those ticks and, after START, restores each and plays on
// to START again; --rewind T,N plays to tick T, steps back N ticks one by one and plays on. Both
// write "tick hash" for every state reached, in the order reached, for comparison with the
// golden hashes of the same ticks.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "demo_trace.h"
#include "input/recording.h"
#include "platform/headless/headless_platform.h"

namespace {

// One "TICKS BUTTONS" line per record, holding its mask until the next record's frame; the last
// mask is held for `tail` ticks. The mask before the first record is 0.
int printScript(const char* path, int tail) {
  std::vector<std::uint8_t> data;
  std::string error;
  if (!vk::readRecordingFile(path, data, error)) {
    std::fprintf(stderr, "demo_runner: %s\n", error.c_str());
    return 1;
  }
  static const char* const kNames[14] = {"A",  "B",    "C",    "START", "X",      "Y",     "Z",
                                         "MODE", "UP", "DOWN", "LEFT",  "RIGHT", "EXTRA1", "EXTRA2"};
  auto word = [&](std::size_t i) {
    return static_cast<std::uint32_t>(data[i]) | static_cast<std::uint32_t>(data[i + 1]) << 8 |
           static_cast<std::uint32_t>(data[i + 2]) << 16 |
           static_cast<std::uint32_t>(data[i + 3]) << 24;
  };
  auto maskText = [&](std::uint32_t mask) {
    std::string text;
    for (int b = 0; b < 14; ++b) {
      if ((mask & (1u << b)) == 0) continue;
      if (!text.empty()) text += '+';
      text += kNames[b];
    }
    return text.empty() ? std::string("-") : text;
  };
  std::printf("# converted from %s\n", path);
  std::uint32_t frame = 0;
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < data.size(); i += 8) {
    const std::uint32_t at = word(i);
    if (at > frame) std::printf("%u %s\n", at - frame, maskText(mask).c_str());
    frame = at;
    mask = word(i + 4) & 0x3FFFu;  // bits above the fourteen buttons are not recorded by anyone
  }
  std::printf("%d %s\n", tail, maskText(mask).c_str());
  return 0;
}

std::vector<int> numbers(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p != '\0';) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return {};
    out.push_back(static_cast<int>(v));
    p = *end == ',' ? end + 1 : end;
    if (*end != ',' && *end != '\0') return {};
  }
  return out;
}

int printReached(const std::vector<vk::demo::HashedTick>& reached) {
  for (const vk::demo::HashedTick& t : reached) std::printf("%d %016" PRIx64 "\n", t.tick, t.hash);
  return 0;
}

// The --resume and --rewind runs; -1 when the arguments name neither.
int interruptedRun(int argc, char** argv) {
  if (argc != 3) return -1;
  const bool resume = std::strcmp(argv[1], "--resume") == 0;
  const bool rewind = std::strcmp(argv[1], "--rewind") == 0;
  if (!resume && !rewind) return -1;
  const std::vector<int> ticks = numbers(argv[2]);
  if (ticks.empty() || (rewind && ticks.size() != 2)) return -1;
  vk::platform::HeadlessPlatform os;
  os.videoPort.setIdleStep(vk::platform::HeadlessSystem::kFreeRunStep);
  vk::platform::install(&os);
  int rc = 0;
  try {
    rc = printReached(resume ? vk::demo::runDemoResumed(ticks, 20000)
                             : vk::demo::runDemoRewound(ticks[0], ticks[1], 20000));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo_runner: %s\n", e.what());
    rc = 1;
  }
  vk::platform::install(nullptr);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--to-script") == 0) return printScript(argv[2], 60);
  if (const int rc = interruptedRun(argc, argv); rc >= 0) return rc;
  bool dump = false;
  bool summary = false;
  int onlyTick = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dump") == 0) {
      dump = true;
    } else if (std::strcmp(argv[i], "--summary") == 0) {
      summary = true;
    } else if (std::strcmp(argv[i], "--tick") == 0 && i + 1 < argc) {
      onlyTick = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--dump | --tick N] [--summary] | --to-script FILE.VKR | --resume A,B,.. | "
                   "--rewind T,N\n", argv[0]);
      return 2;
    }
  }
  vk::platform::HeadlessPlatform os;
  os.videoPort.setIdleStep(vk::platform::HeadlessSystem::kFreeRunStep);
  vk::platform::install(&os);
  int rc = 0;
  try {
    const vk::demo::DemoRun run = vk::demo::runDemo(20000);
    for (const vk::demo::TickState& t : run.ticks) {
      if (onlyTick != 0 && t.tick != onlyTick) continue;
      if (dump || onlyTick != 0) {
        for (const std::string& line : t.lines) std::printf("%s\n", line.c_str());
      } else {
        std::printf("%d %016" PRIx64 "\n", t.tick, t.hash);
      }
    }
    if (summary) {
      std::fprintf(stderr, "START on demo tick %zu\n", run.ticks.size());
      for (const vk::demo::CastSummary& c : run.cast) {
        if (c.replay < 0) continue;
        std::fprintf(stderr,
                     "replay %2d: %5u frames at START, ends at (%.1f, %.1f), still %d ticks from "
                     "tick %d, %d ticks off stage, %d ticks alive\n",
                     c.replay, c.framesAtStart, c.lastX, c.lastY, c.longestStillTicks, c.stillFrom,
                     c.ticksOffStage, c.ticksAlive);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo_runner: %s\n", e.what());
    rc = 1;
  }
  vk::platform::install(nullptr);
  return rc;
}
