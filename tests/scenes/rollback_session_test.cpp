// Online play without a network: two RollbackSessions in one process, their packets carried by a
// relay that delays (20-150 ms, so packets overtake each other) and drops 5% of them. Over the
// real stage (showcase2x's stage 1 with two players) the confirmed hash of every tick must be the
// same on both sides and the same as a plain run of the two input scripts; over a small model of a
// game, the faults (a peer that leaves, goes silent, lags, sends rubbish, or disagrees) end as
// they should, sounds of re-run ticks are heard once, and the handshake refuses a mismatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "input/replay_controller.h"
#include "scenes/licence_scene.h"
#include "scenes/online_handshake.h"
#include "scenes/rollback_session.h"
#include "scenes/save_state.h"
#include "scenes/scene_fixture.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_snapshot.h"

namespace vk {
namespace {

// Carries packets between side 0 and side 1 with a delay of 20-150 ms each, dropping 5%.
class Relay {
 public:
  explicit Relay(std::uint32_t seed, int dropPercent = 5) : rng_(seed), drop_(dropPercent) {}
  void send(int from, std::vector<std::vector<std::uint8_t>> packets, std::uint32_t now) {
    for (auto& bytes : packets) {
      if (static_cast<int>(rng_() % 100) < drop_ || cut_) continue;
      const std::uint32_t at = now + extra_ + 20 + static_cast<std::uint32_t>(rng_() % 131);
      flights_.emplace(std::make_pair(at, order_++), Flight{1 - from, std::move(bytes)});
    }
  }
  // Hands every packet due by `now` to its side, in the order of arrival.
  void deliver(std::uint32_t now, const std::function<void(int, const std::vector<std::uint8_t>&)>& to) {
    while (!flights_.empty() && flights_.begin()->first.first <= now) {
      const Flight f = std::move(flights_.begin()->second);
      flights_.erase(flights_.begin());
      to(f.to, f.bytes);
    }
  }
  void cut(bool on) { cut_ = on; }            // every packet lost from now on
  void addDelay(std::uint32_t ms) { extra_ = ms; }

 private:
  struct Flight {
    int to;
    std::vector<std::uint8_t> bytes;
  };
  std::mt19937 rng_;
  int drop_;
  bool cut_ = false;
  std::uint32_t extra_ = 0;
  std::uint64_t order_ = 0;
  std::map<std::pair<std::uint32_t, std::uint64_t>, Flight> flights_;
};

std::uint32_t frameMillis(int frame) { return static_cast<std::uint32_t>(frame) * 50u / 3u; }

// A side's scripted player: a mask held for 5 to 44 ticks, then another, from a seeded sequence.
class Script {
 public:
  explicit Script(std::uint32_t seed) : rng_(seed) {}
  std::uint16_t at(std::uint32_t tick) {
    static const std::uint16_t kMasks[] = {
        static_cast<std::uint16_t>(button::RIGHT), static_cast<std::uint16_t>(button::RIGHT | button::A),
        static_cast<std::uint16_t>(button::LEFT), static_cast<std::uint16_t>(button::LEFT | button::A),
        static_cast<std::uint16_t>(button::A), 0, static_cast<std::uint16_t>(button::DOWN),
        static_cast<std::uint16_t>(button::DOWN | button::B)};
    while (masks_.size() <= tick) {
      const std::uint16_t m = kMasks[rng_() % 8];
      const std::size_t hold = 5 + rng_() % 40;
      masks_.insert(masks_.end(), hold, m);
    }
    return masks_[tick];
  }

