/*
 * Plays one ring of 8-bit or 16-bit samples into a stereo sum, resampling by stepping a
 * fixed-point cursor. Callers fill the ring through lock and unlock and set volume, pan and rate,
 * while the mixer calls mixInto, which reads the ring and moves the cursor. Both sides share ring,
 * cursor and gains under the mixer's mutex. Construction attaches the buffer and destruction
 * detaches it, so the mixer must outlive it.
 */
#include "platform/MixedBuffer.h"
#include "platform/SoftwareMixer.h"
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int Silence = -10000;
constexpr int FullPan = 10000;
constexpr int LowestFrequency = 100;
constexpr int HighestFrequency = 200000;

template <int Bits> std::int32_t sampleAt(const std::uint8_t* data) {
    if constexpr (Bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        return (std::int32_t{data[0]} - 128) * 256;
    } else {
        std::int16_t sample = 0;
        std::memcpy(&sample, data, sizeof sample);
        return sample;
    }
}

} // namespace

// The size is rounded down to whole frames, 10 bytes to 8 with 4-byte frames. Attaching comes
// last, because the mixer may call mixInto from then on.
MixedBuffer::MixedBuffer(SoftwareMixer& mixer, const AudioFormat& format, int bytes)
    : mixer_(mixer), format_(format), frameSize_(format.frameSize()),
      ring_(static_cast<std::size_t>(bytes / frameSize_ * frameSize_), format.bits == 8 ? 128 : 0),
      pending_(ring_.size()), frequency_(format.rate) {
    mixer_.attach(*this);
}

MixedBuffer::~MixedBuffer() {
    mixer_.detach(*this);
}

std::uint8_t* MixedBuffer::lock(int offset, int length) {
    std::lock_guard guard(mixer_.lock_);
    // One region can be locked at a time, and it cannot wrap past the ring's end. Comparing with
    // size() - offset avoids the overflow that offset + length could cause.
    if (lockedLength_ > 0 || offset < 0 || length <= 0 || length > size() - offset) {
        return nullptr;
    }
    lockedOffset_ = offset;
    lockedLength_ = length;
    return pending_.data() + offset;
}

bool MixedBuffer::unlock() {
    std::lock_guard guard(mixer_.lock_);
    if (lockedLength_ == 0) {
        return false;
    }
    std::memcpy(ring_.data() + lockedOffset_, pending_.data() + lockedOffset_,
                static_cast<std::size_t>(lockedLength_));
    lockedLength_ = 0;
    return true;
}

bool MixedBuffer::play() {
    std::lock_guard guard(mixer_.lock_);
    playing_ = true;
    return true;
}

bool MixedBuffer::stop() {
    std::lock_guard guard(mixer_.lock_);
    playing_ = false;
    return true;
}

bool MixedBuffer::isPlaying() const {
    std::lock_guard guard(mixer_.lock_);
    return playing_;
}

int MixedBuffer::playCursor() const {
    std::lock_guard guard(mixer_.lock_);
    return static_cast<int>(position_ >> 16) * frameSize_;
}

bool MixedBuffer::setPlayCursor(int offset) {
    if (offset < 0 || offset >= size()) {
        return false;
    }
    std::lock_guard guard(mixer_.lock_);
    // The offset falls back to the start of its frame, 7 to 4 with 4-byte frames, and any fraction
    // is dropped.
    position_ = std::int64_t{offset / frameSize_} << 16;
    return true;
}

int MixedBuffer::volume() const {
    std::lock_guard guard(mixer_.lock_);
    return volume_;
}

bool MixedBuffer::setVolume(int hundredths) {
    std::lock_guard guard(mixer_.lock_);
    volume_ = std::clamp(hundredths, Silence, 0);
    updateGains();
    return true;
}

int MixedBuffer::pan() const {
    std::lock_guard guard(mixer_.lock_);
    return pan_;
}

bool MixedBuffer::setPan(int hundredths) {
    std::lock_guard guard(mixer_.lock_);
    pan_ = std::clamp(hundredths, -FullPan, FullPan);
    updateGains();
    return true;
}

int MixedBuffer::frequency() const {
    std::lock_guard guard(mixer_.lock_);
    return frequency_;
}

bool MixedBuffer::setFrequency(int hertz) {
    if (hertz < LowestFrequency || hertz > HighestFrequency) {
        return false;
    }
    std::lock_guard guard(mixer_.lock_);
    frequency_ = hertz;
    return true;
}

void MixedBuffer::updateGains() {
    // Pan only attenuates the opposite side: volume -500 with pan 1000 gives -1500 left and -500
    // right. The caller holds the mixer's lock.
    leftGain_ = SoftwareMixer::gainOf(volume_ - std::max(pan_, 0));
    rightGain_ = SoftwareMixer::gainOf(volume_ - std::max(-pan_, 0));
}

void MixedBuffer::mixInto(std::int32_t* sum, int frames, int outputRate) {
    if (!playing_) {
        return;
    }
    // A 22050 Hz ring in a 44100 Hz output steps by 32768, half a frame, so each ring frame is
    // used twice.
    const std::int64_t step = (std::int64_t{frequency_} << 16) / outputRate;
    if (format_.channels == 1) {
        format_.bits == 8 ? mixFrames<1, 8>(sum, frames, step) : mixFrames<1, 16>(sum, frames, step);
    } else {
        format_.bits == 8 ? mixFrames<2, 8>(sum, frames, step) : mixFrames<2, 16>(sum, frames, step);
    }
}

template <int Channels, int Bits>
void MixedBuffer::mixFrames(std::int32_t* sum, int frames, std::int64_t step) {
    const std::uint8_t* data = ring_.data();
    const std::int64_t end = std::int64_t{size() / frameSize_} << 16;
    std::int64_t position = position_;
    for (int i = 0; i < frames; ++i) {
        const std::uint8_t* frame = data + (position >> 16) * frameSize_;
        const std::int32_t left = sampleAt<Bits>(frame);
        const std::int32_t right = Channels == 2 ? sampleAt<Bits>(frame + Bits / 8) : left;
        // Gains stay at or below 65536, so the product with a 16-bit sample still fits 32 bits.
        sum[2 * i] += (left * leftGain_) >> 16;
        sum[2 * i + 1] += (right * rightGain_) >> 16;
        position += step;
        if (position >= end) {
            // The remainder wraps correctly even when one step is longer than the whole ring, and
            // keeps the fraction.
            position %= end;
        }
    }
    position_ = position;
}
