// vkchecktrack: decodes a built track again and checks it against its song file and the game's
// loop position: the decoded length must be the song's length to the frame, and the loop frame
// (the loop byte rounded down to a 4-byte frame) must lie inside the audio.
//   vkchecktrack <song.txt> <track.ogg> <loop byte or -1>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "song.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: vkchecktrack <song.txt> <track.ogg> <loop byte or -1>\n", stderr);
    return 2;
  }
  vk::tools::Song song;
  std::string error;
  if (!vk::tools::parseSong(argv[1], song, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const long long gameLoop = std::strtoll(argv[3], nullptr, 10);
  if (gameLoop != song.loopByte) {
    std::fprintf(stderr, "%s: loop_byte %lld differs from the game's loop position %lld\n", argv[1],
                 static_cast<long long>(song.loopByte), gameLoop);
    return 1;
  }
  OggVorbis_File file;
  if (ov_fopen(argv[2], &file) != 0) {
    std::fprintf(stderr, "%s: not a readable Ogg Vorbis file\n", argv[2]);
    return 1;
  }
  const vorbis_info* info = ov_info(&file, -1);
  int status = 0;
  if (info == nullptr || info->channels != 2 || info->rate != vk::tools::kSongRate) {
    std::fprintf(stderr, "%s: expected 44100 Hz stereo\n", argv[2]);
    status = 1;
  }
  // Count what a decoder really delivers rather than trusting the stored length.
  long long frames = 0;
  char buffer[16384];
  int section = 0;
  for (;;) {
    const long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      std::fprintf(stderr, "%s: decoding error %ld\n", argv[2], got);
      status = 1;
      break;
    }
    frames += got / 4;
  }
  ov_clear(&file);
  const long long expected = song.lengthFrames();
  if (frames != expected) {
    std::fprintf(stderr, "%s: decodes to %lld frames, expected %lld\n", argv[2], frames, expected);
    status = 1;
  }
  if (song.loopByte >= 0 && song.loopFrame() >= frames) {
    std::fprintf(stderr, "%s: loop frame %lld lies outside the %lld frames of audio\n", argv[2],
                 static_cast<long long>(song.loopFrame()), frames);
    status = 1;
  }
  if (status == 0) {
    std::printf("%s: %lld frames (%.2f s)%s\n", argv[2], frames, frames / 44100.0,
                song.loopByte >= 0 ? (", loops at frame " + std::to_string(song.loopFrame())).c_str()
                                   : ", plays once");
  }
  return status;
}