 private:
  std::mt19937 rng_;
  std::vector<std::uint16_t> masks_;
};

// Two sessions and a relay, run frame by frame. `before(frame)` lets a case act on a frame.
struct Pair {
  Pair(RollbackSimulation& a, RollbackSimulation& b, std::uint32_t seed, SessionOptions base = {},
       int dropPercent = 5)
      : relay(seed, dropPercent), scripts{Script(seed * 3 + 1), Script(seed * 7 + 2)} {
    SessionOptions o = base;
    o.localPlayer = 0;
    sides[0] = std::make_unique<RollbackSession>(a, o, 0);
    o.localPlayer = 1;
    sides[1] = std::make_unique<RollbackSession>(b, o, 0);
  }
  // One frame of side i at `frame`: deliveries, the frame, the sends. `silent` sides send nothing.
  void frameOf(int i, int frame) {
    const std::uint32_t now = frameMillis(frame);
    relay.deliver(now, [&](int to, const std::vector<std::uint8_t>& b) {
      if (!gone[to]) sides[to]->receive(b.data(), b.size(), now);
    });
    if (gone[i]) return;
    RollbackSession& s = *sides[i];
    const std::uint32_t forTick = s.tick() + static_cast<std::uint32_t>(DEFAULT_INPUT_DELAY);
    s.frame(scripts[i].at(forTick), now);
    auto out = s.takeOutgoing();
    if (!silent[i]) relay.send(i, std::move(out), now);
    for (const ConfirmedHash& h : s.takeConfirmedHashes()) hashes[i].push_back(h);
  }
  Relay relay;
  Script scripts[2];
  std::unique_ptr<RollbackSession> sides[2];
  std::vector<ConfirmedHash> hashes[2];
  bool silent[2] = {false, false};
  bool gone[2] = {false, false};  // the side's program has ended: it neither runs nor receives
};

// --- The real stage ---

class RollbackStageTest : public testing_support::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    ASSERT_TRUE(testing_support::startHeadlessEngine());
    ASSERT_TRUE(testing_support::startScenesWith(player1, player2));
    std::filesystem::create_directory_symlink(VESKORUN_DATA_DIR, "data");
    loadProgramFont();
    SceneManager& m = SceneManager::instance();
    m.scratch->stageIndex = 1;
    m.scratch->sceneFlags = TWO_PLAYERS;
    testing_support::enterScene(&StageScene, &drawBlack);
    for (int i = 0; i < 200 && m.phase != 2; ++i) SceneManager::tick();
    ASSERT_EQ(m.phase, 2);
    ASSERT_TRUE(takeSnapshot(start));
  }
  void TearDown() override {
    testing_support::stopScenes();
    testing_support::stopHeadlessEngine();
    HeadlessRun::TearDown();
  }

  NullController player1;
  NullController player2;
  StageSnapshot start;
};

// One engine for two sides: each side's present is put back before its frame and kept after it.
class SharedEngineSide final : public RollbackSimulation {
 public:
  explicit SharedEngineSide(const StageSnapshot& from) : live_(from) {}
  void enter() { ASSERT_TRUE(restoreSnapshot(live_, RestoreParts{false, false})); }
  void leave() { ASSERT_TRUE(takeSnapshot(live_)); }
  bool canPredict() override { return engine_.canPredict(); }
  void save(int slot) override { engine_.save(slot); }
  void load(int slot) override { engine_.load(slot); }
  void advance(std::uint16_t p1, std::uint16_t p2) override { engine_.advance(p1, p2); }
  std::uint64_t hash() override { return engine_.hash(); }
  std::string describe() override { return engine_.describe(); }

 private:
  StageSnapshot live_;
  EngineSimulation engine_;
};

