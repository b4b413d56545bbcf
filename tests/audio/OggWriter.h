/*
 * Produces small Ogg Vorbis files in memory with libvorbis and libogg. encodeOgg takes a signal as
 * a function of frame and channel and carries it through analysis, packets and pages into one byte
 * string. oggLink calls it with a sine tone, and twoLinkOgg appends two such results, which is all
 * that chaining needs because each brings its own headers. The two frame counts are shared with
 * tests that check decoded lengths.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <ogg/ogg.h>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

// Encodes a signal into Ogg Vorbis bytes in memory with a fixed stream serial, so the same
// signal gives the same file on every run.
inline std::string encodeOgg(int rate, int channels, int frames,
                             const std::function<float(int frame, int channel)>& signal,
                             const std::vector<std::string>& comments = {"TITLE=test tune"},
                             float quality = 0.4f, int serial = 0x6772) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments) {
        vorbis_comment_add(&comment, text.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string bytes;
    ogg_page page;
    // Copies the page immediately, since it points into stream memory that the next libogg call
    // may reuse.
    const auto append = [&bytes](const ogg_page& out) {
        bytes.append(reinterpret_cast<const char*>(out.header), static_cast<std::size_t>(out.header_len));
        bytes.append(reinterpret_cast<const char*>(out.body), static_cast<std::size_t>(out.body_len));
    };
    ogg_packet identification, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing here makes the audio start on a fresh page, as Vorbis in Ogg requires. libogg also
    // puts the identification packet alone on the first page, and tests that cut the file at fixed
    // offsets depend on that.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

    // Moves everything the encoder can finish so far into bytes: blocks become packets, and
    // packets become pages once enough has gathered. What does not fill a page stays in the stream
    // for a later call or for the final flush.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                }
            }
        }
    };
    constexpr int Chunk = 1024;
    for (int start = 0; start < frames; start += Chunk) {
        // The last chunk takes what is left: 8000 frames are seven chunks of 1024 and one of 832.
        const int count = std::min(Chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) {
                // The encoder wants a separate array for each channel, not interleaved samples.
                // The signal gets the frame counted from the start of the file, so a tone runs on
                // smoothly across chunks.
                buffer[c][i] = signal(start + i, c);
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // Zero frames mark the end of the stream.
    vorbis_analysis_wrote(&dsp, 0);
    // The end mark releases the blocks still held back, so they have to be collected once more
    // before the last flush.
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }
    // The block and the analysis state refer to the info structure, so that one is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

// One link of a chained file: a sine tone with its own title and serial.
inline std::string oggLink(int rate, int channels, int frames, double hertz, const std::string& title,
                           int serial) {
    return encodeOgg(
        rate, channels, frames,
        [rate, hertz](int frame, int) {
            // The channel is ignored, so a stereo link has the same tone on both sides.
            return static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * hertz * frame / rate));
        },
        {"TITLE=" + title}, 0.4f, serial);
}

// Two links of one format one after the other, as concatenating two files makes.
constexpr int ChainFirstFrames = 4410;
// The lengths differ so that two links in turn, 11025 frames, can be told from the first one
// twice, 8820.
constexpr int ChainSecondFrames = 6615;
inline std::string twoLinkOgg() {
    return oggLink(22050, 1, ChainFirstFrames, 300, "first link", 0x101) +
           oggLink(22050, 1, ChainSecondFrames, 700, "second link", 0x202);
}
