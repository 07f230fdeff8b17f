// libFuzzer target for the online packet reader (ASan + UBSan).
//
// Beyond not crashing: a refused packet leaves nothing to act on (an empty default packet); an
// accepted one has every field in its range and, written again by the writer, gives the same
// bytes, so the reader accepts exactly what the writer can write.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scenes/online_packet.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "online_packet_fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::Packet packet;
  packet.masks.assign(3, 1);  // what an earlier packet left must go
  const vk::PacketError error = vk::decodePacket(data, size, packet);
  if (error != vk::PacketError::None) {
    check(packet.masks.empty() && packet.greeting.program.empty() && packet.firstTick == 0,
          "a refused packet left fields behind");
    check(vk::packetErrorText(error)[0] != '\0', "a refusal without a text");
    return 0;
  }
  check(packet.masks.size() <= static_cast<std::size_t>(vk::MAX_PACKET_INPUTS), "too many masks");
  for (std::uint16_t m : packet.masks) check((m & ~vk::BUTTON_BITS) == 0, "a mask beyond the buttons");
  if (packet.type == vk::PacketType::Inputs) {
    check(!packet.masks.empty(), "inputs without masks");
    check(packet.firstTick + packet.masks.size() <= vk::MAX_SESSION_TICK, "ticks beyond the session");
  }
  check(packet.greeting.program.size() <= vk::MAX_PROGRAM_NAME, "a program name too long");
  check(packet.greeting.inputDelay <= vk::MAX_INPUT_DELAY, "an input delay too long");
  const std::vector<std::uint8_t> again = vk::encodePacket(packet);
  check(again.size() == size && std::memcmp(again.data(), data, size) == 0, "written back differently");
  return 0;
}
