#pragma once
#include "audio/SoundSource.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A source over frames held in memory, counting what is asked of it.
class FrameSource : public SoundSource {
public:
    FrameSource(const AudioFormat& format, std::vector<std::uint8_t> bytes)
        : format_(format), bytes_(std::move(bytes)) {}

    // 16-bit frames from sample values (interleaved for stereo).
    static FrameSource fromSamples(const AudioFormat& format, const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return FrameSource(format, std::move(bytes));
    }

    int read(std::uint8_t* destination, int frames) override {
        ++reads;
        requested += frames;
        if (yieldsOnce && rewinds > 0) {
            return 0;
        }
        const int frameSize = format_.frameSize();
        const int total = static_cast<int>(bytes_.size()) / frameSize;
        const int count = std::clamp(total - position_, 0, frames);
        if (count > 0) {
            std::memcpy(destination, bytes_.data() + position_ * frameSize,
                        static_cast<std::size_t>(count * frameSize));
            position_ += count;
        }
        return count;
    }
    AudioFormat format() const override { return format_; }
    void rewind() override {
        position_ = 0;
        ++rewinds;
    }

    // After its first rewind the source yields nothing any more.
    bool yieldsOnce = false;
    int reads = 0;
    int requested = 0;
    int rewinds = 0;

private:
    AudioFormat format_;
    std::vector<std::uint8_t> bytes_;
    int position_ = 0;
};