TEST_F(RollbackStageTest, TwoSidesOverABadNetworkConfirmTheHashesOfAPlainRun) {
  constexpr std::uint32_t kTicks = 10000;
  SharedEngineSide a(start);
  SharedEngineSide b(start);
  Pair pair(a, b, 30);
  SharedEngineSide* sides[2] = {&a, &b};
  int frame = 0;
  for (; frame < 40000; ++frame) {
    if (pair.hashes[0].size() >= kTicks && pair.hashes[1].size() >= kTicks) break;
    for (int i = 0; i < 2; ++i) {
      sides[i]->enter();
      pair.frameOf(i, frame);
      sides[i]->leave();
    }
  }
  ASSERT_GE(pair.hashes[0].size(), kTicks);
  ASSERT_GE(pair.hashes[1].size(), kTicks);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pair.sides[i]->state(), SessionState::Running);
    // The network made the sessions go back (the scripts change their masks every 25 ticks on
    // average, each change a guess that can prove wrong), often several ticks at once.
    EXPECT_GT(pair.sides[i]->rollbacks(), kTicks / 40);
    EXPECT_GT(pair.sides[i]->resimulatedTicks(), 2 * pair.sides[i]->rollbacks());
  }
  EXPECT_LT(frame, static_cast<int>(kTicks) * 3 / 2);

  // The plain run of the confirmed masks, which are the two scripts delayed by the input delay.
  ASSERT_TRUE(restoreSnapshot(start, RestoreParts{false, false}));
  Script p1(30 * 3 + 1);
  Script p2(30 * 7 + 2);
  EngineSimulation plain;
  const auto& masks1 = pair.sides[0]->confirmedMasks(0);
  const auto& masks2 = pair.sides[1]->confirmedMasks(1);
  for (std::uint32_t t = 0; t < kTicks; ++t) {
    const std::uint16_t m1 = t < DEFAULT_INPUT_DELAY ? 0 : p1.at(t);
    const std::uint16_t m2 = t < DEFAULT_INPUT_DELAY ? 0 : p2.at(t);
    ASSERT_EQ(masks1[t], m1) << "tick " << t;
    ASSERT_EQ(masks2[t], m2) << "tick " << t;
    ASSERT_EQ(pair.sides[1]->confirmedMasks(0)[t], m1) << "tick " << t;
    plain.advance(m1, m2);
    const std::uint64_t h = plain.hash();
    ASSERT_EQ(pair.hashes[0][t].tick, t);
    ASSERT_EQ(pair.hashes[0][t].hash, h) << "host, tick " << t;
    ASSERT_EQ(pair.hashes[1][t].hash, h) << "joiner, tick " << t;
  }
  EXPECT_TRUE(stageInPlay());  // the scripts kept both players in the stage throughout

  // The session's recordings (a record where a player's mask changes, at its tick), read back
  // by replays as --replay and --replay2 do, give every tick its masks again: the same hashes.
  // (The stage's characters keep the controllers they were set up with: the replays' masks go
  // to those.)
  std::vector<std::uint8_t> bytes[2];
  for (int i = 0; i < 2; ++i) {
    std::uint16_t last = 0;
    const auto& masks = pair.sides[0]->confirmedMasks(i);
    for (std::uint32_t t = 0; t < kTicks; ++t) {
      if (masks[t] == last) continue;
      last = masks[t];
      for (std::uint32_t word : {t, static_cast<std::uint32_t>(last)}) {
        for (int b = 0; b < 4; ++b) bytes[i].push_back(static_cast<std::uint8_t>(word >> (8 * b)));
      }
    }
  }
  ReplayController replay1(bytes[0].data(), bytes[0].size());
  ReplayController replay2(bytes[1].data(), bytes[1].size());
  replay1.startRecording();
  replay2.startRecording();
  ASSERT_TRUE(restoreSnapshot(start, RestoreParts{false, false}));
  for (std::uint32_t t = 0; t < kTicks; ++t) {
    replay1.poll();
    replay2.poll();
    plain.advance(static_cast<std::uint16_t>(replay1.held()), static_cast<std::uint16_t>(replay2.held()));
    ASSERT_EQ(plain.hash(), pair.hashes[1][t].hash) << "replayed, tick " << t;
  }
}

