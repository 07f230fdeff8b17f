// The save state file: what the writer writes reads back the same, and every way a file can be
// wrong for this program, build and stage is refused with its own reason.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scenes/save_state_file.h"

namespace vk {
namespace {

constexpr StateOrigin kHere{"showcase2x", 5943, 1};

SaveState sampleState() {
  SaveState s;
  s.start.scratch.stageIndex = 1;
  s.start.scratch.sceneFlags = TWO_PLAYERS | PLAYER2_ROKKO;
  s.start.scratch.score = 12345;
  s.start.fadeFlags = fade::IN;
  s.start.tint = Color{0.0f, 0.0f, 0.0625f, 1.0f};
  s.start.overlay = Color{1.0f, 1.0f, 1.0f, 0.5f};
  s.start.players[0] = Controller::InputState{button::RIGHT, button::RIGHT, true};
  s.start.players[1] = Controller::InputState{0, 0, false};
  for (std::uint16_t i = 0; i < 3; ++i) {
    TickButtons t;
    t.held[0] = static_cast<std::uint16_t>(button::A << i);
    t.held[1] = static_cast<std::uint16_t>(button::LEFT | i);
    s.ticks.push_back(t);
  }
  s.fingerprint = 0xFEDCBA9876543210ull;
  return s;
}

TEST(SaveStateFile, WritesHeaderTicksAndChecksumAndReadsBackTheSame) {
  const SaveState s = sampleState();
  const std::vector<std::uint8_t> bytes = encodeSaveState(s, kHere);
  // 350 header bytes, 3 ticks of 4 bytes, the 8-byte checksum.
  ASSERT_EQ(bytes.size(), 350u + 12u + 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), "VKSTATE", 8), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 12, "showcase2x\0\0\0\0\0\0", 16), 0);
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 5943);  // build number, little-endian
  EXPECT_EQ(bytes[32], 1);                      // stage
  EXPECT_EQ(bytes[36], 3);                      // tick count
  EXPECT_EQ(bytes[350], button::A);             // first tick, player 1, low byte

  SaveState back;
  ASSERT_EQ(decodeSaveState(bytes.data(), bytes.size(), kHere, back), StateRefusal::None);
  EXPECT_EQ(back.fingerprint, s.fingerprint);
  EXPECT_EQ(std::memcmp(&back.start.scratch, &s.start.scratch, sizeof(SceneScratch)), 0);
  EXPECT_EQ(back.start.fadeFlags, fade::IN);
  EXPECT_EQ(back.start.tint, s.start.tint);
  EXPECT_EQ(back.start.overlay, s.start.overlay);
  EXPECT_EQ(back.start.players[0].held, button::RIGHT);
  EXPECT_FALSE(back.start.players[1].enabled);
  ASSERT_EQ(back.ticks.size(), 3u);
  EXPECT_EQ(back.ticks[2].held[0], button::C);
  EXPECT_EQ(back.ticks[2].held[1], button::LEFT | 2);
  EXPECT_EQ(encodeSaveState(back, kHere), bytes);
}

// Rewrites the checksum after a change, so that only the change itself can be refused.
void reseal(std::vector<std::uint8_t>& bytes) {
  const std::uint64_t sum = fnv1a64(bytes.data(), bytes.size() - 8);
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
}

TEST(SaveStateFile, RefusesEveryFileThatIsNotForHere) {
  const std::vector<std::uint8_t> good = encodeSaveState(sampleState(), kHere);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    StateRefusal expected;
  };
  std::vector<Case> cases;
  cases.push_back({"another program", encodeSaveState(sampleState(), {"showcase3x", 5943, 1}),
                   StateRefusal::OtherProgram});
  cases.push_back({"another build", encodeSaveState(sampleState(), {"showcase2x", 5944, 1}),
                   StateRefusal::OtherBuild});
  cases.push_back({"another stage", encodeSaveState(sampleState(), {"showcase2x", 5943, 0}),
                   StateRefusal::OtherStage});
  {
    std::vector<std::uint8_t> b = good;
    b[360] ^= 0x40;  // a tick's mask
    cases.push_back({"a byte changed", b, StateRefusal::Damaged});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[369] ^= 0x01;  // the checksum's last byte
    cases.push_back({"the checksum changed", b, StateRefusal::Damaged});
  }
  cases.push_back({"cut inside the ticks", {good.begin(), good.end() - 5}, StateRefusal::Truncated});
  cases.push_back({"cut inside the header", {good.begin(), good.begin() + 100}, StateRefusal::Truncated});
  cases.push_back({"only part of the magic", {good.begin(), good.begin() + 4}, StateRefusal::Truncated});
  cases.push_back({"empty", {}, StateRefusal::Truncated});
  {
    std::vector<std::uint8_t> b = good;
    b.push_back(0);
    reseal(b);
    cases.push_back({"a byte too many", b, StateRefusal::Damaged});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[0] = 'X';
    reseal(b);
    cases.push_back({"not a state file", b, StateRefusal::Damaged});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[8] = 2;  // a format this reader does not know
    reseal(b);
    cases.push_back({"another format", b, StateRefusal::Damaged});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[36] = 0xFF;  // 0x000000FF ticks would need far more bytes
    b[38] = 0xFF;  // and 0x00FF00FF more than an hour of them
    cases.push_back({"an impossible tick count", b, StateRefusal::Damaged});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[23] = 1;  // after "showcase2x" and its zero: the name is not this program's
    reseal(b);
    cases.push_back({"bytes after the program name", b, StateRefusal::OtherProgram});
  }
  {
    std::vector<std::uint8_t> b = good;
    b[344] = 2;  // player 1's enabled switch: 0 or 1
    reseal(b);
    cases.push_back({"an enabled switch that is neither 0 nor 1", b, StateRefusal::Damaged});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveState out;
    out.fingerprint = 7;
    EXPECT_EQ(decodeSaveState(c.bytes.data(), c.bytes.size(), kHere, out), c.expected);
    EXPECT_EQ(out.fingerprint, 7u);  // a refused file leaves the state untouched
    EXPECT_NE(std::string(refusalText(c.expected)), "");
  }
}

}  // namespace
}  // namespace vk
