#pragma once
#include "audio/FormatConverter.h"
#include "audio/SoundSource.h"
#include "base/AudioFormat.h"
#include "platform/AudioBuffer.h"
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class SoundDevice;

// One sound that plays: a looping ring on the audio output that the device's mixer keeps
// topped up from a queue of sources, converted to the channel's format. Starting fills the
// whole ring from its start; afterwards each pass writes behind the play cursor once at least a
// quarter of the ring is free. When the sources run out, silence follows and the channel drains
// for one ring before it stops and is idle again. A channel whose ring could not be made is
// silent and stays idle. Every operation takes the device lock.
class SoundChannel {
public:
    static constexpr int DefaultRingBytes = 100000;

    // Made by SoundDevice::createChannel, which lists it; buffer may be none.
    SoundChannel(SoundDevice& device, const AudioFormat& format, std::unique_ptr<AudioBuffer> buffer);
    // Stops at once and leaves the device's list (waiting for a mixer pass that is under way).
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Appends to the queue; the channel owns it.
    void addSource(std::unique_ptr<SoundSource> source);
    void setLooping(bool looping);
    void play();
    // Lets what is in the ring play out, then stops.
    void stop();
    // Percent, 0 (silence) .. 100.
    void setVolume(int percent);
    // 0 (left) .. 256 (right), 128 the centre.
    void setPan(int pan);
    // The ring plays at the channel's rate times the factor.
    void setSpeed(float factor);
    // The output's values, in hundredths of a decibel.
    int volume() const;
    int pan() const;
    // The sources ran out (or nothing was played yet).
    bool isFinished() const;
    // Finished and drained: nothing of it is audible any more.
    bool isPlayedOut() const;

    // One mixer pass over this channel; the mixer holds the device lock.
    void service();

    // Attenuation for a volume percentage, in hundredths of a decibel.
    static int volumeToHundredths(int percent);
    static int panToHundredths(int pan);

private:
    int lockNextRegion();
    int lockRegion(int offset, int length);
    bool hasDrained(int cursor);
    int fillFromSources(std::uint8_t* destination, int frames);
    void fillSilence(std::uint8_t* destination, int frames) const;
    void startDraining();
    void restartBuffer();
    void releaseRetiredSources();

    SoundDevice& device_;
    const AudioFormat format_;
    std::unique_ptr<AudioBuffer> buffer_;
    const int ringBytes_;
    const int frameSize_;
    std::deque<std::unique_ptr<SoundSource>> sources_;
    // Sources the mixer has finished with, destroyed on the main thread: a sample source
    // releases a registry reference, and the registries are not locked.
    std::vector<std::unique_ptr<SoundSource>> retired_;
    FormatConverter converter_;
    bool looping_ = false;
    bool finished_ = true;
    bool idle_ = true;
    bool restartRequested_ = false;
    bool draining_ = false;
    int writePosition_ = 0;
    int lastCursor_ = 0;
    int playedWhileDraining_ = 0;
    std::uint8_t* region_ = nullptr;
};
