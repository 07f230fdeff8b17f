// Graphics archive costs: decoding the pixel stream against zlib inflate of the same pixels
// (level 6), both measured here in the same run; the writer's compression ratio against zlib
// level 9; and loading the largest generated archive.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/archive_parser.h"
#include "assets/archive_stream.h"
#include "tools/kpa/stream_encoder.h"

namespace {

using namespace vk;

const std::string KPA_DIR = std::string(VESKORUN_BUILD_DIR) + "/data/kpa/";

// A stage-like 1280x960 layer: transparent sky, a rolling surface with a bright edge, a tiled
// stone fill shaded by depth (what the stage tool draws, without its exact shapes).
std::vector<std::uint8_t> stageLikePicture() {
  const int w = 1280, h = 960;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  for (int x = 0; x < w; ++x) {
    const int surface = 560 + static_cast<int>(80.0 * std::sin(x * 0.008) + 25.0 * std::sin(x * 0.031));
    for (int y = surface; y < h; ++y) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const int depth = y - surface;
      const bool mortar = (x + (y / 32 % 2) * 16) % 32 < 2 || y % 32 < 2;
      const int shade = 200 - std::min(120, depth / 3);
      if (depth < 10) {
        p[0] = 60; p[1] = 220; p[2] = 90;
      } else if (mortar) {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(shade / 3);
      } else {
        p[0] = static_cast<std::uint8_t>(shade / 2);
        p[1] = static_cast<std::uint8_t>(shade * 3 / 4);
        p[2] = static_cast<std::uint8_t>(shade);
      }
      p[3] = 255;
    }
  }
  return px;
}

struct Sample {
  std::string name;
  std::vector<std::uint8_t> pixels;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> s = [] {
    std::vector<Sample> out;
    for (const char* file : {"vkx_font.kpa", "vkx_license.kpa", "vkx_backgrounds.kpa"}) {
      const ArchiveContents a = parseArchive(readArchiveFile(KPA_DIR + file));
      std::vector<std::uint8_t> all;
      for (const ArchiveFrame& f : a.frames) all.insert(all.end(), f.pixels.begin(), f.pixels.end());
      out.push_back({file, std::move(all)});
    }
    out.push_back({"stage-like 1280x960", stageLikePicture()});
    return out;
  }();
  return s;
}

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& raw, int level) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
  out.resize(size);
  return out;
}

void BM_StreamDecode(benchmark::State& state) {
  const Sample& s = samples()[static_cast<std::size_t>(state.range(0))];
  const std::vector<std::uint8_t> stream = tools::encodeImageStream(s.pixels);
  std::vector<std::uint8_t> out(s.pixels.size());
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0);  // the reader zeroes its buffer too
    const StreamDecodeResult r = decodeImageStream(stream.data(), stream.size(), 0, out.data(), out.size());
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(s.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.pixels.size()));
}

void BM_ZlibInflateLevel6(benchmark::State& state) {
  const Sample& s = samples()[static_cast<std::size_t>(state.range(0))];
  const std::vector<std::uint8_t> packed = zlibCompress(s.pixels, 6);
  std::vector<std::uint8_t> out(s.pixels.size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    const int r = uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(s.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.pixels.size()));
}

// Compression time of the writer; the counters give the ratios (compressed / raw) of the writer
// and of zlib level 9 on the same pixels.
void BM_StreamEncode(benchmark::State& state) {
  const Sample& s = samples()[static_cast<std::size_t>(state.range(0))];
  std::size_t size = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> stream = tools::encodeImageStream(s.pixels);
    size = stream.size();
  }
  const double raw = static_cast<double>(s.pixels.size());
  state.counters["ratio_kpa"] = static_cast<double>(size) / raw;
  state.counters["ratio_zlib9"] = static_cast<double>(zlibCompress(s.pixels, 9).size()) / raw;
  state.SetLabel(s.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.pixels.size()));
}

void BM_LoadLargestArchive(benchmark::State& state) {
  const std::string path = KPA_DIR + "vkx_license.kpa";
  for (auto _ : state) {
    ArchiveContents a = parseArchive(readArchiveFile(path));
    benchmark::DoNotOptimize(a.frames.data());
  }
  state.SetLabel("vkx_license.kpa");
}

BENCHMARK(BM_StreamDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateLevel6)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamEncode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadLargestArchive)->Unit(benchmark::kMillisecond);

}  // namespace
