#pragma once
#include "platform/AudioOutput.h"
#include <cstdint>
#include <mutex>
#include <vector>

class MixedBuffer;

// The platform-free half of an audio output: its buffers, the sum of everything that plays into
// 44100 Hz stereo 16-bit with saturation, and the output's own volume and pan. A back end
// decides when mix() runs (a device callback, or a test) and whether the device is open. Every
// buffer operation and the mix take one lock, so buffers may be fed from another thread than
// the one that mixes.
class SoftwareMixer : public AudioOutput {
public:
    static constexpr AudioFormat OutputFormat{44100, 2, 16};

    SoftwareMixer() = default;
    ~SoftwareMixer() override;
    SoftwareMixer(const SoftwareMixer&) = delete;
    SoftwareMixer& operator=(const SoftwareMixer&) = delete;

    AudioFormat format() const override { return OutputFormat; }
    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, int bytes) override;
    int volume() const override;
    bool setVolume(int hundredths) override;
    int pan() const override;
    bool setPan(int hundredths) override;

    // Writes the next frames of the mix (interleaved left, right) and moves every playing
    // buffer's cursor past what it contributed.
    void mix(std::int16_t* destination, int frames);

    // Linear gain of an attenuation in hundredths of a decibel, in 1/65536; -10000 or below is 0.
    static std::int32_t gainOf(int hundredths);

private:
    friend class MixedBuffer;
    static constexpr int BlockFrames = 256;

    void attach(MixedBuffer& buffer);
    void detach(MixedBuffer& buffer);
    void mixBlock(std::int16_t* destination, int frames);

    mutable std::mutex lock_;
    std::vector<MixedBuffer*> buffers_;
    int volume_ = 0;
    int pan_ = 0;
    std::int32_t leftGain_ = 65536;
    std::int32_t rightGain_ = 65536;
};
