// libFuzzer target for the graphics archive parser (ASan + UBSan).
//
// Each input is parsed twice: as stored (magic and checksum checks included), and as the plain
// content of an archive that the harness first seals with the right magic, checksum and key, so
// that mutations reach the header, counts, records and pixel streams behind the checksum. A refusal
// must carry one of the parser's failure codes. The parser is called through its non-throwing
// form: a thrown failure per run (most inputs fail) cost more than the parse itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/archive_format.h"
#include "assets/archive_parser.h"

namespace {

// Far smaller than the game's limits: every input that claims a large image has its buffer
// allocated and zero-filled before its stream is decoded, and with sides of 1024 and 16 MiB a run
// spent most of its time doing so (a few thousand runs a second). The limit checks themselves
// are the same code at any size (and tested at the game's sizes).
const vk::ArchiveLimits FUZZ_LIMITS{256, 1u << 20, 1024};

// Every code the parser can give for a file image it was handed (the file-level codes 0, 1 and -10
// belong to reading a file).
bool parserFailure(int code) {
  return code <= vk::kpa::BAD_MAGIC && code >= vk::kpa::BAD_POINT;
}

void parse(const std::uint8_t* data, std::size_t size) {
  vk::ArchiveContents a;
  const int code = vk::tryParseArchive({data, size}, a, FUZZ_LIMITS);
  if (code != 0) {
    if (!parserFailure(code)) {
      std::fprintf(stderr, "archive_fuzzer: unknown failure code %d\n", code);
      std::abort();
    }
    return;
  }
  // Touch what was built so that a wrong size shows up under the sanitizers.
  volatile std::size_t sink = 0;
  for (const vk::ArchiveFrame& f : a.frames) {
    if (!f.pixels.empty()) sink = sink + f.pixels.back();
    if (!f.segments.empty()) sink = sink + f.segments.back().flags;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  parse(data, size);
  if (size < vk::kpa::CHECKED_FROM) return 0;
  // The sealed copy is made in a buffer kept from run to run; the parser copies it whole at once.
  static std::vector<std::uint8_t> sealed;
  sealed.assign(data, data + size);
  for (std::size_t i = 0; i < vk::kpa::MAGIC.size(); ++i) sealed[i] = vk::kpa::MAGIC[i];
  const std::uint32_t sum = vk::kpa::crcUpdate(0xFFFFFFFFu, sealed.data() + vk::kpa::CHECKED_FROM,
                                               sealed.size() - vk::kpa::CHECKED_FROM);
  for (int i = 0; i < 4; ++i) sealed[vk::kpa::CHECKSUM_OFFSET + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  vk::kpa::applyKey(sealed.data(), vk::kpa::CHECKSUM_OFFSET, sealed.size());
  parse(sealed.data(), sealed.size());
  return 0;
}
