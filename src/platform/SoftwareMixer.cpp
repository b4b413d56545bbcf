/*
 * Sums the playing buffers in 32 bits, applies the output's own gain and clips the result to 16
 * bits. mix cuts a request into blocks, and mixBlock asks each attached buffer to add its part.
 * Buffers register themselves through attach and detach; the list holds plain pointers and owns
 * none of them.
 */
#include "platform/SoftwareMixer.h"
#include "platform/MixedBuffer.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int Silence = -10000;
constexpr int FullPan = 10000;

std::int16_t saturate(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

} // namespace

SoftwareMixer::~SoftwareMixer() = default;

std::int32_t SoftwareMixer::gainOf(int hundredths) {
    if (hundredths <= Silence) {
        return 0;
    }
    // 2000 hundredths are a factor of ten in amplitude: -2000 gives 6554 and 0 gives 65536.
    return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, hundredths / 2000.0)));
}

std::unique_ptr<AudioBuffer> SoftwareMixer::createBuffer(const AudioFormat& format, int bytes) {
    // At least one whole frame is required, since mixFrames takes a remainder by the ring's
    // length.
    if (!isOpen() || !format.isPlayable() || bytes < format.frameSize()) {
        return nullptr;
    }
    return std::make_unique<MixedBuffer>(*this, format, bytes);
}

int SoftwareMixer::volume() const {
    std::lock_guard guard(lock_);
    return volume_;
}

bool SoftwareMixer::setVolume(int hundredths) {
    if (!isOpen()) {
        return false;
    }
    std::lock_guard guard(lock_);
    volume_ = std::clamp(hundredths, Silence, 0);
    leftGain_ = gainOf(volume_ - std::max(pan_, 0));
    rightGain_ = gainOf(volume_ - std::max(-pan_, 0));
    return true;
}

int SoftwareMixer::pan() const {
    std::lock_guard guard(lock_);
    return pan_;
}

bool SoftwareMixer::setPan(int hundredths) {
    if (!isOpen()) {
        return false;
    }
    {
        std::lock_guard guard(lock_);
        pan_ = std::clamp(hundredths, -FullPan, FullPan);
    }
    // The mutex is not recursive, so the block above releases it before volume and setVolume lock
    // it again. setVolume recomputes both gains from the new pan.
    return setVolume(volume());
}

void SoftwareMixer::mix(std::int16_t* destination, int frames) {
    std::lock_guard guard(lock_);
    while (frames > 0) {
        const int count = std::min(frames, BlockFrames);
        mixBlock(destination, count);
        destination += 2 * count;
        frames -= count;
    }
}

void SoftwareMixer::mixBlock(std::int16_t* destination, int frames) {
    std::array<std::int32_t, 2 * BlockFrames> sum{};
    for (MixedBuffer* buffer : buffers_) {
        buffer->mixInto(sum.data(), frames, OutputFormat.rate);
    }
    for (int i = 0; i < frames; ++i) {
        // Clipping follows the gain, so a sum of 60000 at gain 32768 comes out as 30000,
        // unclipped. The product can exceed 32 bits.
        destination[2 * i] = saturate((std::int64_t{sum[2 * i]} * leftGain_) >> 16);
        destination[2 * i + 1] = saturate((std::int64_t{sum[2 * i + 1]} * rightGain_) >> 16);
    }
}

void SoftwareMixer::attach(MixedBuffer& buffer) {
    std::lock_guard guard(lock_);
    buffers_.push_back(&buffer);
}

void SoftwareMixer::detach(MixedBuffer& buffer) {
    std::lock_guard guard(lock_);
    std::erase(buffers_, &buffer);
}
