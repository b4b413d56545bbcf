#pragma once
#include "audio/SoundDevice.h"
#include "io/FileSystem.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "support/FolderTest.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Each test runs in a fresh folder that is the current directory and the only search folder,
// so its "gamelog.log" and sound files are its own.
class AudioFolderTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        FileSystem::instance().addSearchDirectory("./");
    }
};

// A device on a headless output, current for as long as this lives (over the services' own, which
// the audio tests never start), serviced by the test: each step is one mixer pass followed by
// 10 ms of output.
class HeadlessSound {
public:
    static constexpr AudioFormat Format{44100, 2, 16};
    static constexpr int FramesPerPass = 441;

    explicit HeadlessSound(bool opens = true)
        : output(opens), device_(std::make_unique<SoundDevice>(Format, output, SoundDevice::Mixing::Manual)) {
    }

    SoundDevice& device() { return *device_.get(); }

    void run(double seconds) {
        const int passes = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < passes; ++i) {
            device().serviceChannels();
            output.pump(FramesPerPass);
        }
    }

    int frames() const { return static_cast<int>(output.mixed().size() / 2); }
    std::int16_t left(int frame) const { return output.mixed()[static_cast<std::size_t>(2 * frame)]; }
    std::int16_t right(int frame) const { return output.mixed()[static_cast<std::size_t>(2 * frame + 1)]; }

    HeadlessAudioOutput output;

private:
    ServiceSlot<SoundDevice> device_;
};
