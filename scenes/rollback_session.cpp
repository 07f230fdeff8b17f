/*
 * Plays a stage between two programs by rollback. Each frame runs the next tick at once; when the
 * far player's mask is missing, it guesses it from their last one. When the real mask differs, it
 * re-runs from the first wrong tick. RollbackSession saves the state before each tick in a ring of
 * ROLLBACK_SLOTS slots through a RollbackSimulation, which EngineSimulation ties to the engine's
 * snapshots, controllers and scene tick, and SoundLedger stops re-run ticks from sounding twice.
 * Packets come in through receive and go out only into a queue that the caller empties with
 * takeOutgoing.
 */
#include "scenes/rollback_session.h"

#include <algorithm>
#include <memory>

#include "input/input_system.h"
#include "scenes/save_state.h"
#include "scenes/scene_manager.h"
#include "scenes/stage_snapshot.h"

namespace vk {

// --- EngineSimulation ---

struct EngineSimulation::Slots {
  // Slot n holds the state before the most recently run tick whose number is n modulo
  // ROLLBACK_SLOTS.
  std::array<StageSnapshot, ROLLBACK_SLOTS> snapshots;
};

// slots_ is owned here and deleted in the destructor.
EngineSimulation::EngineSimulation() : slots_(new Slots) {}
EngineSimulation::~EngineSimulation() { delete slots_; }

// When this is false, frame waits for each real far mask instead of guessing it.
bool EngineSimulation::canPredict() { return stageInPlay(); }

void EngineSimulation::save(int slot) { takeSnapshot(slots_->snapshots[static_cast<std::size_t>(slot)]); }

void EngineSimulation::load(int slot) {
  // The music goes on as it is heard; the keyboard recording is not the session's record.
  restoreSnapshot(slots_->snapshots[static_cast<std::size_t>(slot)], RestoreParts{false, false});
}

void EngineSimulation::advance(std::uint16_t player1, std::uint16_t player2) {
  // A missing controller just drops that player's mask.
  if (Controller* c = InputSystem::player(0)) c->feed(player1);
  if (Controller* c = InputSystem::player(1)) c->feed(player2);
  SceneManager::tick();
}

std::uint64_t EngineSimulation::hash() { return stateFingerprint(); }

std::string EngineSimulation::describe() { return stateListing(); }

// --- SoundLedger ---

void SoundLedger::begin(std::uint32_t tick) {
  // Ticks share entries modulo ROLLBACK_SLOTS. An entry left by another tick, or holding nothing,
  // starts empty; a re-run of the same tick keeps what its earlier runs heard.
  Heard& h = heard_[tick % ROLLBACK_SLOTS];
  if (h.tick != tick || h.calls.empty()) {
    h.tick = tick;
    h.calls.clear();
  }
  // Each earlier call starts unmatched, so it can absorb exactly one identical call in this run.
  h.matched.assign(h.calls.size(), false);
  current_ = &h;
  // Until end(), every sound call of the tick goes through sink instead of straight out.
  SoundSystem::setSink(&SoundLedger::sink, this);
}

void SoundLedger::end() {
  SoundSystem::setSink(nullptr, nullptr);
  current_ = nullptr;
}

void SoundLedger::sink(SoundSystem::Call call, int argument, void* user) {
  static_cast<SoundLedger*>(user)->take(call, argument);
}

void SoundLedger::take(SoundSystem::Call call, int argument) {
  Heard& h = *current_;
  for (std::size_t i = 0; i < h.calls.size(); ++i) {
    // For example, if tick 10 first made one call with argument 0, that same call in a re-run
    // matches and is not performed again; a call that only the re-run makes is performed and
    // logged.
    if (!h.matched[i] && h.calls[i].first == call && h.calls[i].second == argument) {
      h.matched[i] = true;  // made for this tick already: heard once is enough
      return;
    }
  }
  h.calls.emplace_back(call, argument);
  // Marked as matched so that a second identical call in the same run is performed, not absorbed.
  h.matched.push_back(true);
  perform_(call, argument);
}

// --- RollbackSession ---

namespace {

// Far masks accepted ahead of the local side's present; anything further is dropped.
constexpr std::uint32_t kFarAhead = 256;
// Own and far hash checks each keep at most this many entries, dropping the oldest.
constexpr std::size_t kChecksKept = 64;

}  // namespace

// lastPingMs_ starts one interval back, so the first frame sends a Ping at once.
RollbackSession::RollbackSession(RollbackSimulation& simulation, const SessionOptions& options,
                                 std::uint32_t nowMs)
    : sim_(simulation), options_(options), ledger_(options.perform), lastHeardMs_(nowMs),
      lastPingMs_(nowMs - PING_INTERVAL_MS) {
  // Out-of-range options are clamped: the delay to 0..MAX_INPUT_DELAY, and any local player other
  // than 1 becomes 0.
  options_.inputDelay = std::clamp(options_.inputDelay, 0, MAX_INPUT_DELAY);
  options_.localPlayer = options_.localPlayer == 1 ? 1 : 0;
  // The first inputDelay ticks run with no local buttons, so a mask given to frame takes effect
  // inputDelay ticks later.
  local_.assign(static_cast<std::size_t>(options_.inputDelay), 0);
}

std::uint16_t RollbackSession::farMaskFor(std::uint32_t tick) const {
  // far_[t] is the far mask of tick t; the list is in tick order with no gaps.
  if (tick < far_.size()) return far_[tick];
  // Alone, or before any far mask has arrived, the far player is taken to press nothing.
  if (state_ == SessionState::Alone || far_.empty()) return 0;
  return far_.back();  // predicted: the far player holds what they held last
}

void RollbackSession::runTick(std::uint32_t tick, bool again) {
  const std::size_t slot = tick % ROLLBACK_SLOTS;
  // Saved before the tick, so that loading this slot and running again reproduces the tick.
  sim_.save(static_cast<int>(slot));
  const std::uint16_t far = farMaskFor(tick);
  const std::uint16_t local = local_[tick];
  // The guess is kept so that receive can tell whether the real mask differs.
  usedFar_[slot] = far;
  ledger_.begin(tick);
  if (options_.localPlayer == 0) {
    sim_.advance(local, far);
  } else {
    sim_.advance(far, local);
  }
  ledger_.end();
  // The hash of the state after this tick, which confirm reads later.
  hashes_[slot] = sim_.hash();
  if (again) ++resimulated_;
}

void RollbackSession::rollBack() {
  const std::uint32_t from = firstWrong_;
  firstWrong_ = UINT32_MAX;
  // There is nothing to redo when the marked tick has not run yet.
  if (from >= now_) return;
  // This slot holds the state from before tick `from`; every tick from there up to now_-1 is then
  // run again with the masks now known.
  sim_.load(static_cast<int>(from % ROLLBACK_SLOTS));
  for (std::uint32_t t = from; t < now_; ++t) runTick(t, true);
  ++rollbacks_;
}

void RollbackSession::receive(const std::uint8_t* data, std::size_t size, std::uint32_t nowMs) {
  Packet p;
  // Packets that fail to decode are dropped silently, and once alone or desynced every packet is
  // ignored.
  if (decodePacket(data, size, p) != PacketError::None) return;
  if (state_ == SessionState::Alone || state_ == SessionState::Desynced) return;
  lastHeardMs_ = nowMs;
  heard_ = true;
  switch (p.type) {
    case PacketType::Inputs: {
      // The far ack never moves back and never passes the local masks that exist.
      farAck_ = std::max(farAck_, std::min(p.ack, static_cast<std::uint32_t>(local_.size())));
      // far_ grows only in order, so a packet that starts beyond its end is dropped whole.
      if (p.firstTick > far_.size()) break;  // a gap: the masks before it are still to come
      for (std::size_t i = 0; i < p.masks.size(); ++i) {
        const std::uint32_t t = p.firstTick + static_cast<std::uint32_t>(i);
        // Masks already held are skipped, since sendInputs resends every unacknowledged one.
        if (t < far_.size()) continue;
        // Masks more than kFarAhead ticks beyond the local present are not stored; they come again
        // in later packets.
        if (t >= now_ + kFarAhead) break;
        far_.push_back(p.masks[i]);
        // If tick 40 ran with a guessed 0x0001 but the real mask is 0x0003, firstWrong_ becomes
        // 40, unless an earlier tick is already marked.
        if (t < now_ && p.masks[i] != usedFar_[t % ROLLBACK_SLOTS]) firstWrong_ = std::min(firstWrong_, t);
      }
      break;
    }
    case PacketType::Hash:
      compareHash(p.tick, p.hash);
      break;
    case PacketType::Ping: {
      Packet pong;
      pong.type = PacketType::Pong;
      pong.millis = p.millis;
      send(pong);
      break;
    }
    case PacketType::Pong:
      // The echoed time is this side's own nowMs. A difference of a minute or more, which includes
      // an echo that wraps around, is not taken as a round trip.
      if (nowMs - p.millis < 60000u) rtt_ = static_cast<int>(nowMs - p.millis);
      break;
    case PacketType::Leave:
      goAlone("The other player has left");
      break;
    default:
      break;  // greetings belong to the handshake
  }
}

void RollbackSession::compareHash(std::uint32_t tick, std::uint64_t far) {
  // Ticks below confirmed_ have their own hashes here, but only those still in ownChecks_ can be
  // compared.
  if (tick < confirmed_) {
    for (const ConfirmedHash& own : ownChecks_) {
      if (own.tick != tick) continue;
      // Only the first mismatch is acted on; the message and description stay those of that tick.
      if (own.hash != far && state_ != SessionState::Desynced) {
        state_ = SessionState::Desynced;
        message_ = "The two games went out of step at tick " + std::to_string(tick) +
                   ". The session has stopped.";
        if (options_.describeDesync) describeState(tick);
      }
      return;
    }
    return;  // too old to compare
  }
  // A far hash for a tick not yet confirmed here waits in farChecks_.
  farChecks_.push_back(ConfirmedHash{tick, far});
  if (farChecks_.size() > kChecksKept) farChecks_.pop_front();
}

void RollbackSession::confirm() {
  // Alone, every tick that has run is confirmed; otherwise only ticks that have run and whose far
  // mask is known, since no rollback can change those.
  const std::uint32_t limit =
      state_ == SessionState::Alone ? now_ : std::min(static_cast<std::uint32_t>(far_.size()), now_);
  for (; confirmed_ < limit; ++confirmed_) {
    const std::uint32_t t = confirmed_;
    const std::size_t slot = t % ROLLBACK_SLOTS;
    const std::uint64_t hash = hashes_[slot];
    newlyConfirmed_.push_back(ConfirmedHash{t, hash});
    const int local = options_.localPlayer;
    // Both players' masks are kept in tick order, the far one being the mask that tick actually
    // ran with.
    confirmedMasks_[local].push_back(local_[t]);
    confirmedMasks_[1 - local].push_back(usedFar_[slot]);
    // With a HASH_INTERVAL of 60, for instance, the hashes of ticks 59, 119 and so on are sent;
    // alone, none are.
    if (state_ == SessionState::Alone || (t + 1) % HASH_INTERVAL != 0) continue;
    Packet p;
    p.type = PacketType::Hash;
    p.tick = t;
    p.hash = hash;
    send(p);
    ownChecks_.push_back(ConfirmedHash{t, hash});
    if (ownChecks_.size() > kChecksKept) ownChecks_.pop_front();
    for (auto it = farChecks_.begin(); it != farChecks_.end(); ++it) {
      if (it->tick != t) continue;
      const std::uint64_t far = it->hash;
      farChecks_.erase(it);
      compareHash(t, far);
      break;
    }
  }
}

int RollbackSession::frame(std::uint16_t localMask, std::uint32_t nowMs) {
  // A desynced session runs no further tick and sends nothing.
  if (state_ == SessionState::Desynced) return 0;
  // Until the first packet arrives, the far side gets the first-contact timeout instead.
  const std::uint32_t timeout = heard_ ? LEAVE_TIMEOUT_MS : FIRST_CONTACT_TIMEOUT_MS;
  if (state_ != SessionState::Alone && nowMs - lastHeardMs_ > timeout) {
    goAlone("The other player has left");
  }
  if (state_ != SessionState::Alone && nowMs - lastPingMs_ >= PING_INTERVAL_MS) {
    lastPingMs_ = nowMs;
    Packet ping;
    ping.type = PacketType::Ping;
    ping.millis = nowMs;
    send(ping);
  }
  const std::size_t wanted = now_ + static_cast<std::size_t>(options_.inputDelay) + 1;
  // With delay 2, local_ starts at size 2 and wanted is 3 at now_ 0, so the first mask becomes
  // tick 2's. While no tick runs, local_ already has its wanted masks, so later frames' masks are
  // not kept.
  if (local_.size() < wanted) local_.push_back(static_cast<std::uint16_t>(localMask & BUTTON_BITS));

  // The rollback comes before the new tick, so that tick runs on the corrected state.
  if (firstWrong_ < now_) rollBack();
  firstWrong_ = UINT32_MAX;

  bool run = true;
  if (state_ != SessionState::Alone) {
    const std::uint32_t known = static_cast<std::uint32_t>(far_.size());
    // Running ROLLBACK_WINDOW ticks past the last known far mask stalls the session instead of
    // guessing further.
    const bool tooFarBehind = now_ >= known + ROLLBACK_WINDOW;
    // A tick that is never undone waits for the far mask it needs.
    const bool mustKnow = now_ >= known && !sim_.canPredict();
    run = !tooFarBehind && !mustKnow;
    if (tooFarBehind) {
      state_ = SessionState::Stalled;
      message_ = "Waiting for the other player";
    } else if (state_ == SessionState::Stalled) {
      state_ = SessionState::Running;
      message_.clear();
    }
  }
  if (run) {
    runTick(now_, false);
    ++now_;
  }
  // Confirming and sending come after the tick, so this frame's local mask goes out in this
  // frame's packet.
  confirm();
  if (state_ != SessionState::Alone && state_ != SessionState::Desynced) sendInputs();
  return run ? 1 : 0;
}

void RollbackSession::sendInputs() {
  Packet p;
  p.type = PacketType::Inputs;
  // The ack is the first far tick missing here.
  p.ack = static_cast<std::uint32_t>(far_.size());
  // Every mask the far side has not acknowledged, so a lost packet costs nothing; with all of them
  // acknowledged, the last one again.
  const std::uint32_t sent = static_cast<std::uint32_t>(local_.size());
  if (sent == 0) return;
  // With ten local masks and farAck_ 4, ticks 4..9 are sent; with farAck_ 10, only tick 9 is sent.
  // No packet holds more than MAX_PACKET_INPUTS masks.
  p.firstTick = std::min(farAck_, sent - 1);
  const std::uint32_t count = std::min<std::uint32_t>(sent - p.firstTick, MAX_PACKET_INPUTS);
  p.masks.assign(local_.begin() + p.firstTick, local_.begin() + p.firstTick + count);
  send(p);
}

// Packets are only queued here; the caller sends what takeOutgoing hands over.
void RollbackSession::send(const Packet& p) { outgoing_.push_back(encodePacket(p)); }

std::vector<std::vector<std::uint8_t>> RollbackSession::takeOutgoing() {
  std::vector<std::vector<std::uint8_t>> out;
  // The swap hands the whole queue to the caller and leaves it empty.
  out.swap(outgoing_);
  return out;
}

std::vector<ConfirmedHash> RollbackSession::takeConfirmedHashes() {
  std::vector<ConfirmedHash> out;
  out.swap(newlyConfirmed_);
  return out;
}

void RollbackSession::describeState(std::uint32_t tick) {
  // The state after the tick is the one kept before the next; the slot of the present is free
  // (it holds a state older than any rollback) to keep the present while that one is described.
  const std::uint32_t after = tick + 1;
  // Only a state still in the ring can be shown. For example, with now_ 100 and tick 95, the slot
  // of tick 96 holds the state from after tick 95, as long as ROLLBACK_SLOTS is above 4.
  if (after < now_ && now_ - after < ROLLBACK_SLOTS) {
    const int spare = static_cast<int>(now_ % ROLLBACK_SLOTS);
    sim_.save(spare);
    sim_.load(static_cast<int>(after % ROLLBACK_SLOTS));
    desyncState_ = sim_.describe();
    sim_.load(spare);
    desyncStateTick_ = tick;
  } else {
    // Otherwise the present state is described and labelled with the last tick run.
    desyncState_ = sim_.describe();
    desyncStateTick_ = now_ - 1;
  }
}

void RollbackSession::goAlone(const std::string& message) {
  if (state_ == SessionState::Alone || state_ == SessionState::Desynced) return;
  state_ = SessionState::Alone;
  message_ = message;
  // Any pending rollback is dropped, and from here unknown far masks read as zero.
  firstWrong_ = UINT32_MAX;
}

void RollbackSession::leave() {
  if (state_ == SessionState::Alone || state_ == SessionState::Desynced) return;
  Packet p;
  p.type = PacketType::Leave;
  send(p);
  // The Leave stays queued for takeOutgoing after the session goes alone; unlike goAlone, the
  // message is cleared.
  state_ = SessionState::Alone;
  message_.clear();
}

// Lets a caller that learns in some other way that the far side is gone end the session the same
// way a received Leave does.
void RollbackSession::farGone() { goAlone("The other player has left"); }

}  // namespace vk
