#pragma once
#include <cstdint>

// What one stream of samples is: 8-bit samples are unsigned with silence at 128, 16-bit samples
// signed with silence at 0, and stereo frames interleave left then right.
struct AudioFormat {
    std::int32_t rate = 0;
    std::int32_t channels = 0;
    std::int32_t bits = 0;

    // Bytes of one frame; 0 for a format that holds no whole bytes per frame.
    std::int32_t frameSize() const { return channels * bits / 8; }
    // Whether the mixer, the converter and the channels can handle it.
    bool isPlayable() const {
        return rate > 0 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
    }
    bool isNone() const { return rate == 0 && channels == 0 && bits == 0; }
    bool operator==(const AudioFormat&) const = default;
};
