// Save state files. A state is the played stage's start (what its set-up tick found: the scratch
// block, the fades, the players' masks) and the two players' masks on every tick since, with a
// fingerprint of the state they lead to (scenes/save_state.h loads it).
//
// The file: a header naming the program, its build number and the stage, then the state, then a
// 64-bit FNV-1a checksum of everything before it (layout in docs/architecture.md). The reader
// takes bytes already in memory and never trusts them (fuzz/state_fuzzer.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/color.h"
#include "input/controller.h"
#include "scenes/scene_manager.h"

namespace vk {

// The two players' held masks on one tick.
struct TickButtons {
  std::uint16_t held[2] = {0, 0};
};

// The played stage as its set-up tick finds it, before that tick's poll.
struct StageStart {
  SceneScratch scratch{};
  std::uint32_t fadeFlags = 0;
  Color tint;
  Color overlay;
  Controller::InputState players[2];
};

struct SaveState {
  StageStart start;
  std::vector<TickButtons> ticks;  // from the set-up tick on
  std::uint64_t fingerprint = 0;   // stateFingerprint() after the last tick
};

// The longest play a state holds: an hour of ticks.
inline constexpr std::size_t MAX_STATE_TICKS = 60 * 60 * 60;
inline constexpr char STATE_MAGIC[8] = {'V', 'K', 'S', 'T', 'A', 'T', 'E', '\0'};
inline constexpr std::uint32_t STATE_FORMAT = 1;
inline constexpr std::size_t STATE_HEADER_SIZE = 350;
inline constexpr std::size_t STATE_CHECKSUM_SIZE = 8;

// Why a state is not loaded.
enum class StateRefusal {
  None,
  Missing,       // no file in the slot
  Truncated,     // shorter than its header or its tick count says
  Damaged,       // not a state file, or its checksum or size does not match
  OtherProgram,
  OtherBuild,
  OtherStage,
  NoPlayback,    // the ticks did not give the saved state back here
};

// The text shown on screen for a refusal (capitals, the program font's characters).
const char* refusalText(StateRefusal refusal);

// What the file must name to be loaded here.
struct StateOrigin {
  const char* program;
  std::int32_t build;
  std::int32_t stage;
};

std::vector<std::uint8_t> encodeSaveState(const SaveState& state, const StateOrigin& origin);
// Reads a state file's bytes; StateRefusal::None and the state filled when it can be loaded here.
StateRefusal decodeSaveState(const std::uint8_t* data, std::size_t size, const StateOrigin& origin,
                             SaveState& state);

std::uint64_t fnv1a64(const std::uint8_t* data, std::size_t size);

}  // namespace vk
