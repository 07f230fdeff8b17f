// vksynth: renders a song file and writes it as an Ogg Vorbis file.
//   vksynth <song.txt> <out.ogg>
#include <cstdio>
#include <fstream>
#include <string>

#include "song.h"
#include "vorbis_writer.h"

namespace {
std::uint32_t serialFor(const std::string& name) {
  // FNV-1a of the file name: a fixed serial number per track keeps builds byte-identical.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}
// "data/bgm/gw1_0.ogg.part" -> "gw1_0": the serial does not depend on where the file is written.
std::string trackName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.substr(0, base.find('.'));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vksynth <song.txt> <out.ogg>\n", stderr);
    return 2;
  }
  vk::tools::Song song;
  std::string error;
  if (!vk::tools::parseSong(argv[1], song, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::vector<float> audio = vk::tools::renderSong(song);
  std::vector<std::uint8_t> ogg;
  if (!vk::tools::encodeOggVorbis(audio, vk::tools::kSongRate, 0.3f, serialFor(trackName(argv[2])),
                                  song.title, ogg, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
