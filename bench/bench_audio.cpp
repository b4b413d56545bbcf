// The sound path as the game runs it: eight effects and one Ogg Vorbis music stream, serviced
// by the mixer and mixed by the output, measured against the audio time it produces.
#include "../tests/audio/ByteStream.h"
#include "../tests/audio/FrameSource.h"
#include "../tests/audio/OggWriter.h"
#include "audio/OggSource.h"
#include "audio/SoundChannel.h"
#include "audio/SoundDevice.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr AudioFormat Device{44100, 2, 16};
constexpr int FramesPerStep = 1024;

std::unique_ptr<FrameSource> toneSource(const AudioFormat& format, int frames, double hertz) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const auto value =
            static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hertz * i / format.rate));
        samples.insert(samples.end(), static_cast<std::size_t>(format.channels), value);
    }
    return std::make_unique<FrameSource>(FrameSource::fromSamples(format, samples));
}

// A 3 s stereo tune at quality 0.4, as the game's music is made.
std::string musicFile() {
    return encodeOgg(44100, 2, 3 * 44100, [](int frame, int channel) {
        const double t = static_cast<double>(frame) / 44100;
        return static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * (channel == 0 ? 220 : 330) * t) +
                                  0.1 * std::sin(2 * std::numbers::pi * 880 * t * (1 + t)));
    });
}

// Everything playing: four effects already in the device format, four that need converting,
// and the looping music. The first pass (the whole-ring fills) is done before timing.
class PlayingScene {
public:
    PlayingScene() : device_(Device, output_, SoundDevice::Mixing::Manual) {
        for (int i = 0; i < 8; ++i) {
            const AudioFormat format = i < 4 ? Device : AudioFormat{22050, 1, 16};
            auto channel = device_.createChannel(Device);
            channel->addSource(toneSource(format, format.rate / 2, 300 + 50 * i));
            channel->setLooping(true);
            channel->setVolume(60);
            channel->setPan(128);
            channel->play();
            channels_.push_back(std::move(channel));
        }
        auto music = device_.createChannel(Device);
        music->addSource(std::make_unique<OggSource>(std::make_unique<ByteStream>(musicFile())));
        music->setLooping(true);
        music->setVolume(60);
        music->play();
        channels_.push_back(std::move(music));
        device_.serviceChannels();
    }

    void mix() {
        output_.clearMixed();
        output_.pump(FramesPerStep);
    }
    void service() { device_.serviceChannels(); }

private:
    HeadlessAudioOutput output_;
    SoundDevice device_;
    std::vector<std::unique_ptr<SoundChannel>> channels_;
};

using Clock = std::chrono::steady_clock;

// Processing time over the audio time it produced, in percent of one core.
void reportPercentOfRealTime(benchmark::State& state, Clock::duration processing) {
    const double audioSeconds = static_cast<double>(state.iterations()) * FramesPerStep / Device.rate;
    state.counters["percent_of_real_time"] =
        100 * std::chrono::duration<double>(processing).count() / audioSeconds;
}

void BM_OutputMix1024Frames(benchmark::State& state) {
    PlayingScene scene;
    const auto start = Clock::now();
    for (auto _ : state) {
        scene.mix();
    }
    reportPercentOfRealTime(state, Clock::now() - start);
}
BENCHMARK(BM_OutputMix1024Frames);

// Mixer passes with Vorbis decoding, plus the output mix: the whole path for 1024 frames.
void BM_WholeAudioPath(benchmark::State& state) {
    PlayingScene scene;
    const auto start = Clock::now();
    for (auto _ : state) {
        scene.mix();
        scene.service();
    }
    reportPercentOfRealTime(state, Clock::now() - start);
}
BENCHMARK(BM_WholeAudioPath);

} // namespace
