/*
 * Copies whole frames out of a shared in-memory sample, advancing a read position that belongs to
 * this source alone. A missing sample or a frame size of zero reads as exhausted.
 */
#include "audio/SampleSource.h"
#include <algorithm>
#include <cstring>

int SampleSource::read(std::uint8_t* destination, int frames) {
    const Sample* sample = sample_.resource();
    if (sample == nullptr || frames <= 0) {
        return 0;
    }
    const std::int64_t frameSize = sample->format().frameSize();
    if (frameSize <= 0) {
        return 0;
    }
    // Bytes after the last whole frame are never played: 10 bytes at 4 per frame give 2 frames.
    const std::int64_t total = sample->length() / frameSize;
    const std::int64_t count = std::clamp<std::int64_t>(total - position_, 0, frames);
    if (count > 0) {
        std::memcpy(destination, sample->data().data() + position_ * frameSize,
                    static_cast<std::size_t>(count * frameSize));
        position_ += count;
    }
    return static_cast<int>(count);
}

AudioFormat SampleSource::format() const {
    const Sample* sample = sample_.resource();
    return sample == nullptr ? AudioFormat{} : sample->format();
}

bool SampleSource::hasData() const {
    const Sample* sample = sample_.resource();
    return sample != nullptr && sample->hasData();
}
