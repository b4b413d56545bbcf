/*
 * Turns interleaved stereo samples into a complete Ogg Vorbis file in memory. libvorbis cuts the
 * samples into blocks and codes them as packets, libogg gathers the packets into pages, and the
 * bytes of each finished page are appended to one vector. The header packets have to go in before
 * the audio, and the loop runs until the page marked as end of stream has been stored.
 */
#include "VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kSerial = 0x47424c4d;
constexpr long kChunk = 1024;

void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> VorbisEncoder::encode(const std::vector<float>& interleaved, int rate, float quality,
                                           const std::string& title) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder set-up failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Gridbloom");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kSerial);

    std::vector<uint8_t> out;
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out even though they do not fill a page, so the audio starts on
    // a fresh page, as the format requires.
    while (ogg_stream_flush(&os, &page) != 0) {
        append(out, page);
    }

    const long frames = static_cast<long>(interleaved.size() / 2);
    long done = 0;
    bool ended = false;
    while (!ended) {
        // With 2500 frames the passes submit 1024, 1024 and 452 frames, then 0.
        const long n = std::min(kChunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                buffer[0][i] = interleaved[static_cast<size_t>(2 * (done + i))];
                buffer[1][i] = interleaved[static_cast<size_t>(2 * (done + i) + 1)];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Zero frames tell libvorbis that the input is over; without this no packet would
            // carry the end mark and the loop would not finish. Empty input comes here on the
            // first pass.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page) != 0) {
                        ended = true;
                    }
                }
            }
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last because the analysis state keeps a pointer to it.
    vorbis_info_clear(&vi);
    return out;
}

} // namespace assetgen
