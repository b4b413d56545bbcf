#include "application/Services.h"
#include "2d/Renderer.h"
#include "2d/SurfaceHolder.h"
#include "application/FrameTimer.h"
#include "audio/SoundDevice.h"
#include "hiscores/HiScoreSync.h"
#include "input/InputDispatcher.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolder.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What of a set of services is still there at a moment of its end, one line per moment: the log
// (until it has written its tally), the file system, the input, the sound device, the timer and
// the renderer.
class EndWatch {
public:
    void note(const std::string& moment) {
        std::string line = moment + ":";
        const auto add = [&line](bool there, const char* name) {
            line += there ? std::string(" ") + name : "";
        };
        add(!logEnded(), "log");
        add(ServiceSlot<FileSystem>::current() != nullptr, "files");
        add(InputDispatcher::existing() != nullptr, "input");
        add(SoundDevice::instance() != nullptr, "sound");
        add(ServiceSlot<FrameTimer>::current() != nullptr, "timer");
        add(Renderer::existing() != nullptr, "renderer");
        const std::lock_guard guard(lock_);
        lines_.push_back(line);
    }
    std::vector<std::string> lines() const {
        const std::lock_guard guard(lock_);
        return lines_;
    }

private:
    static bool logEnded() {
        std::ifstream file("run/gamelog.log", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return text.ends_with("Info:Errors:0   Warnings:0   ");
    }

    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

// The hiscore worker's post returns when its exchange is stopped.
class WatchedHttp : public FakeHttpClient {
public:
    explicit WatchedHttp(EndWatch& watch) : watch_(watch) {}
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override {
        HttpAnswer answer = FakeHttpClient::post(request, stop);
        watch_.note("the hiscores end");
        return answer;
    }

private:
    EndWatch& watch_;
};

// The sound device stops its output as it ends.
class WatchedAudio : public HeadlessAudioOutput {
public:
    explicit WatchedAudio(EndWatch& watch) : watch_(watch) {}
    bool stop() override {
        watch_.note("the sound device ends");
        return HeadlessAudioOutput::stop();
    }

private:
    EndWatch& watch_;
};

// The renderer has its holders drop their surfaces as it ends.
class WatchedHolder : public SurfaceHolder {
public:
    explicit WatchedHolder(EndWatch& watch) : watch_(watch) {}
    void releaseSurfaces() override { watch_.note("the renderer ends"); }

private:
    EndWatch& watch_;
};

class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

} // namespace

// The hiscores first, while the log and the platform's HTTP client are there; then the log with
// its tally, the file system, the input, the sound device, the timer, and the renderer last.
TEST(Services, EndInTheGamesOrderWithTheRendererLast) {
    const ScratchFolder scratch("gridbloom-services");
    const CurrentFolder inScratch(scratch.path());
    EndWatch watch;
    WatchedHolder holder(watch);
    HeadlessPlatform headless;
    headless.platform.folders.log = "run";
    auto http = std::make_unique<WatchedHttp>(watch);
    WatchedHttp& exchanges = *http;
    headless.platform.http = std::move(http);
    headless.platform.audio = std::make_unique<WatchedAudio>(watch);
    {
        Services services(headless.platform);
        services.startSound();
        services.startRenderer().registerImage(holder);
        Logger::info() << "running\n";
        exchanges.hold();
        services.hiscores().startSync();
        for (int wait = 0; wait < 5000 && exchanges.postsStarted() == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(exchanges.postsStarted(), 1);
    }
    EXPECT_EQ(watch.lines(), (std::vector<std::string>{
                                 "the hiscores end: log files input sound timer renderer",
                                 "the sound device ends: timer renderer",
                                 "the renderer ends:",
                             }));
}
