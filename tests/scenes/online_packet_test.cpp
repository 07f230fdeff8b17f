// The online packets: the bytes of each type worked out by hand, and a table of damaged and
// out-of-range packets the reader must refuse, each for its own reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scenes/online_packet.h"

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes a whole byte vector into p and returns the decoder's error code.
PacketError decode(const Bytes& bytes, Packet& p) { return decodePacket(bytes.data(), bytes.size(), p); }

// The layout traced here is the magic VKN, version 1 and type 4. Then come firstTick and ack as
// four bytes each, lowest first (0x01020304 as 04 03 02 01). A one-byte mask count follows, then
// each mask as two bytes, lowest first (0x3FFF as FF 3F).
TEST(OnlinePacket, InputsAreWrittenLittleEndianAfterTheHeader) {
  Packet p;
  p.type = PacketType::Inputs;
  p.firstTick = 0x01020304;
  p.ack = 0x00000105;
  p.masks = {0x0801, 0x3FFF};
  const Bytes expected = {'V', 'K', 'N', 1, 4,  0x04, 0x03, 0x02, 0x01, 0x05, 0x01, 0x00, 0x00,
                          2,   0x01, 0x08, 0xFF, 0x3F};
  EXPECT_EQ(encodePacket(p), expected);
  Packet back;
  ASSERT_EQ(decode(expected, back), PacketError::None);
  EXPECT_EQ(back.firstTick, 0x01020304u);
  EXPECT_EQ(back.ack, 0x105u);
  EXPECT_EQ(back.masks, (std::vector<std::uint16_t>{0x0801, 0x3FFF}));
}

