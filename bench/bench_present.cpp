// Presenting a 640 x 480 frame on a real display (X11, e.g. Xvfb): the game's window-surface
// path against SDL's streaming-texture paths on the same display, in one run. Refuses to run on
// SDL's memory-only drivers, where nothing reaches a screen and the figures would mean nothing,
// with the exit status 77 that scripts/run-benchmarks reports as skipped.
// CPU time is this process's share; the display server's share comes on top.
#include "platform/sdl/SdlDisplay.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int skipped = 77;
constexpr int width = 640;
constexpr int height = 480;

struct Window {
    explicit Window(bool fullScreen) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window =
                SDL_CreateWindow("bench_present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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

// A frame whose colours move each time, so no path can skip the work.
struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(width * height);
    std::uint32_t colour = 0;
    void next(const Rect& part) {
        colour += 0x010203;
        for (int y = part.y; y < part.y + part.height; ++y) {
            std::fill_n(pixels.begin() + y * width + part.x, part.width, colour);
        }
    }
};

void frameCounters(benchmark::State& state) {
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The game's path: the frame written into the window's own surface, only where it changed.
void windowSurface(benchmark::State& state, Rect changed, bool fullScreen, int brightness) {
    Window window(fullScreen);
    if (!window.window) {
        state.SkipWithError("no window");
        return;
    }
    SdlDisplay display(window.window);
    display.setBrightness(brightness);
    Frame frame;
    const std::vector<Rect> parts = {changed};
    for (auto _ : state) {
        frame.next(changed);
        SDL_PumpEvents();
        benchmark::DoNotOptimize(display.present(frame.pixels.data(), width, parts));
    }
    frameCounters(state);
}

// The streaming texture behind SDL's renderers: update, (clear), copy scaled, present.
void streamingTexture(benchmark::State& state, const std::string& driver, bool clear, bool fullScreen) {
    Window window(fullScreen);
    if (!window.window) {
        state.SkipWithError("no window");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    SDL_Renderer* renderer = SDL_CreateRenderer(window.window, -1, 0);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || driver != info.name) {
        state.SkipWithError("driver not available");
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        return;
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    Frame frame;
    for (auto _ : state) {
        frame.next({0, 0, width, height});
        SDL_PumpEvents();
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), width * 4);
        if (clear) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    frameCounters(state);
}

// Alt+Enter on the display: the switch and the first frame in the new mode, each way.
void fullScreenSwitch(benchmark::State& state) {
    Window window(false);
    if (!window.window) {
        state.SkipWithError("no window");
        return;
    }
    SdlDisplay display(window.window);
    Frame frame;
    const std::vector<Rect> parts = {{0, 0, width, height}};
    bool fullScreen = false;
    for (auto _ : state) {
        fullScreen = !fullScreen;
        if (!display.setFullScreen(fullScreen)) {
            state.SkipWithError("no full screen");
            return;
        }
        SDL_PumpEvents();
        frame.next(parts.front());
        benchmark::DoNotOptimize(display.present(frame.pixels.data(), width, parts));
    }
}

constexpr Rect whole{0, 0, width, height};
// What an idle board changes in a frame: the clock's digits and a moving spark.
constexpr Rect idle{500, 200, 80, 24};
} // namespace

BENCHMARK_CAPTURE(windowSurface, window_idle_board, idle, false, 255)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(windowSurface, window_whole_frame, whole, false, 255)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(windowSurface, fullscreen_idle_board, idle, true, 255)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(windowSurface, fullscreen_dimmed_whole_frame, whole, true, 127)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(streamingTexture, software_with_clear, std::string("software"), true, false)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(streamingTexture, software_without_clear, std::string("software"), false, false)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(streamingTexture, opengl_with_clear, std::string("opengl"), true, false)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(streamingTexture, software_fullscreen, std::string("software"), true, true)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(fullScreenSwitch)->UseRealTime()->MeasureProcessCPUTime()->Iterations(20);

int main(int argc, char** argv) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_present: no display (%s); run it on X11, e.g. under Xvfb\n",
                     SDL_GetError());
        return skipped;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "offscreen" || driver == "dummy") {
        std::fprintf(stderr,
                     "bench_present: SDL chose its memory-only '%s' driver; run it on a real display\n",
                     driver.c_str());
        return skipped;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
