// RollbackSession: one side of a stage played by two programs over a network. The session never
// waits for the far player's input: it runs each tick with the far mask it has or, missing it, the
// last one it had (prediction), keeps the state before each of the last ticks, and when a far mask
// arrives that differs from the one a tick ran with, goes back to that tick and runs it and every
// later tick again within the same frame. The local player's mask is taken `inputDelay` ticks
// ahead of the tick it is for, which gives the far mask that much time to arrive.
//
// A tick is confirmed once both masks it ran with are the players' own; its hash then goes into
// confirmedHashes(), and once a second the two sides compare one. Sound calls a re-run tick makes
// again are not heard again (SoundLedger below). The session holds no socket: packets come in
// through receive() and go out through takeOutgoing().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "scenes/online_packet.h"

namespace vk {

// What the session drives: the engine's stage (EngineSimulation) or, in tests, a model of one.
class RollbackSimulation {
 public:
  virtual ~RollbackSimulation() = default;
  // False while the next tick must not be run on a predicted mask (it is never undone): the
  // stage's set-up and leaving, which load and release its archives.
  virtual bool canPredict() = 0;
  // The state before a tick, kept in one of ROLLBACK_SLOTS slots and put back.
  virtual void save(int slot) = 0;
  virtual void load(int slot) = 0;
  // One tick with the two players' masks.
  virtual void advance(std::uint16_t player1, std::uint16_t player2) = 0;
  // A hash of the state after the last tick (no addresses in it).
  virtual std::uint64_t hash() = 0;
  // The state after the last tick as text, to compare with the other side's after a mismatch.
  virtual std::string describe() = 0;
};

// The stage the scene system runs, over InputSystem's two players and stage snapshots.
class EngineSimulation final : public RollbackSimulation {
 public:
  EngineSimulation();
  ~EngineSimulation() override;
  bool canPredict() override;
  void save(int slot) override;
  void load(int slot) override;
  void advance(std::uint16_t player1, std::uint16_t player2) override;
  std::uint64_t hash() override;
  std::string describe() override;

 private:
  struct Slots;
  Slots* slots_;
};

// The ticks the session can go back: a far mask later than this stops the local side (stall).
inline constexpr int ROLLBACK_WINDOW = 8;
inline constexpr int ROLLBACK_SLOTS = 16;
inline constexpr int DEFAULT_INPUT_DELAY = 2;
// Both sides compare the hash of every 60th confirmed tick.
inline constexpr int HASH_INTERVAL = 60;
// No packet for this long: the other player has left. Before the first packet the other program
// may still be starting up, and has longer.
inline constexpr std::uint32_t LEAVE_TIMEOUT_MS = 5000;
inline constexpr std::uint32_t FIRST_CONTACT_TIMEOUT_MS = 20000;
inline constexpr std::uint32_t PING_INTERVAL_MS = 500;

// The sound calls of the ticks that may run again. A tick's calls the first time it runs are
// made; when it runs again, each call it makes that was made for it before is dropped, and only
// calls it did not make before are made (late, but once). Calls a re-run no longer makes cannot
// be taken back and are left to end.
class SoundLedger {
 public:
  using Perform = void (*)(SoundSystem::Call call, int argument);
  explicit SoundLedger(Perform perform = &SoundSystem::perform) : perform_(perform) {}
  // Diverts the sound system's calls to the ledger for the given tick until end().
  void begin(std::uint32_t tick);
  void end();

 private:
  struct Heard {
    std::uint32_t tick = 0;
    std::vector<std::pair<SoundSystem::Call, int>> calls;  // made so far for that tick
    std::vector<bool> matched;                             // by the run going on now
  };
  static void sink(SoundSystem::Call call, int argument, void* user);
  void take(SoundSystem::Call call, int argument);
  Perform perform_;
  std::array<Heard, ROLLBACK_SLOTS> heard_{};
  Heard* current_ = nullptr;
};

enum class SessionState {
  Running,
  Stalled,   // the far masks lag more than the window: the local side waits for them
  Alone,     // the other player has left: the local player plays on with the far player idle
  Desynced,  // the two sides' confirmed states differ: the session stops
};

struct SessionOptions {
  int localPlayer = 0;  // 0: the host plays player 1; 1: the joiner plays player 2
  int inputDelay = DEFAULT_INPUT_DELAY;
  SoundLedger::Perform perform = &SoundSystem::perform;
  // At a mismatch, keep the local state of the mismatched tick as text (debug builds do).
  bool describeDesync = false;
};

struct ConfirmedHash {
  std::uint32_t tick;
  std::uint64_t hash;
};

class RollbackSession {
 public:
  RollbackSession(RollbackSimulation& simulation, const SessionOptions& options,
                  std::uint32_t nowMs);

