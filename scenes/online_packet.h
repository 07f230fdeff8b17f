// The packets two programs exchange while playing a stage online (scenes/rollback_session.h plays
// it). Every packet is a 5-byte header ("VKN", the protocol version, the type) and a body of the
// exact length its type has; integers are little-endian. Layout in docs/online.md.
//
// The reader takes bytes from the network and trusts none of them: it reads only inside the
// buffer, accepts a packet only at its exact length and with every field in range, and otherwise
// says why not (fuzz/online_packet_fuzzer.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk {

inline constexpr std::uint8_t ONLINE_PROTOCOL = 1;
inline constexpr std::size_t PACKET_HEADER_SIZE = 5;
// The longest program name a greeting carries.
inline constexpr std::size_t MAX_PROGRAM_NAME = 15;
// An input packet carries the masks of up to this many consecutive ticks.
inline constexpr int MAX_PACKET_INPUTS = 64;
// Ticks are counted from the session's start and stay below this (over 200 days of play).
inline constexpr std::uint32_t MAX_SESSION_TICK = 1u << 30;
// The stage number a greeting may name, and the longest input delay.
inline constexpr int MAX_ONLINE_STAGE = 99;
inline constexpr int MAX_INPUT_DELAY = 8;
// Only bits 0..13 (the fourteen buttons) are ever sent.
inline constexpr std::uint16_t BUTTON_BITS = 0x3FFF;

enum class PacketType : std::uint8_t {
  Hello = 1,    // joiner to host: who is asking
  Welcome = 2,  // host to joiner: accepted, the stage and the input delay
  Refuse = 3,   // either way: the session cannot be, and why
  Inputs = 4,   // the sender's masks for consecutive ticks, and how far it has the other's
  Hash = 5,     // the hash of the sender's confirmed state after a tick
  Ping = 6,     // a time the other side sends straight back in a Pong
  Pong = 7,
  Leave = 8,    // the sender ends the session
};

// Why a session is refused at the handshake.
enum class Refusal : std::uint8_t {
  OtherProgram = 1,
  OtherBuild = 2,
  OtherStage = 3,  // the host's stage is not one this program has
  Busy = 4,        // the host already plays with someone
};

// Who a greeting (Hello, Welcome, Refuse) says the sender is.
struct Greeting {
  std::string program;         // 1..MAX_PROGRAM_NAME printable ASCII characters, no space
  std::uint32_t build = 0;
  std::uint8_t stage = 0;      // Hello: 0 (the host chooses); Welcome: 0..MAX_ONLINE_STAGE
  std::uint8_t inputDelay = 0;  // Welcome: 0..MAX_INPUT_DELAY
  Refusal refusal = Refusal::OtherProgram;  // Refuse only
};

struct Packet {
  PacketType type = PacketType::Leave;
  Greeting greeting;                // Hello, Welcome, Refuse
  std::uint32_t firstTick = 0;      // Inputs: the tick of masks[0]
  std::uint32_t ack = 0;            // Inputs: the first of the receiver's ticks the sender lacks
  std::vector<std::uint16_t> masks;  // Inputs: 1..MAX_PACKET_INPUTS
  std::uint32_t tick = 0;           // Hash
  std::uint64_t hash = 0;           // Hash
  std::uint32_t millis = 0;         // Ping, Pong
};

enum class PacketError {
  None,
  TooShort,      // shorter than the header or than its type's body
  NotOurs,       // no "VKN" at the start
  OtherVersion,  // another protocol version
  UnknownType,
  WrongLength,   // longer than its type's body
  BadField,      // a field out of range
};

const char* packetErrorText(PacketError error);

// The bytes of a packet. The packet must be valid (encoding what the reader would refuse is a
// programming error, checked by assertion).
std::vector<std::uint8_t> encodePacket(const Packet& packet);

// Reads one packet. PacketError::None and `packet` filled when the bytes are exactly one valid
// packet; otherwise the reason, and `packet` holds nothing to act on.
PacketError decodePacket(const std::uint8_t* data, std::size_t size, Packet& packet);

}  // namespace vk
