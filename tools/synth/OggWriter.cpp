/*
 * Encodes a mono float buffer as an Ogg Vorbis file and decodes such a file back. When writing,
 * samples pass through analysis blocks and packets into an Ogg stream, whose pages go to a
 * temporary file. A failed page write stops the encoding, and the temporary file is then removed
 * instead of renamed.
 */
#include "tools/synth/OggWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace synth {
namespace {

// The stream keeps its failure state, so one check after both writes also catches a failed header.
bool WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  return static_cast<bool>(out);
}

}  // namespace

bool WriteOgg(const std::filesystem::path& path, const Buffer& b, int sampleRate, float quality) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  bool ok = true;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
      vorbis_info_clear(&info);
      return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial keeps the bytes repeatable

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The three header packets go in first and in this order; flushing them here makes the audio
    // start on a fresh page, as Vorbis in Ogg requires.
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(out, page);

    constexpr size_t kChunk = 4096;
    size_t at = 0;
    bool ended = false;
    while (ok && !ended) {
      // For 10000 samples the passes take 4096, 4096, 1808 and then 0; an empty buffer goes
      // straight to the 0 pass.
      const size_t n = std::min(kChunk, b.size() - at);
      if (n == 0) {
        vorbis_analysis_wrote(&dsp, 0);  // end of stream
      } else {
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy(b.begin() + static_cast<std::ptrdiff_t>(at),
                  b.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        at += n;
      }
      while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
          ogg_stream_packetin(&stream, &packet);
          // Pages come out here only once they are full enough; the flush after the main loop
          // writes the rest.
          while (ok && ogg_stream_pageout(&stream, &page) != 0) {
            ok = WritePage(out, page);
            if (ogg_page_eos(&page)) ended = true;
          }
        }
      }
      if (n == 0) ended = true;
    }
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  std::error_code error;
  if (!ok) {
    std::filesystem::remove(temp, error);
    return false;
  }
  // The inner scope has ended, so the stream is closed before the rename.
  std::filesystem::rename(temp, path, error);
  return !error;
}

Buffer ReadOgg(const std::filesystem::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return {};
  Buffer out;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Zero means the end and a negative value an error; both stop the loop.
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n <= 0) break;
    // The library owns and reuses pcm, so the samples are copied before the next read.
    out.insert(out.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&file);
  return out;
}

}  // namespace synth
