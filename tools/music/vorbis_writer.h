// Encodes interleaved float stereo (-1..1) as an Ogg Vorbis file with libvorbisenc.
//
// The output depends only on the input, the quality and the serial number: no time or random
// value goes in, so two builds give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::tools {

bool encodeOggVorbis(const std::vector<float>& stereo, int sampleRate, float quality,
                     std::uint32_t serial, const std::string& title,
                     std::vector<std::uint8_t>& out, std::string& error);

}  // namespace vk::tools
