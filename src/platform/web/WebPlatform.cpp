#include "platform/web/WebPlatform.h"
#include "platform/posix/SteadyClock.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/TabInstanceLock.h"
#include "platform/web/WebDesktop.h"
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <memory>

namespace {
// The page's audio event runs on the same thread as the frames: a longer buffer (46 ms) rides out
// a slow frame without a gap.
constexpr int deviceFrames = 2048;

struct FrameLoop {
    std::function<bool()> frame;
    std::function<void()> ended;
};

std::unique_ptr<FrameLoop>& frameLoop() {
    static std::unique_ptr<FrameLoop> loop;
    return loop;
}

void runFrame() {
    if (frameLoop()->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    const std::unique_ptr<FrameLoop> loop = std::move(frameLoop());
    loop->ended();
}
} // namespace

Platform makeWebPlatform() {
    // Keys go to the canvas alone, so the rest of the page keeps its own keys.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    Platform platform;
    // The log lives in memory: a page has nobody to read it after a reload.
    platform.folders = {{"/game"}, "/persistent/settings", "/persistent/hiscores", "/tmp/log"};
    platform.clock = std::make_unique<SteadyClock>();
    platform.instanceLock = std::make_unique<TabInstanceLock>();
    auto window = std::make_unique<SdlWindowSystem>();
    SdlWindowSystem& sdlWindow = *window;
    platform.window = std::move(window);
    platform.makeDisplay = [&sdlWindow]() -> std::unique_ptr<Display> {
        return std::make_unique<SdlDisplay>(sdlWindow.window());
    };
    platform.audio = std::make_unique<SdlAudioOutput>(deviceFrames);
    platform.mixingByCaller = true;
    platform.desktop = std::make_unique<WebDesktop>();
    platform.http = std::make_unique<FetchHttpClient>();
    return platform;
}

void runEachFrame(std::function<bool()> frame, std::function<void()> ended) {
    frameLoop() = std::make_unique<FrameLoop>(FrameLoop{std::move(frame), std::move(ended)});
    // 0 frames per second: the browser's animation frames, in step with the display.
    emscripten_set_main_loop(runFrame, 0, false);
}
