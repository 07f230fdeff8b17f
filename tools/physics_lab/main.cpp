// physics_lab: runs one character over a terrain file (with its stage objects) headless and
// prints a per-tick trace; or, as the stage lab, runs a real stage of this build with all its
// objects.
//
//   physics_lab TERRAIN (--record FILE.VKR | --script FILE) [--ticks N] [--rokko]
//               [--start X Y] [--events] [--events-only] [--objects] [--flip-gravity T]...
//               [--rings N] [--music N] [--archives BUILD_DIR]
//   physics_lab --stage N [--build NAME] [--archive FILE.kpa] [--data DIR] [--flags F]
//               (--record FILE.VKR | --script FILE) [--player2 FILE] [--ticks N]
//   physics_lab --write-record SCRIPT OUT.VKR   converts an input script into a recording
//   physics_lab --write-synthetic-stages DIR [KPA]  writes made-up archives of this build's
//                          stages (flat floors, plain pictures) into DIR/data/kpa, with the object
//                          archives copied from KPA (a folder of built ones) or stand-ins
// The trace has one line per tick (see LabSession::traceLine); --events adds the tick-numbered
// events ("land", "leave", "steep", "skid", ...) after it; --objects adds, after each tick's line,
// the stage objects' line (see LabSession::objectTraceLine). --flip-gravity toggles the
// character's reversed gravity at the start of tick T (repeatable); --rings and --music set the
// stage counters (ring count, stage music byte) before the first tick. --archives loads the built
// character archives from BUILD_DIR/data/kpa (BUILD_DIR: build/<preset>) instead of the stand-in
// scripts. The stage lab prints, per tick, a line per character and per object
// (StageLabSession::traceLines). Each build has its own lab (physics_lab for showcase2x,
// physics_lab_1x, _3x, _4x): SCALE and the stage table are the build's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>
#include <string>

#include <filesystem>

#include "assets/archive_parser.h"
#include "core/build_info.h"
#include "lab_input.h"
#include "lab_session.h"
#include "lab_sprites.h"
#include "lab_stage_archives.h"
#include "lab_terrain.h"
#include "stage_lab.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: physics_lab TERRAIN (--record FILE.VKR | --script FILE) [--ticks N]\n"
               "                   [--rokko] [--start X Y] [--events] [--events-only] [--objects]\n"
               "                   [--flip-gravity T]... [--rings N] [--music N]\n"
               "                   [--archives BUILD_DIR]\n"
               "       physics_lab --stage N [--build NAME] [--archive FILE.kpa] [--data DIR]\n"
               "                   [--flags F] (--record FILE.VKR | --script FILE)\n"
               "                   [--player2 FILE] [--ticks N]\n"
               "       physics_lab --write-record SCRIPT OUT.VKR\n"
               "       physics_lab --write-synthetic-stages DIR [KPA]\n");
  return 2;
}

vk::lab::InputTrack loadTrack(const std::string& path) {
  const bool recording = path.size() > 4 && (path.ends_with(".VKR") || path.ends_with(".vkr"));
  return recording ? vk::lab::loadRecording(path) : vk::lab::loadInputScript(path);
}

