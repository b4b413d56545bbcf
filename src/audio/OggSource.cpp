#include "audio/OggSource.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/Stream.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr int BlockBytes = 4096;
constexpr int VorbisHeaderPackets = 3;

} // namespace

OggSource::OggSource(const std::string& name) : stream_(FileSystem::instance().open(name + ".ogg", "read")) {
    if (stream_) {
        open();
    }
}

OggSource::OggSource(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {
    if (stream_) {
        open();
    }
}

OggSource::~OggSource() {
    tearDown();
}

void OggSource::rewind() {
    if (stream_) {
        open();
    }
}

bool OggSource::open() {
    notReady_ = true;
    tearDown();
    stream_->seek(0);
    if (!readFirstPage() || !readFirstHeader() || !readSecondaryHeaders()) {
        tearDown();
        return false;
    }
    logStreamInfo();
    if (!startSynthesis()) {
        tearDown();
        return false;
    }
    format_ = {static_cast<std::int32_t>(info_.rate), info_.channels, 16};
    setUp_ = true;
    pending_ = false;
    notReady_ = false;
    return true;
}

bool OggSource::startSynthesis() {
    if (vorbis_synthesis_init(&dsp_, &info_) != 0) {
        return false;
    }
    vorbis_block_init(&dsp_, &block_);
    synthesisLive_ = true;
    return true;
}

// Hands the next block of the file to the sync layer; the bytes that arrived.
int OggSource::readBlock() {
    char* buffer = ogg_sync_buffer(&sync_, BlockBytes);
    if (buffer == nullptr) {
        return 0;
    }
    const int bytes = std::max(stream_->read(buffer, BlockBytes), 0);
    ogg_sync_wrote(&sync_, bytes);
    return bytes;
}

bool OggSource::readFirstPage() {
    ogg_sync_init(&sync_);
    syncLive_ = true;
    const int bytes = readBlock();
    if (ogg_sync_pageout(&sync_, &page_) != 1) {
        Logger::info() << (bytes >= BlockBytes ? "Input does not appear to be an Ogg bitstream.\n"
                                               : "Run out of data in vorbis decode setup.\n");
        return false;
    }
    return true;
}

bool OggSource::readFirstHeader() {
    ogg_stream_init(&streamState_, ogg_page_serialno(&page_));
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    streamLive_ = true;
    if (submitPage() < 0) {
        Logger::info() << "Error reading first page of Ogg bitstream data.\n";
        return false;
    }
    if (ogg_stream_packetout(&streamState_, &packet_) != 1) {
        Logger::info() << "Error reading initial header packet.\n";
        return false;
    }
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) {
        Logger::info() << "This Ogg bitstream does not contain Vorbis audio data.\n";
        return false;
    }
    return true;
}

bool OggSource::readSecondaryHeaders() {
    int parsed = 1;
    while (parsed < VorbisHeaderPackets) {
        while (parsed < VorbisHeaderPackets) {
            const int pageResult = ogg_sync_pageout(&sync_, &page_);
            if (pageResult == 0) {
                break;
            }
            if (pageResult < 0) {
                continue;
            }
            submitPage();
            while (parsed < VorbisHeaderPackets) {
                const int packetResult = ogg_stream_packetout(&streamState_, &packet_);
                if (packetResult == 0) {
                    break;
                }
                if (packetResult < 0 || vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0) {
                    Logger::info() << "Corrupt secondary header. Exiting.\n";
                    return false;
                }
                ++parsed;
            }
        }
        if (readBlock() == 0 && parsed < VorbisHeaderPackets) {
            Logger::info() << "End of file before finding all Vorbis headers!\n";
            return false;
        }
    }
    return true;
}

void OggSource::logStreamInfo() const {
    for (int i = 0; i < comment_.comments; ++i) {
        const auto length = static_cast<std::size_t>(std::max(comment_.comment_lengths[i], 0));
        Logger::info() << std::string_view(comment_.user_comments[i], length) << "\n";
    }
    Logger::info() << "\nBitstream is " << info_.channels << " channel "
                   << static_cast<std::int32_t>(info_.rate) << " Hz\n";
    Logger::info() << "Encoded by: " << (comment_.vendor != nullptr ? comment_.vendor : "") << "\n\n";
}

