#include "platform/sdl/SdlAudioOutput.h"
#ifdef __linux__
#include <dlfcn.h>
#endif

namespace {

#ifdef __linux__
// ALSA's error handler, as its header declares it; the game does not link ALSA.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every failed step of opening a device straight to standard error: eight lines on
// each start of a machine without sound. SDL says why the device did not open, which goes to
// the log; the library SDL loaded for its driver is told to keep quiet.
void quietenAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string(driver) != "alsa") {
        return;
    }
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(&ignoreAlsaMessage);
    }
    dlclose(alsa);
}
#else
void quietenAlsa() {}
#endif

} // namespace

SdlAudioOutput::SdlAudioOutput(int deviceFrames) {
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemStarted_) {
        failure_ = SDL_GetError();
        return;
    }
    quietenAlsa();
    SDL_AudioSpec wanted{};
    wanted.freq = OutputFormat.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(OutputFormat.channels);
    wanted.samples = static_cast<Uint16>(deviceFrames);
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        failure_ = std::string(SDL_GetError()) + " (SDL's audio driver " + SDL_GetCurrentAudioDriver() + ")";
    }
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
