#pragma once
#include "base/AudioFormat.h"
#include <array>
#include <cstdint>

class SoundSource;

// Delivers a source's frames in a channel's format: the rate by holding the nearest earlier
// source frame, stepping a position kept in 1/1024 of a source frame, and the channel count and
// width by fixed rules. The position's fraction and the partly used frame carry over from one
// read to the next, also across a change or rewind of the source, so output frame k of the
// whole stream plays source frame floor((P0 + k * step) / 1024). Formats that already match
// pass straight through.
class FormatConverter {
public:
    static constexpr int StagingBytes = 4096;

    // The source the next reads take from; not owned.
    void setSource(SoundSource* source) { source_ = source; }
    // Up to frames frames in the destination format; fewer means the source is exhausted.
    int read(std::uint8_t* destination, const AudioFormat& destinationFormat, int frames);

private:
    int convert(std::uint8_t* destination, const AudioFormat& destinationFormat, int frames);
    bool skipSourceFrames(std::int64_t count);
    void dropPassedFrames();
    void writeFrame(std::uint8_t* destination, const AudioFormat& destinationFormat, int index) const;

    SoundSource* source_ = nullptr;
    std::array<std::uint8_t, StagingBytes> staging_{};
    AudioFormat stagingFormat_;
    // Source frames in the staging buffer, the one the position points into first.
    int staged_ = 0;
    // In 1/1024 source frame from the first staged frame.
    std::int64_t position_ = 0;
};