// The stage lab: argv[1] is "--stage".
int runStageLab(int argc, char** argv) {
  using namespace vk;
  using namespace vk::lab;
  StageLabOptions options;
  std::string player1Path;
  std::string player2Path;
  std::string dataDir;
  long ticks = -1;
  bool haveStage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (v == nullptr) return usage();
    ++i;
    char* end = nullptr;
    if (arg == "--stage") {
      const long n = std::strtol(v, &end, 10);
      if (*end != '\0' || n < 0 || n > 255) return usage();
      options.stageIndex = static_cast<int>(n);
      haveStage = true;
    } else if (arg == "--build") {
      if (std::string(v) != BUILD.programName) {
        std::fprintf(stderr, "physics_lab: this lab is built for %s; %s has its own lab\n",
                     BUILD.programName, v);
        return 2;
      }
    } else if (arg == "--archive") {
      options.archiveFile = std::filesystem::absolute(v).string();
    } else if (arg == "--data") {
      dataDir = v;
    } else if (arg == "--flags") {
      const long f = std::strtol(v, &end, 0);
      if (*end != '\0' || f < 0 || f > 255) return usage();
      options.sceneFlags = static_cast<std::uint8_t>(f);
    } else if (arg == "--record" || arg == "--script") {
      player1Path = v;
    } else if (arg == "--player2") {
      player2Path = v;
      options.sceneFlags |= 0x80;
    } else if (arg == "--ticks") {
      ticks = std::strtol(v, &end, 10);
      if (*end != '\0' || ticks < 0 || ticks > 10000000) return usage();
    } else {
      return usage();
    }
  }
  if (!haveStage || player1Path.empty()) return usage();
  try {
    const InputTrack input1 = loadTrack(player1Path);
    const InputTrack input2 = player2Path.empty() ? InputTrack{} : loadTrack(player2Path);
    if (!dataDir.empty()) std::filesystem::current_path(dataDir);
    if (ticks < 0) ticks = static_cast<long>(input1.masks.size());
    StageLabSession session(options);
    std::printf("%s: stage %d\n", BUILD.programName, options.stageIndex);
    for (const auto& line : session.traceLines()) std::printf("%s\n", line.c_str());
    for (long t = 0; t < ticks; ++t) {
      const auto at = static_cast<std::size_t>(t);
      session.tick(input1.at(at), input2.at(at));
      for (const auto& line : session.traceLines()) std::printf("%s\n", line.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "physics_lab: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vk;
  using namespace vk::lab;
  if (argc < 2) return usage();
  if (std::strcmp(argv[1], "--stage") == 0) return runStageLab(argc, argv);
  if (std::strcmp(argv[1], "--write-synthetic-stages") == 0) {
    if (argc != 3 && argc != 4) return usage();
    try {
      const std::string built = argc == 4 ? std::filesystem::absolute(argv[3]).string() : "";
      std::filesystem::create_directories(argv[2]);
      std::filesystem::current_path(argv[2]);
      writeStageArchives("", built);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "physics_lab: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "--write-record") == 0) {
    if (argc != 4) return usage();
    try {
      const std::vector<std::uint8_t> bytes = encodeRecording(loadInputScript(argv[2]));
      std::FILE* out = std::fopen(argv[3], "wb");
      if (out == nullptr) throw std::runtime_error(std::string("cannot write ") + argv[3]);
      const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
      if (std::fclose(out) != 0 || !written) throw std::runtime_error("write failed");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "physics_lab: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  std::string terrainPath = argv[1];
  std::string recordPath;
  std::string scriptPath;
  long ticks = -1;
  bool rokko = false;
  bool events = false;
  bool traceLines = true;
  bool objectLines = false;
  bool haveStart = false;
  float startX = 0.0f;
  float startY = 0.0f;
  std::vector<int> gravityFlips;
  long rings = 0;
  long music = 0;
  // A whole number within lo..hi, or false.
  const auto number = [](const char* v, long lo, long hi, long& out) {
    if (v == nullptr) return false;
    char* end = nullptr;
    out = std::strtol(v, &end, 10);
    return *end == '\0' && end != v && out >= lo && out <= hi;
  };
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--record") {
      const char* v = value();
      if (v == nullptr) return usage();
      recordPath = v;
    } else if (arg == "--script") {
      const char* v = value();
      if (v == nullptr) return usage();
      scriptPath = v;
    } else if (arg == "--ticks") {
      const char* v = value();
      if (v == nullptr) return usage();
      char* end = nullptr;
      ticks = std::strtol(v, &end, 10);
      if (*end != '\0' || ticks < 0 || ticks > 10000000) return usage();
    } else if (arg == "--flip-gravity") {
      long t = 0;
      if (!number(value(), 1, 10000000, t)) return usage();
      gravityFlips.push_back(static_cast<int>(t));
    } else if (arg == "--rings") {
      if (!number(value(), 0, 0xFFFFFFFFL, rings)) return usage();
    } else if (arg == "--music") {
      if (!number(value(), 0, 255, music)) return usage();
    } else if (arg == "--archives") {
      const char* v = value();
      if (v == nullptr) return usage();
      useCharacterArchives(v);
    } else if (arg == "--rokko") {
      rokko = true;
    } else if (arg == "--events") {
      events = true;
    } else if (arg == "--events-only") {
      events = true;
      traceLines = false;
    } else if (arg == "--objects") {
      objectLines = true;
    } else if (arg == "--start") {
      const char* x = value();
      const char* y = value();
      if (x == nullptr || y == nullptr) return usage();
      startX = std::strtof(x, nullptr);
      startY = std::strtof(y, nullptr);
      haveStart = true;
    } else {
      return usage();
    }
  }
  if (recordPath.empty() == scriptPath.empty()) return usage();
  try {
    const TerrainFile terrain = loadTerrain(terrainPath);
    const InputTrack input = recordPath.empty() ? loadInputScript(scriptPath) : loadRecording(recordPath);
    if (ticks < 0) ticks = static_cast<long>(input.masks.size());
    RealVec start = haveStart ? RealVec(startX, startY) : terrain.start.value_or(RealVec(100.0f, 100.0f));
    LabSession session(terrain, rokko ? CharacterChoice::Rokko : CharacterChoice::Vesko, start);
    for (int t : gravityFlips) session.flipGravityAt(t);
    session.setRings(static_cast<std::uint32_t>(rings));
    session.setStageMusic(static_cast<std::uint8_t>(music));
    if (traceLines) std::printf("%s\n", LabSession::traceHeader().c_str());
    for (long t = 0; t < ticks; ++t) {
      session.tick(input.at(static_cast<std::size_t>(t)));
      if (traceLines) std::printf("%s\n", session.traceLine().c_str());
      if (objectLines) std::printf("%s\n", session.objectTraceLine().c_str());
    }
    if (events) {
      std::printf("events\n");
      for (const auto& e : session.events()) std::printf("%s\n", e.c_str());
    }
  } catch (const ArchiveLoadError& e) {
    std::fprintf(stderr, "physics_lab: the character archives cannot be loaded (failure %d)\n", e.code);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "physics_lab: %s\n", e.what());
    return 1;
  }
  return 0;
}