int OggSource::read(std::uint8_t* destination, int frames) {
    if (notReady_ || !setUp_ || frames <= 0) {
        return 0;
    }
    const int frameSize = format_.frameSize();
    int written = 0;
    while (written < frames) {
        written += takeDecoded(destination + written * frameSize, frames - written);
        if (written == frames) {
            break;
        }
        if (!nextPacket()) {
            tearDown();
            break;
        }
    }
    return written;
}

// Moves decoded audio waiting in the synthesis state to the destination; the frames taken.
int OggSource::takeDecoded(std::uint8_t* destination, int frames) {
    int taken = 0;
    while (pending_ && taken < frames) {
        float** pcm = nullptr;
        const int available = vorbis_synthesis_pcmout(&dsp_, &pcm);
        if (available <= 0) {
            pending_ = false;
            break;
        }
        const int count = std::min(available, frames - taken);
        bool clipped = false;
        for (int i = 0; i < count; ++i) {
            for (int channel = 0; channel < info_.channels; ++channel) {
                const std::int16_t sample = toSample(pcm[channel][i], clipped);
                std::memcpy(destination, &sample, sizeof sample);
                destination += sizeof sample;
            }
        }
        vorbis_synthesis_read(&dsp_, count);
        taken += count;
        if (clipped) {
            Logger::info() << "Clipping in frame " << static_cast<std::int32_t>(dsp_.sequence) << "\r\n";
        }
    }
    return taken;
}

// Gives the next audio packet to the synthesis state; false when the data has ended.
bool OggSource::nextPacket() {
    while (true) {
        const int packetResult = ogg_stream_packetout(&streamState_, &packet_);
        if (packetResult == 1) {
            if (vorbis_synthesis(&block_, &packet_) == 0) {
                vorbis_synthesis_blockin(&dsp_, &block_);
            }
            pending_ = true;
            return true;
        }
        if (packetResult < 0) {
            continue;
        }
        if (lastPageSubmitted_) {
            return startNextLink();
        }
        if (!nextPage(Gaps::logged)) {
            return false;
        }
        submitPage();
    }
}

// Takes the next page out of the file; false when the file has ended.
bool OggSource::nextPage(Gaps gaps) {
    while (true) {
        const int pageResult = ogg_sync_pageout(&sync_, &page_);
        if (pageResult > 0) {
            return true;
        }
        if (pageResult < 0 && gaps == Gaps::logged) {
            Logger::info() << "Corrupt or missing data in bitstream; continuing...\n";
        } else if (pageResult == 0 && readBlock() == 0) {
            return false;
        }
    }
}

// A chained file (streams one after the other, as concatenated files are) goes on with its
// next link when that has the same rate and channels: a new decoder on the link's own headers,
// logged like a stream that opens. A link of another format, or anything but the first page
// of a stream, ends the data. Bytes after the last link (a tag some tools append) are no gap in
// a stream and end it quietly.
bool OggSource::startNextLink() {
    if (!nextPage(Gaps::ignored) || ogg_page_bos(&page_) == 0) {
        return false;
    }
    clearLink();
    if (!readFirstHeader() || !readSecondaryHeaders()) {
        return false;
    }
    if (info_.rate != format_.rate || info_.channels != format_.channels) {
        return false;
    }
    logStreamInfo();
    return startSynthesis();
}

// The page's bytes live in the sync layer's buffer, which the next read may move, so whether it
// ends the stream is noted now.
int OggSource::submitPage() {
    const int result = ogg_stream_pagein(&streamState_, &page_);
    if (result == 0) {
        lastPageSubmitted_ = ogg_page_eos(&page_) != 0;
    }
    return result;
}

std::int16_t OggSource::toSample(float value, bool& clipped) {
    const float scaled = value * 32767.0f;
    if (scaled > 32767.0f) {
        clipped = true;
        return 32767;
    }
    if (scaled < -32768.0f) {
        clipped = true;
        return -32768;
    }
    if (std::isnan(scaled)) {
        return 0;
    }
    return static_cast<std::int16_t>(scaled);
}

// The decoder of one link; the sync state, which holds the file's bytes, stays.
void OggSource::clearLink() {
    if (synthesisLive_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        synthesisLive_ = false;
    }
    if (streamLive_) {
        ogg_stream_clear(&streamState_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        streamLive_ = false;
    }
}

void OggSource::tearDown() {
    clearLink();
    if (syncLive_) {
        ogg_sync_clear(&sync_);
        syncLive_ = false;
    }
    setUp_ = false;
    pending_ = false;
}
