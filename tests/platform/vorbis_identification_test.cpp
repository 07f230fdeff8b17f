// The Ogg Vorbis identification header read without decoding (the web build checks the rate of
// the PCM the browser decodes with it): real files from the encoder give their channels and rate;
// damaged and truncated ones are refused without reading past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vorbis_identification.h"
#include "tools/music/vorbis_writer.h"

namespace vk {
namespace {

using platform::VorbisIdentification;
using platform::readVorbisIdentification;

std::vector<std::uint8_t> encode(int rate) {
  std::vector<float> stereo(static_cast<std::size_t>(rate / 10) * 2, 0.0f);
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(tools::encodeOggVorbis(stereo, rate, 0.1f, 1, "", out, error)) << error;
  return out;
}

TEST(VorbisIdentification, EncodedFilesGiveTheirRateAndChannels) {
  for (const int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    const std::vector<std::uint8_t> file = encode(rate);
    VorbisIdentification id;
    std::string error;
    ASSERT_TRUE(readVorbisIdentification(file.data(), file.size(), id, error)) << error;
    EXPECT_EQ(id.rate, static_cast<std::uint32_t>(rate));
    EXPECT_EQ(id.channels, 2);
  }
}

TEST(VorbisIdentification, DamagedOrTruncatedHeadersAreRefused) {
  const std::vector<std::uint8_t> file = encode(44100);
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
      {"packet type", packet, 3},
      {"codec name", packet + 1, 'V'},
      {"Vorbis version", packet + 7, 1},
      {"no channels", packet + 11, 0},
      {"framing bit", packet + 29, 0},
      {"no segments", 26, 0},
      {"packet too short", 27, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> damaged = file;
    damaged[c.at] = c.value;
    VorbisIdentification id;
    std::string error;
    EXPECT_FALSE(readVorbisIdentification(damaged.data(), damaged.size(), id, error));
    EXPECT_FALSE(error.empty());
  }
  // Every cut before the end of the packet is refused; each cut is its own allocation so that a
  // read past its end shows under the address sanitizer.
  for (std::size_t size = 0; size < packet + 30; ++size) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(size));
    VorbisIdentification id;
    std::string error;
    EXPECT_FALSE(readVorbisIdentification(cut.data(), cut.size(), id, error));
  }
}

}  // namespace
}  // namespace vk