  // A packet from the other side; anything not valid is dropped.
  void receive(const std::uint8_t* data, std::size_t size, std::uint32_t nowMs);
  // One frame of the main loop: takes the local mask, goes back and re-runs ticks a late far mask
  // makes wrong, and runs the next tick unless stalled. Returns how many ticks ran for the present
  // (0 or 1); the state is then the present's.
  int frame(std::uint16_t localMask, std::uint32_t nowMs);
  // The packets to send since the last call.
  std::vector<std::vector<std::uint8_t>> takeOutgoing();
  // Ends the session from this side: a Leave packet goes out and the local player plays alone.
  void leave();
  // The other side is gone (the transport says so): the local player plays alone.
  void farGone();

  SessionState state() const { return state_; }
  // The text for the player while not Running ("" while running).
  const std::string& message() const { return message_; }
  std::uint32_t tick() const { return now_; }            // ticks run
  std::uint32_t confirmedTicks() const { return confirmed_; }
  std::uint32_t rollbacks() const { return rollbacks_; }  // goings-back so far
  std::uint32_t resimulatedTicks() const { return resimulated_; }
  int rttMs() const { return rtt_; }                      // -1 until measured
  std::uint32_t lastHeardMs() const { return lastHeardMs_; }  // the last packet's time (or the start)
  // Hashes of confirmed ticks, oldest first, taken out by the caller.
  std::vector<ConfirmedHash> takeConfirmedHashes();
  // The masks of confirmed ticks, player 1 and player 2, from tick 0 on (for the recordings).
  const std::vector<std::uint16_t>& confirmedMasks(int player) const { return confirmedMasks_[player]; }
  // With describeDesync, once Desynced: the local state (RollbackSimulation::describe) after the
  // mismatched tick while its snapshot was still kept, else after the last tick run; and that tick.
  const std::string& desyncState() const { return desyncState_; }
  std::uint32_t desyncStateTick() const { return desyncStateTick_; }

 private:
  std::uint16_t farMaskFor(std::uint32_t tick) const;
  void runTick(std::uint32_t tick, bool again);
  void rollBack();
  void confirm();
  void compareHash(std::uint32_t tick, std::uint64_t far);
  void send(const Packet& p);
  void sendInputs();
  void goAlone(const std::string& message);
  void describeState(std::uint32_t tick);

  RollbackSimulation& sim_;
  SessionOptions options_;
  SoundLedger ledger_;
  SessionState state_ = SessionState::Running;
  std::string message_;
  std::uint32_t now_ = 0;                 // the next tick to run
  std::uint32_t confirmed_ = 0;           // ticks confirmed
  std::vector<std::uint16_t> local_;      // local masks by tick (delay zeros first)
  std::vector<std::uint16_t> far_;        // far masks received, ticks 0.. in order
  std::uint32_t farAck_ = 0;              // how many of local_ the far side has
  std::uint32_t firstWrong_ = UINT32_MAX;  // earliest run tick whose far mask proved wrong
  std::array<std::uint16_t, ROLLBACK_SLOTS> usedFar_{};  // the far mask each kept tick ran with
  std::array<std::uint64_t, ROLLBACK_SLOTS> hashes_{};   // the state after each kept tick
  std::vector<ConfirmedHash> newlyConfirmed_;
  std::deque<ConfirmedHash> ownChecks_;   // our hashes of the compared ticks, recent ones
  std::deque<ConfirmedHash> farChecks_;   // theirs, not yet confirmed here
  std::vector<std::uint16_t> confirmedMasks_[2];
  std::vector<std::vector<std::uint8_t>> outgoing_;
  std::uint32_t lastHeardMs_ = 0;
  bool heard_ = false;                    // a packet has come since the start
  std::uint32_t lastPingMs_ = 0;
  std::uint32_t rollbacks_ = 0;
  std::uint32_t resimulated_ = 0;
  int rtt_ = -1;
  std::string desyncState_;
  std::uint32_t desyncStateTick_ = 0;
};

}  // namespace vk
