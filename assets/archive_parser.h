// Parsing of graphics archive files into memory, with no device and no drawing.
//
// The parser never trusts the file: every fixed field is checked against the end of the buffer,
// every count against the bytes that remain, every image against the limits before its buffer is
// allocated, and the stream decoder checks each copy. Failures throw ArchiveLoadError with a
// kpa::LoadFailure code (docs/archive_format.md), or are returned as that code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "collision/collision_segment.h"
#include "core/real.h"
#include "core/vec2.h"
#include "platform/graphics_port.h"

namespace vk {

struct ArchiveLoadError {
  int code;          // kpa::LoadFailure
  std::string path;  // the file, when it was loaded from one
  // "data/kpa/vkx_font.kpa: checksum mismatch"; "cannot open ...: no such file".
  std::string reason;
};

// Text for a message: the file, what was wrong, and the system's reason when there is one.
std::string describeLoadError(const ArchiveLoadError& error);

// The largest archive file read: the largest archive the content tools build is a few MB. A larger
// file is refused from its length, before anything is allocated for it.
inline constexpr std::uint64_t MAX_ARCHIVE_FILE_BYTES = std::uint64_t{64} << 20;

// Resource limits of the parser: a file may claim any size, so images and the frame count are
// bounded before any allocation. The defaults admit every archive the game ships with room to
// spare; frames are chosen by 16-bit keys, so no archive needs more than 65536.
struct ArchiveLimits {
  std::uint32_t maxImageSide = 8192;
  std::uint64_t maxTotalPixelBytes = 512ull << 20;
  std::uint32_t maxFrames = 65536;
};

struct ArchiveSequence {
  std::vector<std::int16_t> values;  // empty for a sequence stored with count 0
};

struct ArchiveFrame {
  bool hasImage = false;
  bool additive = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Vec2 imageOffset;          // top-left corner of the image relative to the drawing point
  RealVec origin;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, B G R A, rows from the top
  std::vector<CollisionPoint> collisionPoints;     // as stored
  std::vector<CollisionSegment> segments;         // built from them when loading
  // Device side, set when the texture is made.
  platform::TextureId texture = 0;
  platform::VertexBufferId buffer = 0;
  std::uint32_t textureWidth = 0;
  std::uint32_t textureHeight = 0;
  Vec2 textureScale;         // image size / texture size
};

// Everything an archive file holds, as parsed.
struct ArchiveContents {
  std::uint32_t version = 0;
  std::uint32_t identifier = 0;
  bool singlePosition = false;
  std::uint32_t reserved = 0;
  std::vector<ArchiveSequence> sequences;
  std::vector<ArchiveFrame> frames;
};

// Parses a whole file image (scrambled, as stored). Throws ArchiveLoadError.
ArchiveContents parseArchive(std::span<const std::uint8_t> file, const ArchiveLimits& limits = {});

// The same without throwing: 0 with out filled, or the kpa::LoadFailure code parseArchive would
// throw (out then holds what was read before the fault and is not to be used).
int tryParseArchive(std::span<const std::uint8_t> file, ArchiveContents& out,
                    const ArchiveLimits& limits = {});

// Reads a whole file with one read. Throws ArchiveLoadError 0 (cannot open, or not a regular
// file), 1 (short read) or -10 (longer than maxBytes), with the path set.
std::vector<std::uint8_t> readArchiveFile(const std::string& path,
                                          std::uint64_t maxBytes = MAX_ARCHIVE_FILE_BYTES);

// Texture side lengths for an image: the image's own size, or with power-of-two textures both
// sides the larger side rounded up to the first of 256..4096 not smaller (above 4096 unchanged).
struct TextureSize {
  std::uint32_t width;
  std::uint32_t height;
};
TextureSize textureSizeFor(std::uint32_t width, std::uint32_t height, bool powerOfTwo);

}  // namespace vk
