// StageWorld: everything a running stage shares with the objects in it — the terrain (collision
// lists by layer and the stage origin), the stage archive's identifier, the player table and the
// counters the characters share (rings, stage music, the super form's drain timer), and the
// oscillators that moving stage objects follow.
//
// The stage scene owns one for the stage it runs; the physics lab and tests build their own. No
// query reads a global: characters hold a pointer to their world, terrain queries take its terrain.
#pragma once

#include <cstdint>

#include "collision/stage_collision.h"
#include "objects/game_object.h"
#include "objects/oscillator_bank.h"

namespace vk {

// The stage counters the characters share. The stage scene points them into its scratch block,
// where the rest of the game reads them; a world built elsewhere keeps them in its own storage.
struct StageCounters {
  std::uint32_t* ringCount;
  std::uint8_t* stageMusic;  // low 4 bits: the stage's track; bit 7/6: player 1/2 in super form
  std::int32_t* superTicks;  // ticks until the super form drains the next ring
};

struct StageWorld;

// Everything a world holds, by value: the table's and the counters' pointers stay valid for as
// long as the heap objects and the storage they point at (the snapshot's rule: pointers only into
// the heap, the scratch block and load-time data).
struct StageWorldState {
  StageCollision collision;
  std::int32_t archiveId = 0;
  PlayerTable players;
  StageCounters counters{};
  OscillatorBank oscillators;
  std::uint32_t ownRings = 0;
  std::uint8_t ownMusic = 0;
  std::int32_t ownSuperTicks = 0;
};

struct StageWorld {
  StageCollision collision;      // collision source by layer, and the stage origin
  std::int32_t archiveId = 0;    // the stage archive (0: terrain from elsewhere)
  PlayerTable players;
  StageCounters counters{&ownRings, &ownMusic, &ownSuperTicks};
  OscillatorBank oscillators;    // reset at stage set-up, stepped once per tick of play

  StageWorld() = default;
  StageWorld(const StageWorld&) = delete;  // counters may point at the world's own storage
  StageWorld& operator=(const StageWorld&) = delete;

  // Points the counters at storage owned elsewhere (the scene's scratch block).
  void useCounters(std::uint32_t* rings, std::uint8_t* music, std::int32_t* superTicks) {
    counters = StageCounters{rings, music, superTicks};
  }

  StageWorldState captureState() const {
    return StageWorldState{collision, archiveId,  players,      counters,
                           oscillators, ownRings, ownMusic, ownSuperTicks};
  }
  void restoreState(const StageWorldState& state) {
    collision = state.collision;
    archiveId = state.archiveId;
    players = state.players;
    counters = state.counters;
    oscillators = state.oscillators;
    ownRings = state.ownRings;
    ownMusic = state.ownMusic;
    ownSuperTicks = state.ownSuperTicks;
  }

 private:
  std::uint32_t ownRings = 0;
  std::uint8_t ownMusic = 0;
  std::int32_t ownSuperTicks = 0;
};

// A world with no terrain, no players and counters of its own: what a character sees until its
// creator gives it a world.
StageWorld& detachedWorld();

}  // namespace vk