// A greeting is a one-byte name length and the name's bytes, then the build as four bytes lowest
// first (5943 as 37 17 00 00). Single bytes for stage, input delay and refusal follow, the last
// one 0 here.
TEST(OnlinePacket, GreetingsCarryNameBuildStageAndDelay) {
  Packet p;
  p.type = PacketType::Welcome;
  p.greeting.program = "showcase2x";
  p.greeting.build = 5943;  // 0x1737
  p.greeting.stage = 3;
  p.greeting.inputDelay = 2;
  Bytes expected = {'V', 'K', 'N', 1, 2, 10};
  for (char c : std::string("showcase2x")) expected.push_back(static_cast<std::uint8_t>(c));
  for (std::uint8_t b : {0x37, 0x17, 0x00, 0x00, 3, 2, 0}) expected.push_back(b);
  EXPECT_EQ(encodePacket(p), expected);
  Packet back;
  ASSERT_EQ(decode(expected, back), PacketError::None);
  EXPECT_EQ(back.type, PacketType::Welcome);
  EXPECT_EQ(back.greeting.program, "showcase2x");
  EXPECT_EQ(back.greeting.build, 5943u);
  EXPECT_EQ(back.greeting.stage, 3);
  EXPECT_EQ(back.greeting.inputDelay, 2);

  // A hash packet is type 5, with the tick in four bytes (600 as 58 02 00 00) and the hash in
  // eight, all lowest first.
  Packet hash;
  hash.type = PacketType::Hash;
  hash.tick = 600;
  hash.hash = 0x1122334455667788ull;
  const Bytes hashBytes = {'V', 'K', 'N', 1, 5, 0x58, 0x02, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  EXPECT_EQ(encodePacket(hash), hashBytes);
}

TEST(OnlinePacket, DamagedAndOutOfRangePacketsAreRefused) {
  // These are valid bases to damage: an inputs packet with firstTick 10, ack 8 and one mask
  // 0x0801, and a hello named "ab" with build 1 and stage, delay and refusal all 0.
  const Bytes inputs = {'V', 'K', 'N', 1, 4, 10, 0, 0, 0, 8, 0, 0, 0, 1, 0x01, 0x08};
  const Bytes hello = {'V', 'K', 'N', 1, 1, 2, 'a', 'b', 1, 0, 0, 0, 0, 0, 0};
  Packet ok;
  ASSERT_EQ(decode(inputs, ok), PacketError::None);
  ASSERT_EQ(decode(hello, ok), PacketError::None);
  // Each helper works on its own copy, so the bases stay intact for the next case.
  const auto with = [](Bytes b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
  };
  const auto cut = [](Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  const auto longer = [](Bytes b) {
    b.push_back(0);
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    PacketError error;
  };
  const Case cases[] = {
      {"empty", {}, PacketError::TooShort},
      {"header cut", {'V', 'K', 'N', 1}, PacketError::TooShort},
      {"other magic", with(inputs, 2, 'X'), PacketError::NotOurs},
      {"other version", with(inputs, 3, 2), PacketError::OtherVersion},
      {"type 0", with(inputs, 4, 0), PacketError::UnknownType},
      {"type 9", with(inputs, 4, 9), PacketError::UnknownType},
      {"inputs cut in a mask", cut(inputs, 1), PacketError::TooShort},
      {"inputs cut before the count", cut(inputs, 4), PacketError::TooShort},
      {"inputs with a byte more", longer(inputs), PacketError::WrongLength},
      {"count larger than the masks", with(inputs, 13, 2), PacketError::TooShort},
      {"no masks", cut(with(inputs, 13, 0), 2), PacketError::BadField},
      {"65 masks", [&] {
         // The count of 65 is followed by its full 130 mask bytes, so the length fits and only the
         // count itself is refused.
         Bytes b = with(inputs, 13, 65);
         b.resize(14 + 130, 0);
         return b;
       }(), PacketError::BadField},
      {"a bit beyond the buttons", with(inputs, 15, 0x48), PacketError::BadField},
      {"ticks past the limit", with(inputs, 8, 0x40), PacketError::BadField},
      {"ack past the limit", with(inputs, 12, 0x41), PacketError::BadField},
      {"name of length 0", cut(with(hello, 5, 0), 2), PacketError::BadField},
      {"name longer than its bytes", with(hello, 5, 3), PacketError::TooShort},
      {"name of 16", [&] {
         // The length of 16 comes with 14 more letters, 16 name bytes in all, so the length fits
         // its bytes and only its size is refused.
         Bytes b = with(hello, 5, 16);
         b.insert(b.begin() + 6, 14, 'x');
         return b;
       }(), PacketError::BadField},
      {"space in the name", with(hello, 6, ' '), PacketError::BadField},
      {"control character in the name", with(hello, 7, 0x07), PacketError::BadField},
      {"hello naming a stage", with(hello, 12, 1), PacketError::BadField},
      {"hello with a refusal", with(hello, 14, 1), PacketError::BadField},
      {"welcome naming stage 100", with(with(hello, 4, 2), 12, 100), PacketError::BadField},
      {"welcome with delay 9", with(with(with(hello, 4, 2), 12, 1), 13, 9), PacketError::BadField},
      {"refuse with reason 0", with(hello, 4, 3), PacketError::BadField},
      {"refuse with reason 5", with(with(hello, 4, 3), 14, 5), PacketError::BadField},
      {"hash cut", {'V', 'K', 'N', 1, 5, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, PacketError::TooShort},
      {"hash past the limit", {'V', 'K', 'N', 1, 5, 0, 0, 0, 0x40, 1, 2, 3, 4, 5, 6, 7, 8}, PacketError::BadField},
      {"ping with a byte more", {'V', 'K', 'N', 1, 6, 1, 2, 3, 4, 5}, PacketError::WrongLength},
      {"leave with a byte more", {'V', 'K', 'N', 1, 8, 0}, PacketError::WrongLength},
  };
  // After every refusal the masks, set before the call, come back empty and the program name stays
  // empty, so no partly decoded field is left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Packet p;
    p.masks = {1, 2};
    EXPECT_EQ(decode(c.bytes, p), c.error);
    EXPECT_TRUE(p.masks.empty());
    EXPECT_TRUE(p.greeting.program.empty());
  }
  // Each refusal of the handshake is accepted with its reason.
  for (std::uint8_t r = 1; r <= 4; ++r) {
    Packet p;
    ASSERT_EQ(decode(with(with(hello, 4, 3), 14, r), p), PacketError::None);
    EXPECT_EQ(static_cast<std::uint8_t>(p.greeting.refusal), r);
  }
}

}  // namespace
}  // namespace vk
