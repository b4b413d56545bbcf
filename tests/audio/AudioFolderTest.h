#pragma once
#include "audio/SoundDevice.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>

// Each test runs in a fresh folder that is the current directory and the only search folder,
// so its "gamelog.log" and sound files are its own.
class AudioFolderTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("gridbloom-audio-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        FileSystem::instance().addSearchDirectory("./");
    }

    void TearDown() override {
        SoundDevice::install(nullptr);
        Logger::shutdown();
        FileSystem::destroy();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::string log() { return readFile("gamelog.log"); }

    static int occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

// The registered device on a headless output, serviced by the test: each step is one mixer
// pass followed by 10 ms of output.
class HeadlessSound {
public:
    static constexpr AudioFormat Format{44100, 2, 16};
    static constexpr int FramesPerPass = 441;

    explicit HeadlessSound(bool opens = true) : output(opens) {
        SoundDevice::install(std::make_unique<SoundDevice>(Format, output, SoundDevice::Mixing::Manual));
    }
    ~HeadlessSound() { SoundDevice::install(nullptr); }

    SoundDevice& device() { return *SoundDevice::instance(); }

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
};
