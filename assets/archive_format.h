// The graphics archive file format shared by the engine's reader and the tools' writer.
//
// One place for the scrambling key, the magic, the version, the load failure codes and the
// checksum, so that reader and writer cannot disagree. Header-only: the tools include it without
// linking the engine. The byte layout is described in docs/archive_format.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk::kpa {

// Every byte at file offset p >= 4 is stored XORed with ARCHIVE_KEY[p % 51].
inline constexpr std::array<std::uint8_t, 51> ARCHIVE_KEY = {
    0x15, 0x77, 0x7D, 0x93, 0x18, 0x0F, 0x1C, 0xF5, 0xC6, 0x40,
    0x05, 0x8C, 0x77, 0xD1, 0x3E, 0x1B, 0x83, 0xED, 0xC9, 0x9E,
    0x5B, 0x9D, 0x56, 0xF3, 0xB7, 0x18, 0x75, 0x0A, 0x3D, 0x71,
    0xBB, 0x85, 0x05, 0x0F, 0x3D, 0x99, 0x82, 0x6F, 0xF0, 0xB0,
    0x58, 0xA1, 0x54, 0xC8, 0xF4, 0x4E, 0x39, 0xAD, 0xFB, 0x81,
    0x7B};

inline constexpr std::array<std::uint8_t, 4> MAGIC = {'K', 'P', 'A', 0};
inline constexpr std::uint32_t FORMAT_VERSION = 0x00010000;

// Offsets of the fixed header fields.
inline constexpr std::size_t CHECKSUM_OFFSET = 4;
inline constexpr std::size_t CHECKED_FROM = 8;  // the checksum covers offset 8 to the end
inline constexpr std::size_t VERSION_OFFSET = 16;
inline constexpr std::size_t IDENTIFIER_OFFSET = 20;
inline constexpr std::size_t SINGLE_POSITION_OFFSET = 24;
inline constexpr std::size_t RESERVED_OFFSET = 25;
inline constexpr std::size_t SEQUENCE_COUNT_OFFSET = 29;
inline constexpr std::size_t HEADER_SIZE = 33;

// Bytes of one stored collision point: float x, float y, flags.
inline constexpr std::size_t COLLISION_POINT_SIZE = 9;

// Failure codes thrown by the loader. 0..-3 are the format's own; -4..-10 reject files that would
// otherwise make the reader step outside its buffers, allocate without bound or hand the game
// coordinates it cannot work with.
enum LoadFailure : int {
  OPEN_FAILED = 0,         // the file cannot be opened
  SHORT_READ = 1,          // reading the whole file returned fewer bytes than its length
  BAD_MAGIC = -1,          // the first four bytes are not "KPA\0"
  BAD_CHECKSUM = -2,       // the stored checksum differs from the computed one
  BAD_VERSION = -3,        // the format version is not 0x00010000
  TRUNCATED = -4,          // a header field, count, record or stream runs past the end of the file
  COUNT_TOO_LARGE = -5,    // a count names more entries than the rest of the file can hold
  IMAGE_TOO_LARGE = -6,    // an image side or the archive's total pixel bytes exceed the limits
  STREAM_OVERRUN = -7,     // the compressed stream writes past the end of its image
  STREAM_BAD_REFERENCE = -8,  // the compressed stream copies from before the start of its image
  BAD_POINT = -9,          // a collision point is not finite or lies beyond MAX_POINT_COORDINATE
  FILE_TOO_LARGE = -10,    // the file is larger than any archive the game could use
};

// The largest collision point coordinate, in artwork pixels either way of the stage origin: 50
// screens wide at the smallest scale. Stage terrain lies within a few screens of the origin.
inline constexpr float MAX_POINT_COORDINATE = 65536.0f;

// What a failure code means, for messages: "checksum mismatch".
inline const char* loadFailureText(int code) {
  switch (code) {
    case OPEN_FAILED: return "cannot be opened";
    case SHORT_READ: return "could not be read whole";
    case BAD_MAGIC: return "not a graphics archive (wrong magic)";
    case BAD_CHECKSUM: return "checksum mismatch";
    case BAD_VERSION: return "unknown format version";
    case TRUNCATED: return "truncated";
    case COUNT_TOO_LARGE: return "a count larger than the file can hold";
    case IMAGE_TOO_LARGE: return "an image larger than the limits";
    case STREAM_OVERRUN: return "a pixel stream that runs past its image";
    case STREAM_BAD_REFERENCE: return "a pixel stream that copies from before its image";
    case BAD_POINT: return "a collision point that is not finite or out of range";
    case FILE_TOO_LARGE: return "larger than any graphics archive";
    default: return "malformed";
  }
}

