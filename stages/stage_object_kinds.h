// The stage object classes by the names stage descriptions give them, the sprite archive each one
// draws from, and the creation parameters each one refuses. The stage set-up, the stage compiler
// and the run-time stage builder read this one table, so a class a description may name is a
// class the program can create.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stages/stage_info.h"

namespace vk {

struct StageObjectClass {
  std::string_view name;       // as a description's `object` line writes it
  const char* archivePath;     // the sprite archive it needs loaded, or null
};

// In the order of StageObjectKind.
inline constexpr std::array<StageObjectClass, static_cast<std::size_t>(StageObjectKind::Count)>
    STAGE_OBJECT_CLASSES = {{
        {"PathSwitcher", nullptr},
        {"RollTrigger", nullptr},
        {"MovingPlatform", "data/kpa/vkx_platforms.kpa"},
        {"SolidBlock", "data/kpa/vkx_solids.kpa"},
        {"Bridge", "data/kpa/vkx_bridges.kpa"},
        {"FlipLauncher", nullptr},
        {"Spring", "data/kpa/vkx_springs.kpa"},
        {"ChainPlatform", "data/kpa/vkx_chains.kpa"},
        {"Decoration", "data/kpa/vkx_pindrake.kpa"},
    }};

// The sprite archives in the order a stage loads them (each stage loads those its objects need).
inline constexpr std::array<const char*, 6> STAGE_OBJECT_ARCHIVE_ORDER = {
    "data/kpa/vkx_platforms.kpa", "data/kpa/vkx_solids.kpa", "data/kpa/vkx_bridges.kpa",
    "data/kpa/vkx_springs.kpa",   "data/kpa/vkx_chains.kpa", "data/kpa/vkx_pindrake.kpa"};

inline std::optional<StageObjectKind> stageObjectKindNamed(std::string_view name) {
  for (std::size_t i = 0; i < STAGE_OBJECT_CLASSES.size(); ++i) {
    if (STAGE_OBJECT_CLASSES[i].name == name) return static_cast<StageObjectKind>(i);
  }
  return std::nullopt;
}

inline const StageObjectClass& stageObjectClass(StageObjectKind kind) {
  return STAGE_OBJECT_CLASSES[static_cast<std::size_t>(kind)];
}

// The classes a description may name, for messages: "PathSwitcher, RollTrigger, ...".
inline std::string stageObjectClassList() {
  std::string list;
  for (const StageObjectClass& c : STAGE_OBJECT_CLASSES) {
    if (!list.empty()) list += ", ";
    list += c.name;
  }
  return list;
}

// Why the object's constructor would refuse this parameter, or an empty string when it takes it.
// A bridge (not an end post, bit 31) and a chain platform count their logs or links in bits 0..30
// and need at least two.
inline std::string stageObjectParamProblem(StageObjectKind kind, std::uint32_t param) {
  const std::uint32_t count = param & 0x7FFFFFFFu;
  if (kind == StageObjectKind::Bridge && (param & 0x80000000u) == 0 && count < 2) {
    return "a Bridge needs at least 2 logs (bits 0..30 of its parameter), not " +
           std::to_string(count) + "; bit 31 makes it an end post";
  }
  if (kind == StageObjectKind::ChainPlatform && count < 2) {
    return "a ChainPlatform needs at least 2 links (bits 0..30 of its parameter), not " +
           std::to_string(count);
  }
  return {};
}

}  // namespace vk
