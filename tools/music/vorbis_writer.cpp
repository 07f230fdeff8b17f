/*
 * Encodes interleaved stereo floats as an Ogg Vorbis byte stream in libvorbisenc's VBR mode,
 * building the result in out, which is cleared first. The three header packets are flushed onto
 * pages of their own. Audio then goes in 1024-frame chunks through analysis, bitrate management
 * and the Ogg stream until an end-of-stream page is produced. All library state is cleared before
 * returning true.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace vk::tools {

namespace {
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

bool encodeOggVorbis(const std::vector<float>& stereo, int sampleRate, float quality,
                     std::uint32_t serial, const std::string& title,
                     std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  vorbis_info info;
  vorbis_info_init(&info);
  // A nonzero result means the channel count, rate and quality are not accepted; only info has
  // been set up at this point, so it is the only thing cleared.
  if (vorbis_encode_init_vbr(&info, 2, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "encoder refused the settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  if (!title.empty()) vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // The headers get pages of their own so that audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

  // Only whole frames count: a trailing odd sample is ignored.
  const std::size_t frames = stereo.size() / 2;
  constexpr std::size_t kChunk = 1024;
  std::size_t at = 0;
  bool endOfStream = false;
  while (!endOfStream) {
    // Once at reaches frames, n is 0 and the next pass calls vorbis_analysis_wrote with 0, telling
    // libvorbis the input is over so that it finishes the last packets; empty input takes this
    // path on the first pass.
    const std::size_t n = std::min(kChunk, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      // The analysis buffer is planar: even samples go to channel 0 and odd ones to channel 1,
      // e.g. with at = 1024 and i = 0 it reads stereo[2048] and stereo[2049].
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        buffer[0][i] = stereo[2 * (at + i)];
        buffer[1][i] = stereo[2 * (at + i) + 1];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    // One chunk can yield no block or several, and each packet may complete several pages, so
    // every level is drained in a loop.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(out, page);
          if (ogg_page_eos(&page) != 0) endOfStream = true;
        }
      }
    }
    // endOfStream is set after the flush even if no page carried the end-of-stream flag, so the
    // loop always ends once the input is exhausted.
    if (n == 0 && !endOfStream) {
      // Everything written and no end-of-stream page yet: flush what is left.
      while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page);
        if (ogg_page_eos(&page) != 0) endOfStream = true;
      }
      endOfStream = true;
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace vk::tools
