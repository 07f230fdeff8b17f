/*
 * Turns a SaveState into file bytes and back. encodeSaveState writes the magic, the format, the
 * padded program name, the build, the stage, the tick count, the fingerprint, the stage start and
 * the masks, then an FNV-1a checksum of all of it. decodeSaveState checks the magic, the sizes,
 * the checksum, the format and the origin, in that order, before reading any of the state. The
 * state is built in a local SaveState and moved out only on success, so on any refusal the
 * caller's state is left as it was.
 */
#include "scenes/save_state_file.h"

#include <cstring>
#include <utility>

#include "core/byte_writer.h"

namespace vk {

namespace {

// Names take 16 bytes: at most 15 characters, zero-padded, so two names agreeing in their first 15
// characters compare equal.
constexpr std::size_t kNameSize = 16;

// Channel order r, g, b, a, the order in which Reader::color reads them back.
void writeColor(ByteWriter& w, const Color& c) {
  w.f32(c.r);
  w.f32(c.g);
  w.f32(c.b);
  w.f32(c.a);
}

// Reads inside [data, data + size) only; the caller has checked the size first.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool has(std::size_t n) const { return n <= size_ - at_; }
  void bytes(void* out, std::size_t n) {
    std::memcpy(out, data_ + at_, n);
    at_ += n;
  }
  std::uint8_t u8() { return data_[at_++]; }
  std::uint16_t u16() {
    // The low byte is read in its own statement so that it comes first; two reads in one
    // expression would have no set order. Bytes 34 12 give 0x1234.
    const std::uint16_t lo = u8();
    return static_cast<std::uint16_t>(lo | u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | static_cast<std::uint32_t>(u16()) << 16;
  }
  std::uint64_t u64() {
    const std::uint64_t lo = u32();
    return lo | static_cast<std::uint64_t>(u32()) << 32;
  }
  float f32() {
    const std::uint32_t v = u32();
    float f;
    // The bits are copied, not converted, so the float comes back exactly as it was written.
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
  Color color() {
    Color c;
    c.r = f32();
    c.g = f32();
    c.b = f32();
    c.a = f32();
    return c;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

}  // namespace

std::uint64_t fnv1a64(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  mix(h, data, size);
  return h;
}

const char* refusalText(StateRefusal refusal) {
  switch (refusal) {
    case StateRefusal::None: return "";
    case StateRefusal::Missing: return "THE SLOT IS EMPTY";
    case StateRefusal::Truncated: return "THE FILE IS CUT SHORT";
    case StateRefusal::Damaged: return "THE FILE IS DAMAGED";
    case StateRefusal::OtherProgram: return "IT IS FROM ANOTHER PROGRAM";
    case StateRefusal::OtherBuild: return "IT IS FROM ANOTHER BUILD";
    case StateRefusal::OtherStage: return "IT IS FROM ANOTHER STAGE";
    case StateRefusal::NoPlayback: return "IT DOES NOT PLAY BACK HERE";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::vector<std::uint8_t> encodeSaveState(const SaveState& state, const StateOrigin& origin) {
  ByteWriter w;
  w.bytes(STATE_MAGIC, sizeof STATE_MAGIC);
  w.u32(STATE_FORMAT);
  char name[kNameSize] = {};
  // The buffer is zero-filled, so a longer name is cut to 15 characters and the rest is padding.
  std::strncpy(name, origin.program, kNameSize - 1);
  w.bytes(name, kNameSize);
  // Signed build and stage are stored as their 32-bit patterns; decodeSaveState casts them back.
  w.u32(static_cast<std::uint32_t>(origin.build));
  w.u32(static_cast<std::uint32_t>(origin.stage));
  w.u32(static_cast<std::uint32_t>(state.ticks.size()));
  w.u64(state.fingerprint);
  w.bytes(&state.start.scratch, sizeof(SceneScratch));
  w.u32(state.start.fadeFlags);
  writeColor(w, state.start.tint);
  writeColor(w, state.start.overlay);
  for (const Controller::InputState& p : state.start.players) {
    w.u16(static_cast<std::uint16_t>(p.held));
    w.u16(static_cast<std::uint16_t>(p.pressed));
    w.u8(p.enabled ? 1 : 0);
  }
  for (const TickButtons& t : state.ticks) {
    w.u16(t.held[0]);
    w.u16(t.held[1]);
  }
  // The checksum covers every byte written so far and becomes the file's last 8 bytes.
  w.u64(fnv1a64(w.out.data(), w.out.size()));
  return std::move(w.out);
}

StateRefusal decodeSaveState(const std::uint8_t* data, std::size_t size, const StateOrigin& origin,
                             SaveState& state) {
  if (data == nullptr) return StateRefusal::Truncated;
  // Only the bytes present are compared. A 3-byte file holding VKS is then refused as Truncated
  // below, while one holding ABC is Damaged. An empty file compares nothing and is Truncated.
  const std::size_t magicSeen = size < sizeof STATE_MAGIC ? size : sizeof STATE_MAGIC;
  if (std::memcmp(data, STATE_MAGIC, magicSeen) != 0) return StateRefusal::Damaged;
  if (size < STATE_HEADER_SIZE + STATE_CHECKSUM_SIZE) return StateRefusal::Truncated;
  Reader r(data, size);
  char magic[sizeof STATE_MAGIC];
  r.bytes(magic, sizeof magic);
  const std::uint32_t format = r.u32();
  char name[kNameSize + 1] = {};
  r.bytes(name, kNameSize);
  const auto build = static_cast<std::int32_t>(r.u32());
  const auto stage = static_cast<std::int32_t>(r.u32());
  const std::uint32_t count = r.u32();
  // The count is bounded before it sizes anything: at most 864000 bytes of masks.
  if (count > MAX_STATE_TICKS) return StateRefusal::Damaged;
  // Each tick takes four bytes, two 16-bit masks: 10 ticks need 350 + 40 + 8 = 398 bytes. A
  // shorter file is Truncated and a longer one is Damaged.
  const std::size_t expected = STATE_HEADER_SIZE + 4 * std::size_t{count} + STATE_CHECKSUM_SIZE;
  if (size < expected) return StateRefusal::Truncated;
  if (size > expected) return StateRefusal::Damaged;
  std::uint64_t stored = 0;
  // The stored checksum is the last 8 bytes, read low byte first.
  for (std::size_t i = 0; i < STATE_CHECKSUM_SIZE; ++i) {
    stored |= static_cast<std::uint64_t>(data[size - STATE_CHECKSUM_SIZE + i]) << (8 * i);
  }
  // The checksum is checked before the format and the origin, so a file changed anywhere reports
  // Damaged rather than a mismatch.
  if (stored != fnv1a64(data, size - STATE_CHECKSUM_SIZE)) return StateRefusal::Damaged;
  if (format != STATE_FORMAT) return StateRefusal::Damaged;
  // The name as the writer pads it: every byte after it zero.
  char expectedName[kNameSize] = {};
  std::strncpy(expectedName, origin.program, kNameSize - 1);
  if (std::memcmp(name, expectedName, kNameSize) != 0) return StateRefusal::OtherProgram;
  if (build != origin.build) return StateRefusal::OtherBuild;
  if (stage != origin.stage) return StateRefusal::OtherStage;

  SaveState s;
  // The reader now stands just after the tick count, where encodeSaveState wrote the fingerprint.
  // The exact size check above leaves the reads below no bounds to check.
  s.fingerprint = r.u64();
  r.bytes(&s.start.scratch, sizeof(SceneScratch));
  s.start.fadeFlags = r.u32();
  s.start.tint = r.color();
  s.start.overlay = r.color();
  for (Controller::InputState& p : s.start.players) {
    p.held = r.u16();
    p.pressed = r.u16();
    const std::uint8_t enabled = r.u8();
    // The enabled byte must be exactly 0 or 1.
    if (enabled > 1) return StateRefusal::Damaged;
    p.enabled = enabled == 1;
  }
  s.ticks.resize(count);
  for (TickButtons& t : s.ticks) {
    t.held[0] = r.u16();
    t.held[1] = r.u16();
  }
  // The caller's state changes only here, after every check has passed.
  state = std::move(s);
  return StateRefusal::None;
}

}  // namespace vk
