#pragma once
#include "base/AudioFormat.h"
#include "platform/AudioBuffer.h"
#include <memory>
#include <string>

// The sound card: it mixes every playing AudioBuffer into its own format (44100 Hz, stereo,
// 16-bit), saturating the sum, and applies its own volume and pan to the result.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Whether the device opened; a closed output makes no buffers and plays nothing.
    virtual bool isOpen() const = 0;
    // Why the device did not open, in the system's words; empty while it is open.
    virtual std::string openFailure() const = 0;
    // The format of the mix that reaches the device.
    virtual AudioFormat format() const = 0;
    // A stopped ring of silence of the given size (rounded down to whole frames) in a playable
    // format, cursor 0, volume 0, pan 0, frequency the format's rate; none when the output is
    // closed or the format or size is unusable. Buffers must be destroyed before their output.
    virtual std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, int bytes) = 0;
    // Lets the mix reach the device; false when the output is closed.
    virtual bool play() = 0;
    // Silences the device; the buffers' cursors stand still meanwhile. False when closed.
    virtual bool stop() = 0;
    virtual int volume() const = 0;
    // Volume of the whole mix, 0 .. -10000 hundredths of a decibel, clamped. False when closed.
    virtual bool setVolume(int hundredths) = 0;
    virtual int pan() const = 0;
    // Pan of the whole mix, -10000 .. 10000 as for a buffer, clamped. False when closed.
    virtual bool setPan(int hundredths) = 0;
};
