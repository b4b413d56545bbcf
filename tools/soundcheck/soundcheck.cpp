// Plays named sounds through the real SDL output, one after another, to hear (or record with
// SDL_AUDIODRIVER=disk) that effects and music reach the device:
//   soundcheck FOLDER NAME...   plays FOLDER/NAME.wav, or FOLDER/NAME.ogg when there is no WAV.
#include "audio/Sample.h"
#include "audio/SoundChannel.h"
#include "audio/SoundDevice.h"
#include "audio/SoundPlayer.h"
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "media/ResourceRegistry.h"
#include "platform/sdl/SdlAudioOutput.h"
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr auto LongestSound = std::chrono::seconds(60);

bool playToTheEnd(SoundPlayer& player, const std::string& name) {
    auto channel = player.openStream(name);
    if (!channel) {
        return false;
    }
    channel->setVolume(100);
    channel->setPan(128);
    channel->play();
    const auto deadline = std::chrono::steady_clock::now() + LongestSound;
    while (!channel->isPlayedOut() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundcheck FOLDER NAME...\n");
        return 2;
    }
    // The few services the sound needs, without the game's: the log in the current folder, the
    // file system over the folder, the samples' table and the device.
    ServiceSlot<Logger> log(std::make_unique<Logger>(""));
    ServiceSlot<FileSystem> files(std::make_unique<FileSystem>());
    files.get()->addSearchDirectory(std::string(argv[1]) + "/");
    ServiceSlot<ResourceRegistry<Sample>> samples(std::make_unique<ResourceRegistry<Sample>>());
    SdlAudioOutput output;
    if (!output.isOpen()) {
        std::fprintf(stderr, "soundcheck: the audio device did not open: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        ServiceSlot<SoundDevice> device(std::make_unique<SoundDevice>(AudioFormat{44100, 2, 16}, output));
        SoundPlayer player;
        for (int i = 2; i < argc; ++i) {
            const bool played = playToTheEnd(player, argv[i]);
            std::printf("%s: %s\n", argv[i], played ? "played" : "nothing to play");
            status |= played ? 0 : 1;
        }
    }
    log.get()->end();
    return status;
}
