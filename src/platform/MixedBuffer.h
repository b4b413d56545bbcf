#pragma once
#include "base/AudioFormat.h"
#include "platform/AudioBuffer.h"
#include <cstdint>
#include <vector>

class SoftwareMixer;

// A ring that a SoftwareMixer mixes. A locked region is written into a private copy and enters
// the ring at unlock under the mixer's lock, so the thread that mixes never reads half-written
// bytes. The cursor keeps a 16-bit fraction of a frame for rings played at another rate.
class MixedBuffer : public AudioBuffer {
public:
    MixedBuffer(SoftwareMixer& mixer, const AudioFormat& format, int bytes);
    ~MixedBuffer() override;
    MixedBuffer(const MixedBuffer&) = delete;
    MixedBuffer& operator=(const MixedBuffer&) = delete;

    int size() const override { return static_cast<int>(ring_.size()); }
    std::uint8_t* lock(int offset, int length) override;
    bool unlock() override;
    bool play() override;
    bool stop() override;
    bool isPlaying() const override;
    int playCursor() const override;
    bool setPlayCursor(int offset) override;
    int volume() const override;
    bool setVolume(int hundredths) override;
    int pan() const override;
    bool setPan(int hundredths) override;
    int frequency() const override;
    bool setFrequency(int hertz) override;

    // While playing, adds the next frames from the cursor into a stereo sum and advances the
    // cursor. The caller holds the mixer's lock.
    void mixInto(std::int32_t* sum, int frames, int outputRate);

private:
    template <int Channels, int Bits> void mixFrames(std::int32_t* sum, int frames, std::int64_t step);
    void updateGains();

    SoftwareMixer& mixer_;
    const AudioFormat format_;
    const int frameSize_;
    std::vector<std::uint8_t> ring_;
    std::vector<std::uint8_t> pending_;
    int lockedOffset_ = 0;
    int lockedLength_ = 0;
    bool playing_ = false;
    // Frames from the start of the ring, in 1/65536 frame.
    std::int64_t position_ = 0;
    int volume_ = 0;
    int pan_ = 0;
    int frequency_;
    std::int32_t leftGain_ = 65536;
    std::int32_t rightGain_ = 65536;
};