// The text a mismatch writes: the same state lists the same, a tick that moves the players lists
// differently in the values that moved, and every line is a name and whole bytes in hex.
TEST_F(RollbackStageTest, TheStateListingFollowsTheState) {
  EngineSimulation engine;
  const std::string before = engine.describe();
  ASSERT_EQ(before.rfind("scratch ", 0), 0u);
  engine.advance(static_cast<std::uint16_t>(button::RIGHT), static_cast<std::uint16_t>(button::LEFT));
  engine.advance(static_cast<std::uint16_t>(button::RIGHT), static_cast<std::uint16_t>(button::LEFT));
  const std::string after = engine.describe();
  EXPECT_NE(after, before);
  ASSERT_TRUE(restoreSnapshot(start, RestoreParts{false, false}));
  EXPECT_EQ(engine.describe(), before);
  std::size_t lines = 0;
  std::size_t differ = 0;
  std::size_t at = 0;
  std::size_t atAfter = 0;
  while (at < before.size()) {
    const std::size_t end = before.find('\n', at);
    const std::size_t endAfter = after.find('\n', atAfter);
    ASSERT_NE(end, std::string::npos);
    const std::string line = before.substr(at, end - at);
    const std::size_t hex = line.find_last_of(' ') + 1;
    EXPECT_GT(hex, 1u) << line;
    EXPECT_EQ((line.size() - hex) % 2, 0u) << line;
    EXPECT_EQ(line.find_first_not_of("0123456789abcdef", hex), std::string::npos) << line;
    if (line != after.substr(atAfter, endAfter - atAfter)) ++differ;
    ++lines;
    at = end + 1;
    atAfter = endAfter + 1;
  }
  // Two players that ran two ticks: at least their positions and speeds changed, not everything.
  EXPECT_GE(differ, 4u);
  EXPECT_LT(differ, lines / 2);
}

// --- A model of a game: fast, and with sounds of its own ---

// Two runners on a line; the state's hash mixes positions and ticks. Pressing A (player 2) plays
// effect 1; player 1 landing on a multiple of 50 plays effect 2.
class ModelGame final : public RollbackSimulation {
 public:
  bool canPredict() override { return true; }
  void save(int slot) override { slots_[static_cast<std::size_t>(slot)] = s_; }
  void load(int slot) override { s_ = slots_[static_cast<std::size_t>(slot)]; }
  void advance(std::uint16_t p1, std::uint16_t p2) override {
    const auto step = [](std::uint16_t m) {
      return ((m & button::RIGHT) != 0 ? 1 : 0) - ((m & button::LEFT) != 0 ? 1 : 0) + ((m & button::A) != 0 ? 2 : 0);
    };
    s_.x[0] += step(p1);
    s_.x[1] += step(p2);
    if (tickOut != nullptr) *tickOut = s_.tick;
    if ((p2 & button::A) != 0 && (s_.held2 & button::A) == 0) SoundSystem::playEffect(1);
    if (s_.x[0] % 50 == 0 && step(p1) != 0) SoundSystem::playEffect(2);
    s_.held2 = p2;
    ++s_.tick;
    s_.hash = (s_.hash ^ static_cast<std::uint64_t>(s_.x[0] * 31 + s_.x[1])) * 0x100000001B3ull;
    if (s_.tick == faultAt) s_.hash ^= 1;  // a build that computes one tick differently
  }
  std::uint64_t hash() override { return s_.hash; }
  std::string describe() override {
    char text[96];
    std::snprintf(text, sizeof text, "tick %u x %lld %lld hash %016llx", static_cast<unsigned>(s_.tick),
                  static_cast<long long>(s_.x[0]), static_cast<long long>(s_.x[1]),
                  static_cast<unsigned long long>(s_.hash));
    return text;
  }
  std::uint32_t faultAt = 0;
  std::uint32_t* tickOut = nullptr;  // told the tick that makes the sounds

 private:
  struct State {
    std::int64_t x[2] = {0, 0};
    std::uint16_t held2 = 0;
    std::uint32_t tick = 0;
    std::uint64_t hash = 0xCBF29CE484222325ull;
  };
  State s_;
  std::array<State, ROLLBACK_SLOTS> slots_{};
};

