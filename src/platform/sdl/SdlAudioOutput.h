#pragma once
#include "platform/SoftwareMixer.h"
#include <SDL.h>
#include <string>

// The sound card through SDL: the device plays 44100 Hz stereo 16-bit (SDL converts when the
// hardware differs) and its callback, on SDL's audio thread (in a browser, the page's audio
// event), runs the shared mix.
class SdlAudioOutput : public SoftwareMixer {
public:
    static constexpr int DefaultDeviceFrames = 1024;

    // Opens the default device, paused, mixing deviceFrames frames per callback; when that fails
    // the output stays closed and inert.
    explicit SdlAudioOutput(int deviceFrames = DefaultDeviceFrames);
    ~SdlAudioOutput() override;

    bool isOpen() const override { return device_ != 0; }
    std::string openFailure() const override { return failure_; }
    bool play() override;
    bool stop() override;

private:
    static void fill(void* output, Uint8* stream, int length);

    bool subsystemStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::string failure_;
};
