// Compressor for the archive pixel stream (the decoder is assets/archive_stream.h).
//
// A hash-chain LZ77 with lazy matching chooses among the three command kinds by their cost in
// bits: literal 9, near copy (1..256 back, 2..5 bytes) 12, far copy (1..8192 back, 3..9 bytes) 18,
// long copy (3..256 bytes) 26. Trailing zero bytes are not encoded: the reader's image buffer
// starts zeroed. The output is plain; the archive writer scrambles it with the rest of the file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vk::tools {

struct StreamCommandCounts {
  std::uint64_t literals = 0;
  std::uint64_t nearCopies = 0;
  std::uint64_t farCopies = 0;
  std::uint64_t longCopies = 0;
};

// Compresses bytes into a complete stream ending with the end mark.
std::vector<std::uint8_t> encodeImageStream(std::span<const std::uint8_t> bytes,
                                            StreamCommandCounts* counts = nullptr);

// Writes a stream of literals only (no copies); the tests use it to cross-check the decoder.
std::vector<std::uint8_t> encodeLiteralStream(std::span<const std::uint8_t> bytes);

}  // namespace vk::tools
