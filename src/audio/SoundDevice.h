#pragma once
#include "base/AudioFormat.h"
#include "base/CriticalSection.h"
#include "base/Thread.h"
#include <memory>
#include <vector>

class AudioOutput;
class SoundChannel;

// The process-wide sound system: the output format, the channels, and the mixer thread that
// services every channel every 10 ms under the device lock. A device whose output did not open
// has no mixer; its channels are silent and inert.
class SoundDevice {
public:
    enum class Mixing {
        // The mixer thread runs (the game).
        Thread,
        // No thread: whoever drives the device calls serviceChannels (tests, benchmarks).
        Manual,
    };

    // Starts the output and the mixer thread (above normal priority) when the output is open.
    // The output must outlive the device.
    SoundDevice(const AudioFormat& format, AudioOutput& output, Mixing mixing = Mixing::Thread);

    // The output as a whole; false when there is none.
    virtual bool play();
    virtual bool stop();
    // Hundredths of a decibel, 0 .. -10000; -10000 without an output.
    virtual int volume() const;
    virtual bool setVolume(int hundredths);
    virtual int pan() const;
    virtual bool setPan(int hundredths);
    // The output runs at its fixed rate: always false.
    virtual bool setSpeed(float factor);
    // Stops the mixer thread and the output. Every channel must be destroyed before.
    virtual ~SoundDevice();
    // A listed channel in the given format with a ring of the given size (0: the default).
    virtual std::unique_ptr<SoundChannel> createChannel(const AudioFormat& format, int ringBytes = 0);

    // The device of the running set of services, or none.
    static SoundDevice* instance();

    const AudioFormat& format() const { return format_; }
    bool hasOutput() const { return output_ != nullptr; }
    // One mixer pass: every channel, in creation order, under the device lock.
    void serviceChannels();
    CriticalSection& lock() const { return lock_; }
    // The channels that exist now.
    std::size_t channelCount() const;

    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

private:
    friend class SoundChannel;

    class MixerThread : public Thread {
    public:
        explicit MixerThread(SoundDevice& device) : device_(device) {}
        void run() override;

    private:
        SoundDevice& device_;
    };

    void removeChannel(SoundChannel& channel);

    const AudioFormat format_;
    AudioOutput* output_ = nullptr;
    mutable CriticalSection lock_;
    std::vector<SoundChannel*> channels_;
    MixerThread mixer_{*this};
};
