/*
 * Opens SDL's default sound device and lets its callback fill each buffer from the shared mixer.
 * play and stop only unpause and pause that device, and return false while none is open.
 */
#include "platform/sdl/SdlAudioOutput.h"

SdlAudioOutput::SdlAudioOutput(int deviceFrames) {
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemStarted_) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = OutputFormat.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(OutputFormat.channels);
    wanted.samples = static_cast<Uint16>(deviceFrames);
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    // SDL counts starts and quits, so only a start that succeeded is matched by a quit. The device
    // is closed before this, while the mixer its callback uses still exists.
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioOutput::play() {
    if (device_ == 0) {
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudioOutput::stop() {
    if (device_ == 0) {
        return false;
    }
    SDL_PauseAudioDevice(device_, 1);
    return true;
}

void SdlAudioOutput::fill(void* output, Uint8* stream, int length) {
    // length counts bytes: at 4 bytes for a stereo 16-bit frame, 4096 bytes are 1024 frames.
    const int frames = length / static_cast<int>(OutputFormat.frameSize());
    static_cast<SdlAudioOutput*>(output)->mix(reinterpret_cast<std::int16_t*>(stream), frames);
}
