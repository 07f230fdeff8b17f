// Helpers for archive tests: plain (unscrambled) file images built field by field, sealed with the
// shared key and checksum, so that malformed content reaches the parser past the checksum.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "assets/archive_format.h"
#include "tools/kpa/archive_writer.h"

namespace vk::test {

struct PlainArchive {
  std::vector<std::uint8_t> bytes;

  PlainArchive& u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  PlainArchive& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  PlainArchive& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  PlainArchive& f32(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return u32(b);
  }
  PlainArchive& raw(std::initializer_list<std::uint8_t> list) {
    bytes.insert(bytes.end(), list);
    return *this;
  }
  // Magic, checksum slot, unused double, version, identifier, flag, reserved word.
  static PlainArchive header(std::uint32_t identifier, bool singlePosition,
                             std::uint32_t version = kpa::FORMAT_VERSION) {
    PlainArchive a;
    a.raw({'K', 'P', 'A', 0}).u32(0).u32(0).u32(0).u32(version).u32(identifier);
    a.u8(singlePosition ? 1 : 0).u32(0);
    return a;
  }
  std::vector<std::uint8_t> sealed() const {
    std::vector<std::uint8_t> out = bytes;
    tools::sealArchive(out);
    return out;
  }
};

}  // namespace vk::test
