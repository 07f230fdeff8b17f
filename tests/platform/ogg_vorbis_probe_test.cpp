// An Ogg Vorbis file probed without decoding (the web build opens streams this way while the
// browser decodes them): channels, rate and length must be what libvorbisfile finds when it
// decodes the same bytes, for whole, cut and chained files; damaged and truncated headers are
// refused without reading past the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ogg_stream.h"
#include "platform/ogg_vorbis_probe.h"
#include "tools/music/vorbis_writer.h"

namespace vk {
namespace {

using platform::OggVorbisProbe;
using platform::probeOggVorbis;

// frames of a stereo tone at the rate, as the music tool encodes it.
std::vector<std::uint8_t> encode(int rate, std::size_t frames, std::uint32_t serial) {
  std::vector<float> stereo(frames * 2);
  for (std::size_t i = 0; i < stereo.size(); ++i) {
    stereo[i] = 0.25f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
  }
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(tools::encodeOggVorbis(stereo, rate, 0.1f, serial, "", out, error)) << error;
  return out;
}

TEST(OggVorbisProbe, LengthsAreWhatLibvorbisfileDecodes) {
  const std::vector<std::uint8_t> short22k = encode(22050, 3000, 1);
  const std::vector<std::uint8_t> long44k = encode(44100, 100003, 2);
  std::vector<std::uint8_t> chained = encode(44100, 5000, 3);
  const std::vector<std::uint8_t> second = encode(44100, 7777, 4);
  chained.insert(chained.end(), second.begin(), second.end());
  const std::vector<std::uint8_t> cut(long44k.begin(), long44k.begin() + long44k.size() / 2);
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& file;
    int rate;
  } cases[] = {
      {"a short file at 22050 Hz", short22k, 22050},
      {"a long file at 44100 Hz", long44k, 44100},
      {"two chained streams", chained, 44100},
      {"a file cut in the middle", cut, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OggVorbisProbe probe;
    std::string error;
    ASSERT_TRUE(probeOggVorbis(c.file.data(), c.file.size(), probe, error)) << error;
    EXPECT_EQ(probe.rate, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(probe.channels, 2);
    platform::OggStream stream;
    ASSERT_TRUE(stream.open(c.file, c.rate, error)) << error;
    EXPECT_EQ(probe.frames, stream.lengthFrames());
  }
  // The encoder's own count, for the whole files.
  OggVorbisProbe probe;
  std::string error;
  ASSERT_TRUE(probeOggVorbis(long44k.data(), long44k.size(), probe, error));
  EXPECT_EQ(probe.frames, 100003u);
  ASSERT_TRUE(probeOggVorbis(chained.data(), chained.size(), probe, error));
  EXPECT_EQ(probe.frames, 5000u + 7777u);
}

TEST(OggVorbisProbe, DamagedOrTruncatedHeadersAreRefused) {
  const std::vector<std::uint8_t> file = encode(44100, 4410, 1);
  // The identification packet follows the page header and its one-entry segment table.
  const std::size_t packet = 28;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  } cases[] = {
      {"capture pattern", 0, 'X'},
      {"page version", 4, 1},
      {"not the first page", 5, 0},
      {"no segments", 26, 0},
      {"packet type", packet, 3},
      {"codec name", packet + 1, 'V'},
      {"Vorbis version", packet + 7, 1},
      {"no channels", packet + 11, 0},
      {"framing bit", packet + 29, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> damaged = file;
    damaged[c.at] = c.value;
    OggVorbisProbe probe;
    std::string error;
    EXPECT_FALSE(probeOggVorbis(damaged.data(), damaged.size(), probe, error));
    EXPECT_FALSE(error.empty());
  }
  // A chained stream at another rate is refused (the native stream refuses it too).
  std::vector<std::uint8_t> mixed = file;
  const std::vector<std::uint8_t> other = encode(22050, 2205, 2);
  mixed.insert(mixed.end(), other.begin(), other.end());
  OggVorbisProbe probe;
  std::string error;
  EXPECT_FALSE(probeOggVorbis(mixed.data(), mixed.size(), probe, error));
  // Every cut before the end of the first page is refused; each cut is its own allocation so that
  // a read past its end shows under the address sanitizer. Later cuts probe without overreading.
  for (std::size_t size = 0; size < file.size(); size += size < packet + 40 ? 1 : 97) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> part(file.begin(), file.begin() + static_cast<long>(size));
    const bool ok = probeOggVorbis(part.data(), part.size(), probe, error);
    if (size < packet + 30) {
      EXPECT_FALSE(ok);
    }
  }
}

}  // namespace
}  // namespace vk