// The key and the checksum loops take the same course for any bytes of a given length. Coverage
// builds (the fuzzers) leave them untraced: tracing their tests cost more than their work and
// tells the fuzzer nothing the length does not. The sanitizers still check them.
#if defined(__clang__)
#define VK_KPA_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define VK_KPA_UNTRACED
#endif

// Table of the standard reflected CRC-32 (polynomial 0xEDB88320), 8 slices for speed: slice 0 is
// the classic byte table, slice k advances a byte k positions further.
struct Crc32Tables {
  std::uint32_t t[8][256];
};

inline constexpr Crc32Tables makeCrc32Tables() {
  Crc32Tables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    tables.t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i) {
    for (int s = 1; s < 8; ++s) {
      const std::uint32_t prev = tables.t[s - 1][i];
      tables.t[s][i] = (prev >> 8) ^ tables.t[0][prev & 0xFF];
    }
  }
  return tables;
}

inline constexpr Crc32Tables CRC32_TABLES = makeCrc32Tables();

// One slice-by-8 step of the register over p[0..7].
VK_KPA_UNTRACED inline std::uint32_t crcStep8(std::uint32_t reg, const std::uint8_t* p) {
  const auto& t = CRC32_TABLES.t;
  const std::uint32_t lo = reg ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                  std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
  return t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
         t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
}

// Runs the register over plain (de-scrambled) bytes. The archive's stored checksum is the register
// after starting at 0xFFFFFFFF and running over bytes 8..end, with no final inversion.
VK_KPA_UNTRACED inline std::uint32_t crcUpdate(std::uint32_t reg, const std::uint8_t* p, std::size_t n) {
  for (; n >= 32; p += 32, n -= 32) {
    reg = crcStep8(crcStep8(crcStep8(crcStep8(reg, p), p + 8), p + 16), p + 24);
  }
  for (; n >= 8; p += 8, n -= 8) reg = crcStep8(reg, p);
  while (n--) reg = (reg >> 8) ^ CRC32_TABLES.t[0][(reg ^ *p++) & 0xFF];
  return reg;
}

// The key repeated: KEY_RUN[i] is ARCHIVE_KEY[i % 51], long enough that a block of KEY_BLOCK
// bytes can start at any key position.
inline constexpr std::size_t KEY_BLOCK = 32;
inline constexpr std::array<std::uint8_t, ARCHIVE_KEY.size() + KEY_BLOCK> makeKeyRun() {
  std::array<std::uint8_t, ARCHIVE_KEY.size() + KEY_BLOCK> run{};
  for (std::size_t i = 0; i < run.size(); ++i) run[i] = ARCHIVE_KEY[i % ARCHIVE_KEY.size()];
  return run;
}
inline constexpr auto KEY_RUN = makeKeyRun();

// XORs bytes [from, to) of a whole file image with the key by their file offsets. Scrambling and
// de-scrambling are the same operation. Offsets below 4 are never touched. Works a block of
// 32 bytes at a time, eight at once, then byte by byte for the tail.
VK_KPA_UNTRACED inline void applyKey(std::uint8_t* file, std::size_t from, std::size_t to) {
  if (from < 4) from = 4;
  if (from >= to) return;
  std::size_t k = from % ARCHIVE_KEY.size();
  std::uint8_t* p = file + from;
  std::size_t n = to - from;
  for (; n >= KEY_BLOCK; p += KEY_BLOCK, n -= KEY_BLOCK) {
    for (std::size_t i = 0; i < KEY_BLOCK; i += 8) {
      std::uint64_t word;
      std::uint64_t key;
      std::memcpy(&word, p + i, 8);
      std::memcpy(&key, KEY_RUN.data() + k + i, 8);
      word ^= key;
      std::memcpy(p + i, &word, 8);
    }
    k += KEY_BLOCK;
    if (k >= ARCHIVE_KEY.size()) k -= ARCHIVE_KEY.size();
  }
  for (std::size_t i = 0; i < n; ++i) p[i] ^= KEY_RUN[k + i];
}

}  // namespace vk::kpa
