// libFuzzer target for the Ogg stream's byte source: the read, seek and tell callbacks that
// libvorbisfile is given over a file held in memory (platform/ogg_stream.h). The decoder itself
// is libvorbisfile's and is left to its own project.
//
// The input is a file length (two bytes) followed by operations, each an opcode byte and its
// argument bytes: read (item size, count), seek (whence, a signed 64-bit offset), tell. A model
// cursor runs beside the source, and each call must answer as fread, fseek and ftell do on a file
// of that length: a read gives whole items only, never past the end, with the file's own bytes;
// a seek outside the file fails and leaves the cursor where it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ogg_stream.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "ogg_io_fuzzer: %s\n", what);
    std::abort();
  }
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool take(std::size_t n) const { return size - at >= n; }
  std::uint64_t number(std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data[at + i]} << (8 * i);
    at += n;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  if (!in.take(2)) return 0;
  vk::platform::OggByteSource source;
  source.bytes.resize(static_cast<std::size_t>(in.number(2) % 4096));
  for (std::size_t i = 0; i < source.bytes.size(); ++i) source.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const auto length = static_cast<std::int64_t>(source.bytes.size());
  std::int64_t cursor = 0;
  std::vector<std::uint8_t> out;
  while (in.take(1)) {
    switch (in.number(1) % 3) {
      case 0: {  // read
        if (!in.take(3)) return 0;
        const std::size_t itemSize = static_cast<std::size_t>(in.number(1));
        const std::size_t count = static_cast<std::size_t>(in.number(2));
        // Room for what the file still holds and one guard byte: a read past that is a fault
        // AddressSanitizer reports, and the guard shows a write past the items.
        const std::size_t room = std::min<std::size_t>(itemSize * count,
                                                       static_cast<std::size_t>(length - cursor));
        out.assign(room + 1, 0xEE);
        const std::size_t items = vk::platform::ogg_io::read(out.data(), itemSize, count, &source);
        const std::int64_t left = length - cursor;
        const std::size_t expected =
            itemSize == 0 ? 0 : std::min<std::size_t>(count, static_cast<std::size_t>(left) / itemSize);
        check(items == expected, "read gave another number of items");
        check(items == 0 ||
                  std::memcmp(out.data(), source.bytes.data() + cursor, items * itemSize) == 0,
              "read gave other bytes");
        check(out[items * itemSize] == 0xEE, "read wrote past its items");
        cursor += static_cast<std::int64_t>(items * itemSize);
        break;
      }
      case 1: {  // seek
        if (!in.take(9)) return 0;
        const int whence = static_cast<int>(in.number(1) % 4);  // 3: not a whence
        const auto offset = static_cast<std::int64_t>(in.number(8));
        const int result = vk::platform::ogg_io::seek(&source, offset, whence);
        std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cursor : length;
        // The model in 128 bits: any offset, however large, is placed exactly.
        const __int128 target = static_cast<__int128>(base) + offset;
        const bool inside = whence != 3 && target >= 0 && target <= length;
        check((result == 0) == inside, "seek accepted a place outside the file, or refused one inside");
        if (inside) cursor = static_cast<std::int64_t>(target);
        break;
      }
      default:
        check(vk::platform::ogg_io::tell(&source) == cursor, "tell differs from the cursor");
        break;
    }
    check(static_cast<std::int64_t>(source.cursor) == cursor, "cursor moved unlike the model");
  }
  return 0;
}
