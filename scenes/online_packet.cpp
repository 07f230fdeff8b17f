/*
 * Turns Packet values into bytes and back for online play. encodePacket writes the header, then
 * the body its type has. decodePacket checks the header and works out the body's exact length from
 * its fixed size plus any count inside it. It then reads the fields through Reader and applies the
 * same validity rules that encodePacket asserts, so any packet that encodes also decodes.
 */
#include "scenes/online_packet.h"

#include <cassert>
#include <utility>

#include "core/byte_writer.h"

namespace vk {

namespace {

// The first three bytes of every packet; any other start is reported as NotOurs.
constexpr std::uint8_t kMagic[3] = {'V', 'K', 'N'};
// One byte of name length, four of build, and one each of stage, delay and refusal make 8, plus
// the name itself. So a greeting with a two-character name has a 10-byte body and is 15 bytes
// long.
constexpr std::size_t kGreetingFixed = 8;  // name length, build, stage, delay, refusal
// Four bytes of first tick and four of ack, then the one-byte mask count at body offset 8. Each
// mask adds two bytes, so three masks make a 15-byte body and a 20-byte packet.
constexpr std::size_t kInputsFixed = 9;    // first tick, ack, count
// Four bytes of tick, then eight of hash.
constexpr std::size_t kHashBody = 12;
constexpr std::size_t kMillisBody = 4;

// Reads forward through a buffer whose length was checked beforehand; the reads themselves never
// go past `end` (a short buffer reads as zeros and marks the reader failed).
class Reader {
 public:
  Reader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}
  std::uint8_t u8() {
    if (at_ >= end_) {
      failed_ = true;
      return 0;
    }
    return *at_++;
  }
  std::uint16_t u16() {
    // The low byte goes into its own variable first because the order of two u8() calls within one
    // expression is unspecified; this fixes little-endian order. u32 and u64 split the same way.
    const std::uint16_t lo = u8();
    return static_cast<std::uint16_t>(lo | static_cast<std::uint16_t>(u8()) << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | static_cast<std::uint32_t>(u16()) << 16;
  }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | static_cast<std::uint64_t>(u32()) << 32;
  }
  // at_ advances only while it is below end_, so this never goes negative.
  std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
  bool failed() const { return failed_; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  bool failed_ = false;
};

bool isGreeting(PacketType type) {
  return type == PacketType::Hello || type == PacketType::Welcome || type == PacketType::Refuse;
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > MAX_PROGRAM_NAME) return false;
  for (char c : name) {
    // With a signed char, bytes from 0x80 up are negative and fail the first test; with an
    // unsigned char they fail the second. Either way only printable ASCII without space passes.
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

bool validRefusal(std::uint8_t value) {
  // Relies on the Refusal values running without gaps from OtherProgram to Busy.
  return value >= static_cast<std::uint8_t>(Refusal::OtherProgram) &&
         value <= static_cast<std::uint8_t>(Refusal::Busy);
}

// What each greeting type allows besides the name.
bool validGreeting(PacketType type, const Greeting& g, std::uint8_t refusal) {
  if (!validName(g.program)) return false;
  switch (type) {
    case PacketType::Hello:
      // A Hello leaves stage, delay and refusal at zero.
      return g.stage == 0 && g.inputDelay == 0 && refusal == 0;
    case PacketType::Welcome:
      return g.stage <= MAX_ONLINE_STAGE && g.inputDelay <= MAX_INPUT_DELAY &&
             refusal == 0;
    default:
      // Refuse may carry a stage, but no delay, and needs a refusal inside the enum's range.
      return g.stage <= MAX_ONLINE_STAGE && g.inputDelay == 0 && validRefusal(refusal);
  }
}

bool validInputs(const Packet& p) {
  if (p.masks.empty() || p.masks.size() > static_cast<std::size_t>(MAX_PACKET_INPUTS)) return false;
  // Subtracting on the constant side avoids unsigned overflow: firstTick plus the mask count must
  // stay within MAX_SESSION_TICK.
  if (p.firstTick > MAX_SESSION_TICK - p.masks.size() || p.ack > MAX_SESSION_TICK) return false;
  for (std::uint16_t m : p.masks) {
    // Any bit above the fourteen buttons rejects the whole packet.
    if ((m & ~BUTTON_BITS) != 0) return false;
  }
  return true;
}

bool validPacket(const Packet& p) {
  if (isGreeting(p.type)) {
    // Only a Refuse carries its refusal; the other greetings are checked against zero, which is
    // the byte encodePacket writes for them.
    const std::uint8_t refusal =
        p.type == PacketType::Refuse ? static_cast<std::uint8_t>(p.greeting.refusal) : 0;
    return validGreeting(p.type, p.greeting, refusal);
  }
  switch (p.type) {
    case PacketType::Inputs:
      return validInputs(p);
    case PacketType::Hash:
      return p.tick < MAX_SESSION_TICK;
    case PacketType::Ping:
    case PacketType::Pong:
    case PacketType::Leave:
      return true;
    default:
      return false;
  }
}

}  // namespace

const char* packetErrorText(PacketError error) {
  switch (error) {
    case PacketError::None: return "valid";
    case PacketError::TooShort: return "cut short";
    case PacketError::NotOurs: return "not a packet of this game";
    case PacketError::OtherVersion: return "another protocol version";
    case PacketError::UnknownType: return "of an unknown type";
    case PacketError::WrongLength: return "of the wrong length";
    case PacketError::BadField: return "holding a value out of range";
  }
  return "unknown";
}

std::vector<std::uint8_t> encodePacket(const Packet& p) {
  assert(validPacket(p));
  ByteWriter w;
  // Only a size estimate. It covers the longest greeting, or an input packet with this many masks.
  w.out.reserve(PACKET_HEADER_SIZE + kInputsFixed + 2 * p.masks.size() + MAX_PROGRAM_NAME);
  for (std::uint8_t m : kMagic) w.u8(m);
  w.u8(ONLINE_PROTOCOL);
  w.u8(static_cast<std::uint8_t>(p.type));
  if (isGreeting(p.type)) {
    const Greeting& g = p.greeting;
    // validName keeps the size within MAX_PROGRAM_NAME, so the one-byte cast loses nothing.
    w.u8(static_cast<std::uint8_t>(g.program.size()));
    for (char c : g.program) w.u8(static_cast<std::uint8_t>(c));
    w.u32(g.build);
    w.u8(g.stage);
    w.u8(g.inputDelay);
    w.u8(p.type == PacketType::Refuse ? static_cast<std::uint8_t>(g.refusal) : 0);
    return std::move(w.out);
  }
  switch (p.type) {
    case PacketType::Inputs:
      w.u32(p.firstTick);
      w.u32(p.ack);
      w.u8(static_cast<std::uint8_t>(p.masks.size()));
      for (std::uint16_t m : p.masks) w.u16(m);
      break;
    case PacketType::Hash:
      w.u32(p.tick);
      w.u64(p.hash);
      break;
    case PacketType::Ping:
    case PacketType::Pong:
      w.u32(p.millis);
      break;
    default:
      break;
  }
  return std::move(w.out);
}

PacketError decodePacket(const std::uint8_t* data, std::size_t size, Packet& p) {
  // Reset first, so every early return leaves a default packet.
  p = Packet{};
  if (data == nullptr || size < PACKET_HEADER_SIZE) return PacketError::TooShort;
  if (data[0] != kMagic[0] || data[1] != kMagic[1] || data[2] != kMagic[2]) return PacketError::NotOurs;
  if (data[3] != ONLINE_PROTOCOL) return PacketError::OtherVersion;
  const std::uint8_t type = data[4];
  // Relies on the PacketType values running without gaps from Hello to Leave.
  if (type < static_cast<std::uint8_t>(PacketType::Hello) ||
      type > static_cast<std::uint8_t>(PacketType::Leave)) {
    return PacketError::UnknownType;
  }
  p.type = static_cast<PacketType>(type);
  Reader r(data + PACKET_HEADER_SIZE, data + size);

  // The body's length follows from its fixed part and, for greetings and inputs, a count in it.
  std::size_t body = 0;
  if (isGreeting(p.type)) {
    if (r.left() < 1) return PacketError::TooShort;
    // The name length is read straight from data, before any Reader read, to size the body; the
    // check above guarantees this byte exists.
    const std::size_t nameLength = data[PACKET_HEADER_SIZE];
    body = kGreetingFixed + nameLength;
  } else if (p.type == PacketType::Inputs) {
    if (r.left() < kInputsFixed) return PacketError::TooShort;
    // Offset 8 skips the first tick and the ack.
    const std::size_t count = data[PACKET_HEADER_SIZE + 8];
    body = kInputsFixed + 2 * count;
  } else if (p.type == PacketType::Hash) {
    body = kHashBody;
  } else if (p.type == PacketType::Ping || p.type == PacketType::Pong) {
    body = kMillisBody;
  }
  if (r.left() < body) return PacketError::TooShort;
  // Leave has an empty body, so a Leave with even one trailing byte is WrongLength.
  if (r.left() > body) return PacketError::WrongLength;

  std::uint8_t refusal = 0;
  if (isGreeting(p.type)) {
    const std::size_t nameLength = r.u8();
    p.greeting.program.reserve(nameLength);
    for (std::size_t i = 0; i < nameLength; ++i) p.greeting.program.push_back(static_cast<char>(r.u8()));
    p.greeting.build = r.u32();
    p.greeting.stage = r.u8();
    p.greeting.inputDelay = r.u8();
    refusal = r.u8();
    // An out-of-range byte is not cast into the enum; the raw byte still goes to validGreeting
    // below.
    if (validRefusal(refusal)) p.greeting.refusal = static_cast<Refusal>(refusal);
  } else if (p.type == PacketType::Inputs) {
    p.firstTick = r.u32();
    p.ack = r.u32();
    const std::size_t count = r.u8();
    p.masks.resize(count);
    for (std::uint16_t& m : p.masks) m = r.u16();
  } else if (p.type == PacketType::Hash) {
    p.tick = r.u32();
    p.hash = r.u64();
  } else if (p.type == PacketType::Ping || p.type == PacketType::Pong) {
    p.millis = r.u32();
  }
  // Greetings are judged on the raw refusal byte, since p.greeting.refusal keeps its default when
  // the byte was out of range and would otherwise pass.
  const bool valid = isGreeting(p.type) ? validGreeting(p.type, p.greeting, refusal) : validPacket(p);
  // On any rejection the partly filled packet is wiped again.
  if (r.failed() || !valid) {
    p = Packet{};
    return PacketError::BadField;
  }
  return PacketError::None;
}

}  // namespace vk
