// libFuzzer target for the save state reader (ASan + UBSan).
//
// Beyond not crashing: a state is accepted only when its bytes are exactly a header, its ticks
// and a matching checksum, and an accepted one, written again with the writer, gives the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/state_origin.h"
#include "scenes/save_state_file.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "state_fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::SaveState state;
  const vk::StateRefusal refusal =
      vk::decodeSaveState(data, size, vk::fuzzing::STATE_ORIGIN, state);
  if (refusal != vk::StateRefusal::None) {
    check(refusal != vk::StateRefusal::NoPlayback && refusal != vk::StateRefusal::Missing,
          "a refusal the reader cannot give");
    check(vk::refusalText(refusal)[0] != '\0', "a refusal without a text");
    return 0;
  }
  check(state.ticks.size() <= vk::MAX_STATE_TICKS, "more ticks than a state holds");
  check(size == vk::STATE_HEADER_SIZE + 4 * state.ticks.size() + vk::STATE_CHECKSUM_SIZE,
        "accepted a size that is not header, ticks and checksum");
  const std::vector<std::uint8_t> again = vk::encodeSaveState(state, vk::fuzzing::STATE_ORIGIN);
  check(again.size() == size && std::memcmp(again.data(), data, size) == 0,
        "written back differently");
  return 0;
}
