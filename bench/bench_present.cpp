// Presenting a 640 x 480 frame through each SDL render driver (needs a display, e.g. Xvfb).
// Real time per frame is what the player waits; CPU time is this process's share.
#include "platform/sdl/SdlDisplay.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Window {
    Window() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench_present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                      480, SDL_WINDOW_SHOWN);
        }
    }
    ~Window() {
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
};

void present(benchmark::State& state, const std::string& driver, bool fullScreen, int brightness) {
    Window window;
    if (!window.window) {
        state.SkipWithError("no display");
        return;
    }
    SdlDisplay display(window.window, driver);
    if (display.driverName().empty() || (!driver.empty() && display.driverName() != driver)) {
        state.SkipWithError("driver not available");
        return;
    }
    if (fullScreen && !display.setFullScreen(true)) {
        state.SkipWithError("no full screen");
        return;
    }
    display.setBrightness(brightness);
    std::vector<std::uint32_t> frame(640 * 480);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        std::fill(frame.begin(), frame.end(), colour += 0x010203);
        SDL_PumpEvents();
        benchmark::DoNotOptimize(display.present(frame.data(), 640));
    }
    state.SetLabel(display.driverName());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE(present, software_window, std::string("software"), false, 255)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(present, opengl_window, std::string("opengl"), false, 255)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(present, opengles2_window, std::string("opengles2"), false, 255)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(present, software_fullscreen_dimmed, std::string("software"), true, 127)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(present, opengl_fullscreen_dimmed, std::string("opengl"), true, 127)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
