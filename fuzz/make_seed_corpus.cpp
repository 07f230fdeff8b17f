// Writes the fuzzer's seed corpus: small archives of every shape the format has, stored as their
// plain (de-scrambled) bytes because the fuzz harness seals each input itself.
//   make_seed_corpus OUTPUT_DIR
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/archive_format.h"
#include "tools/kpa/archive_writer.h"

namespace {

using vk::tools::WriterArchive;
using vk::tools::WriterFrame;

WriterFrame image(std::uint32_t w, std::uint32_t h, int pattern) {
  WriterFrame f;
  f.hasImage = true;
  f.width = w;
  f.height = h;
  f.imageX = -static_cast<float>(w) / 2;
  f.imageY = -static_cast<float>(h);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t v = static_cast<std::uint8_t>(pattern == 0 ? x * 16 + y : (x / 4 + y / 3) % 2 * 200);
      const std::uint8_t px[4] = {v, static_cast<std::uint8_t>(v / 2), 40, static_cast<std::uint8_t>(x < w / 4 ? 0 : 255)};
      f.pixels.insert(f.pixels.end(), px, px + 4);
    }
  }
  return f;
}

void save(const std::string& dir, const std::string& name, const WriterArchive& a) {
  std::vector<std::uint8_t> bytes = vk::tools::writeArchive(a);
  vk::kpa::applyKey(bytes.data(), 4, bytes.size());  // back to plain content
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "make_seed_corpus: cannot write %s/%s\n", dir.c_str(), name.c_str());
    std::exit(1);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seed_corpus OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  WriterArchive empty;
  empty.identifier = 1;
  save(dir, "empty.kpa", empty);

  WriterArchive sequences = empty;
  sequences.sequences = {{0, 1, 2, 3, -1}, {}, {7, -32768, 32767}};
  save(dir, "sequences.kpa", sequences);

  WriterArchive terrain = empty;
  WriterFrame back;
  back.points = {{0, 0, 2}, {64, 0, 2}, {96, -32, 0x82}, {120, -40, 8}, {120, -100, 0x88}};
  WriterFrame front = back;
  front.points.resize(2);
  WriterFrame none;
  terrain.frames = {back, front, none};
  save(dir, "terrain.kpa", terrain);

  WriterArchive sprites = sequences;
  sprites.frames = {image(8, 8, 0), image(32, 16, 1), image(3, 5, 0)};
  sprites.frames[1].additive = true;
  sprites.frames[0].points = {{1, 2, 3}};
  save(dir, "sprites.kpa", sprites);

  WriterArchive single = sprites;
  single.singlePosition = true;
  single.frames[1].additive = false;
  single.frames[1].points.clear();
  single.frames.push_back(WriterFrame{});
  save(dir, "single_position.kpa", single);

  // Chained points, where segments are completed from one point to the next: a closed loop of
  // diagonals, several chains in one list, and a single-position archive whose frame 0 carries a
  // chain for every frame.
  WriterArchive chains = empty;
  WriterFrame loop;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5235988f;
    loop.points.push_back({96.0f * std::cos(a), 96.0f * std::sin(a), static_cast<std::uint8_t>(1u << (i % 4))});
  }
  loop.points.push_back(loop.points.front());
  loop.points.back().flags = 0x80;
  WriterFrame several;
  several.points = {{0, 0, 2},     {32, 8, 2},    {64, 24, 0x82}, {-16, -16, 4},
                    {-16, 48, 0x84}, {200, 100, 1}, {150, 100, 0x81}, {0, 0, 0x70}};
  chains.frames = {loop, several, loop};
  save(dir, "chains.kpa", chains);

  WriterArchive singleChains = chains;
  singleChains.singlePosition = true;
  singleChains.frames = {several, WriterFrame{}, WriterFrame{}};
  save(dir, "single_position_chains.kpa", singleChains);

  WriterArchive blank = empty;
  WriterFrame zero;
  zero.hasImage = true;
  zero.width = 40;
  zero.height = 30;
  zero.pixels.assign(40 * 30 * 4, 0);  // a stream that ends at once
  blank.frames = {zero};
  save(dir, "blank_image.kpa", blank);
  return 0;
}
