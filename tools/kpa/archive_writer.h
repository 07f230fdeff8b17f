// Writer of graphics archives (".kpa") from frames held in memory.
//
// Lays out the header, sequences and frame records, compresses each image with the stream
// encoder, computes the checksum over the plain bytes and scrambles with the shared key
// (assets/archive_format.h), so that the engine's reader accepts exactly what this writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::tools {

struct WriterPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t flags = 0;
};

struct WriterFrame {
  bool hasImage = false;
  bool additive = false;
  float originX = 0.0f;
  float originY = 0.0f;
  float imageX = 0.0f;
  float imageY = 0.0f;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, B G R A, rows from the top
  std::vector<WriterPoint> points;
};

struct WriterArchive {
  std::uint32_t identifier = 0;
  bool singlePosition = false;  // frame 0 carries origin, additive flag and points for all frames
  std::uint32_t reserved = 0;
  std::vector<std::vector<std::int16_t>> sequences;
  std::vector<WriterFrame> frames;
};

// Throws std::invalid_argument when a frame's pixel buffer does not match its size, or when a
// single-position archive gives placement data on frames other than 0.
std::vector<std::uint8_t> writeArchive(const WriterArchive& archive);

// Writes to a file; throws std::runtime_error when the file cannot be written.
void writeArchiveFile(const WriterArchive& archive, const std::string& path);

// Scrambles a plain file image in place and stores its checksum; the tests use it to build
// deliberately malformed archives that still pass the checksum.
void sealArchive(std::vector<std::uint8_t>& plain);

}  // namespace vk::tools