// The effects each side heard, with the tick that made them (one side runs at a time).
std::vector<std::pair<int, std::uint32_t>> g_heard[2];
int g_side = 0;
std::uint32_t g_tick = 0;
void hear(SoundSystem::Call call, int argument) {
  if (call == SoundSystem::Call::Effect) g_heard[g_side].emplace_back(argument, g_tick);
}

TEST(RollbackModel, EffectsOfReRunTicksAreHeardOnce) {
  ModelGame a;
  ModelGame b;
  SessionOptions options;
  options.perform = &hear;
  g_heard[0].clear();
  g_heard[1].clear();
  Pair pair(a, b, 7, options);
  a.tickOut = b.tickOut = &g_tick;
  for (int frame = 0; frame < 3000; ++frame) {
    for (int i = 0; i < 2; ++i) {
      g_side = i;
      pair.frameOf(i, frame);
    }
  }
  const std::uint32_t n = std::min(pair.sides[0]->confirmedTicks(), pair.sides[1]->confirmedTicks());
  ASSERT_GT(n, 2900u);
  // The plain run of the confirmed masks, its effects in order.
  ModelGame plain;
  std::vector<int> made[3];
  const auto& m1 = pair.sides[0]->confirmedMasks(0);
  const auto& m2 = pair.sides[0]->confirmedMasks(1);
  for (std::uint32_t t = 0; t < n; ++t) {
    std::vector<int> tickEffects;
    SoundSystem::setSink([](SoundSystem::Call, int argument, void* user) {
      static_cast<std::vector<int>*>(user)->push_back(argument);
    }, &tickEffects);
    plain.advance(m1[t], m2[t]);
    SoundSystem::setSink(nullptr, nullptr);
    for (int e : tickEffects) made[e].push_back(static_cast<int>(t));
  }
  ASSERT_GT(made[1].size(), 20u);
  ASSERT_GT(made[2].size(), 20u);
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    ASSERT_GT(pair.sides[side]->rollbacks(), 50u);
    std::vector<int> heard[3];
    for (const auto& [effect, tick] : g_heard[side]) {
      if (tick < n) heard[effect].push_back(static_cast<int>(tick));
    }
    // A side's own player's effect is never mispredicted: re-run ticks make it again and again,
    // and it is heard exactly as the plain run makes it (effect 2 is player 1's, the host's).
    const int own = side == 0 ? 2 : 1;
    std::sort(heard[own].begin(), heard[own].end());
    EXPECT_EQ(heard[own], made[own]);
    // The far player's effect may come late or once on a wrong guess, but never twice for a tick
    // and never not at all.
    const int far = 3 - own;
    std::sort(heard[far].begin(), heard[far].end());
    EXPECT_TRUE(std::adjacent_find(heard[far].begin(), heard[far].end()) == heard[far].end());
    EXPECT_TRUE(std::includes(heard[far].begin(), heard[far].end(), made[far].begin(), made[far].end()));
  }
}

