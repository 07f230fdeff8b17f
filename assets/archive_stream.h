// The compressed pixel stream of graphics archives: an LZ77 variant with three command kinds.
//
// Commands are chosen by bits of 16-bit descriptors read least significant bit first: 1 = one
// literal byte; 0 0 a b = copy 2 + 2a + b bytes from 1..256 back; 0 1 = a two-byte distance of
// 1..8192 with a 3..9 byte count, or an extra count byte (0 ends, 1 does nothing, c copies c + 1).
// The decoder works on plain (de-scrambled) bytes and checks every read, write and back-reference.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

struct StreamDecodeResult {
  int failure = 0;        // 0 on success, else a kpa::LoadFailure code
  std::size_t end = 0;    // input offset just past the end mark (on success)
  std::size_t produced = 0;  // output bytes written
};

// Decodes the stream starting at in[start] (in holds inSize bytes) into out, which holds exactly
// outSize bytes and must be zeroed by the caller: bytes the stream does not produce stay zero.
StreamDecodeResult decodeImageStream(const std::uint8_t* in, std::size_t inSize, std::size_t start,
                                     std::uint8_t* out, std::size_t outSize);

}  // namespace vk