// Faults, each by what one side does to the other, and what the other must end in.
TEST(RollbackModel, FaultsEndAsTheyShould) {
  struct Case {
    const char* name;
    std::function<void(Pair&, int frame)> fault;  // acts on side 1, from frame 600
    SessionState host;                            // side 0 at the end (frame 1200)
    const char* message;
  };
  const Case cases[] = {
      {"leaves", [](Pair& p, int f) { if (f == 600) { p.sides[1]->leave(); } },
       SessionState::Alone, "The other player has left"},
      {"vanishes", [](Pair& p, int f) { if (f == 600) p.gone[1] = true; },
       SessionState::Alone, "The other player has left"},
      {"goes silent for 2 s", [](Pair& p, int f) { p.silent[1] = f >= 600 && f < 720; },
       SessionState::Running, ""},
      {"lags 300 ms", [](Pair& p, int f) { p.relay.addDelay(f >= 600 && f < 900 ? 300 : 0); },
       SessionState::Running, ""},
      {"is cut off and stays silent", [](Pair& p, int f) { if (f == 600) p.relay.cut(true); },
       SessionState::Alone, "The other player has left"},
      {"sends rubbish", [](Pair& p, int f) {
         if (f < 600) return;
         std::vector<std::uint8_t> junk(static_cast<std::size_t>(f % 40), static_cast<std::uint8_t>(f));
         if (junk.size() > 4) junk[0] = 'V', junk[1] = 'K', junk[2] = 'N', junk[3] = 1;
         p.sides[0]->receive(junk.data(), junk.size(), frameMillis(f));
       }, SessionState::Running, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelGame a;
    ModelGame b;
    Pair pair(a, b, 11);
    std::uint32_t ticksAt1140 = 0;
    bool stalled = false;
    std::uint32_t aloneAtFrame = 0;
    for (int frame = 0; frame < 1200; ++frame) {
      c.fault(pair, frame);
      for (int i = 0; i < 2; ++i) pair.frameOf(i, frame);
      stalled = stalled || pair.sides[0]->state() == SessionState::Stalled;
      if (aloneAtFrame == 0 && pair.sides[0]->state() == SessionState::Alone) aloneAtFrame = static_cast<std::uint32_t>(frame);
      if (frame == 1140) ticksAt1140 = pair.sides[0]->tick();
    }
    RollbackSession& host = *pair.sides[0];
    EXPECT_EQ(host.state(), c.host);
    EXPECT_EQ(host.message(), c.message);
    // The host's ticks go on in the last second (a jittery network may hold it for a tick or two).
    EXPECT_GE(host.tick() - ticksAt1140, 55u);
    if (c.host == SessionState::Alone) {
      // Within 5 s of the last packet (and at once for a Leave).
      EXPECT_LE(aloneAtFrame, 600u + 5u * 60u + 12u);
    }
    if (std::string(c.name) == "goes silent for 2 s" || std::string(c.name) == "vanishes" ||
        std::string(c.name) == "is cut off and stays silent") {
      EXPECT_TRUE(stalled) << "the host waits rather than run ahead of the far masks";
    }
    // Whatever happened, the confirmed hashes the two sides share agree.
    const std::size_t shared = std::min(pair.hashes[0].size(), pair.hashes[1].size());
    const std::size_t upTo = c.host == SessionState::Alone ? std::min<std::size_t>(shared, 500) : shared;
    for (std::size_t t = 0; t < upTo; ++t) ASSERT_EQ(pair.hashes[0][t].hash, pair.hashes[1][t].hash) << t;
  }
}

// A program that never answers may still be starting up: the session gives it 20 s, not 5.
TEST(RollbackModel, APeerNeverHeardIsGivenUpAfterTwentySeconds) {
  ModelGame a;
  ModelGame b;
  Pair pair(a, b, 3);
  pair.gone[1] = true;
  int aloneAt = -1;
  for (int frame = 0; frame < 1300 && aloneAt < 0; ++frame) {
    pair.frameOf(0, frame);
    if (pair.sides[0]->state() == SessionState::Alone) aloneAt = frame;
  }
  // It waited at the window's end until then; going on alone, it ran one tick at once.
  EXPECT_EQ(pair.sides[0]->tick(), static_cast<std::uint32_t>(ROLLBACK_WINDOW + 1));
  EXPECT_EQ(aloneAt, 1201);  // the first frame more than 20000 ms after the start
  EXPECT_EQ(pair.sides[0]->message(), "The other player has left");
}

// Each side also keeps its own state after the mismatched tick (as debug builds do), for the two
// to be compared, and the present is put back after it is described.
TEST(RollbackModel, StatesThatDifferStopBothSidesNamingTheTick) {
  ModelGame games[2];
  games[1].faultAt = 700;  // the state after tick 699 differs on the joiner's side
  SessionOptions options;
  options.describeDesync = true;
  Pair pair(games[0], games[1], 5, options, 0);  // every hash arrives: the first compared tick tells
  for (int frame = 0; frame < 900; ++frame) {
    for (int i = 0; i < 2; ++i) pair.frameOf(i, frame);
  }
  std::string x[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const RollbackSession& side = *pair.sides[i];
    EXPECT_EQ(side.state(), SessionState::Desynced);
    // 719 is the first compared tick (every 60th) at or after the fault.
    EXPECT_EQ(side.message(), "The two games went out of step at tick 719. The session has stopped.");
    EXPECT_EQ(side.desyncStateTick(), 719u);
    // After tick 719 the model has run 720 ticks.
    const std::string& state = side.desyncState();
    ASSERT_EQ(state.rfind("tick 720 x ", 0), 0u) << state;
    x[i] = state.substr(0, state.find(" hash "));
    EXPECT_EQ(games[i].describe().rfind("tick " + std::to_string(side.tick()) + " x ", 0), 0u);
  }
  // The players' positions agree; the hash the faulty side computed does not.
  EXPECT_EQ(x[0], x[1]);
  EXPECT_NE(pair.sides[0]->desyncState(), pair.sides[1]->desyncState());
}

TEST(OnlineHandshake, AMismatchIsRefusedOnBothSidesNamingTheDifference) {
  const OnlineIdentity host{"showcase2x", 5943, 3};
  struct Case {
    const char* name;
    OnlineIdentity joiner;
    int stage;
    bool busy;
    PacketType hostAnswer;
    bool joinerRefuses;
    const char* hostText;    // what the host shows ("" when it welcomes)
    const char* joinerText;  // what the joiner shows ("" when it plays)
  };
  const Case cases[] = {
      {"same", {"showcase2x", 5943, 3}, 2, false, PacketType::Welcome, false, "", ""},
      {"other program", {"showcase3x", 5944, 3}, 1, false, PacketType::Refuse, false,
       "The other player runs showcase3x; this is showcase2x.",
       "The other player runs showcase2x; this is showcase3x."},
      {"other build", {"showcase2x", 5940, 3}, 1, false, PacketType::Refuse, false,
       "The other player runs build 5940; this is build 5943.",
       "The other player runs build 5943; this is build 5940."},
      {"stage the joiner lacks", {"showcase2x", 5943, 2}, 2, false, PacketType::Welcome, true,
       "The host's stage 2 is not one of showcase2x's stages.",
       "The host's stage 2 is not one of showcase2x's stages."},
      {"host busy", {"showcase2x", 5943, 3}, 0, true, PacketType::Refuse, false,
       "The host already plays with someone.", "The host already plays with someone."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Over the wire both ways, as the programs do.
    const auto wire = [](const Packet& p) {
      const auto bytes = encodePacket(p);
      Packet back;
      EXPECT_EQ(decodePacket(bytes.data(), bytes.size(), back), PacketError::None);
      return back;
    };
    const Packet hello = wire(helloPacket(c.joiner));
    const Packet answer = wire(answerHello(host, hello.greeting, c.stage, 2, c.busy));
    ASSERT_EQ(answer.type, c.hostAnswer);
    if (answer.type == PacketType::Refuse) {
      EXPECT_EQ(refusalText(answer.greeting.refusal, host, hello.greeting), c.hostText);
      EXPECT_EQ(refusalText(answer.greeting.refusal, c.joiner, answer.greeting), c.joinerText);
      continue;
    }
    EXPECT_EQ(answer.greeting.stage, c.stage);
    EXPECT_EQ(answer.greeting.inputDelay, 2);
    const std::optional<Packet> back = checkWelcome(c.joiner, answer.greeting);
    ASSERT_EQ(back.has_value(), c.joinerRefuses);
    if (!back) continue;
    const Packet refuse = wire(*back);
    EXPECT_EQ(refusalText(refuse.greeting.refusal, host, refuse.greeting), c.hostText);
    EXPECT_EQ(refusalText(refuse.greeting.refusal, c.joiner, answer.greeting), c.joinerText);
  }
}

}  // namespace
}  // namespace vk
