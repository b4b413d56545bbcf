// Colour-keyed blits of DDRenderer2D against SDL's own blitter on the same pixels, and a whole
// synthetic frame against the floor of writing its bytes. Every ratio is measured in one run,
// batches of each contender alternating inside the same iteration.
//
// The renderer only records a draw call; the pixels are written when the back buffer is asked
// for or the frame is presented. Its contenders therefore ask for the back buffer at the end of
// each timed batch, so recording and writing are both in the figure.
#include "2d/DDRenderer2D.h"
#include "platform/Display.h"
#include <SDL.h>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {
constexpr std::uint32_t key = 0x00FF00FF;
constexpr int batch = 32;

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

std::uint32_t texture(int x, int y) {
    return (static_cast<std::uint32_t>(x * 7 + y) & 0xFF) << 16 |
           (static_cast<std::uint32_t>(y * 5) & 0xFF) << 8 | (static_cast<std::uint32_t>(x ^ y) & 0x7F);
}

Picture makePicture(int width, int height, const std::function<bool(int, int)>& opaque) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(opaque(x, y) ? texture(x, y) : key);
        }
    }
    return picture;
}

// A circuit tile: its four corners are cut off diagonally.
Picture tile() {
    return makePicture(32, 32, [](int x, int y) {
        const int dx = std::min(x, 31 - x);
        const int dy = std::min(y, 31 - y);
        return dx + dy >= 6;
    });
}

// A round sprite covering about half of its square.
Picture sprite() {
    return makePicture(64, 64, [](int x, int y) {
        const int dx = 2 * x - 63;
        const int dy = 2 * y - 63;
        return dx * dx + dy * dy <= 51 * 51;
    });
}

Picture background() {
    return makePicture(640, 480, [](int, int) { return true; });
}

// A glyph of strokes: a frame with a bar, as opaque as a bold letter.
Picture glyph(int variant) {
    return makePicture(9, 14, [variant](int x, int y) {
        return x < 2 || x > 6 - variant % 2 || y < 2 || (y > 6 && y < 9 + variant % 3);
    });
}

std::vector<std::uint8_t> bgr(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t p : picture.pixels) {
        bytes.push_back(static_cast<std::uint8_t>(p));
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    return bytes;
}

std::unique_ptr<Surface> ours(DDRenderer2D& renderer, const Picture& picture) {
    const std::vector<std::uint8_t> bytes = bgr(picture);
    return renderer.createSurface(picture.width, picture.height, bytes.data(), picture.width);
}

struct SdlSurface {
    SdlSurface(const Picture& picture, bool keyed, bool runLength)
        : surface(
              SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGB888)) {
        for (int y = 0; y < picture.height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        picture.pixels.data() + y * picture.width,
                        static_cast<std::size_t>(picture.width) * 4);
        }
        if (keyed) {
            SDL_SetColorKey(surface, SDL_TRUE, key);
        }
        SDL_SetSurfaceRLE(surface, runLength ? 1 : 0);
    }
    ~SdlSurface() { SDL_FreeSurface(surface); }
    SDL_Surface* surface;
};

template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Blit> double secondsFor(Blit&& blit) {
    return secondsOf([&] {
        for (int i = 0; i < batch; ++i) {
            blit();
        }
    });
}

// A display that shows nothing: the blits are measured into the renderer's back buffer, without
// a copy of the whole picture on every present cooling the caches for whoever comes next.
class NoDisplay : public Display {
public:
    bool present(const std::uint32_t*, int, std::span<const Rect>) override { return true; }
    bool setFullScreen(bool) override { return true; }
    bool isFullScreen() const override { return false; }
    bool setBrightness(int) override { return true; }
};

// A batch of the renderer's draws, written into its back buffer within the time. The present
// after it, outside the time, starts the next batch with an empty frame, as each frame of the
// game does.
template <typename Draw> double rendererSecondsFor(DDRenderer2D& renderer, Draw&& draw) {
    const double seconds = secondsOf([&] {
        for (int i = 0; i < batch; ++i) {
            draw();
        }
        benchmark::DoNotOptimize(renderer.backBuffer());
    });
    renderer.present();
    return seconds;
}

// Three contenders, each timing one batch of its own and returning the seconds it took.
using Contenders = std::array<std::function<double()>, 3>;

// Runs the contenders once per iteration, taking turns at going first so that none profits from
// the caches the others warmed, and adds up each one's seconds. The first one's time is the
// iteration's.
std::array<double, 3> timeInTurns(benchmark::State& state, const Contenders& contenders) {
    std::array<double, 3> seconds{};
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            const std::size_t which = (first + i) % contenders.size();
            const double batchSeconds = contenders[which]();
            seconds[which] += batchSeconds;
            if (which == 0) {
                state.SetIterationTime(batchSeconds);
            }
        }
        first = (first + 1) % contenders.size();
    }
    return seconds;
}

void blit(benchmark::State& state, Picture (*make)(), int x, int y) {
    NoDisplay display;
    DDRenderer2D renderer(display);
    const Picture picture = make();
    const std::unique_ptr<Surface> surface = ours(renderer, picture);
    SdlSurface screen(background(), false, false);
    SdlSurface keyed(picture, true, false);
    SdlSurface runLength(picture, true, true);
    const Rect source{0, 0, picture.width, picture.height};
    const auto sdlBlit = [&](SDL_Surface* from) {
        SDL_Rect target{x, y, picture.width, picture.height};
        SDL_BlitSurface(from, nullptr, screen.surface, &target);
    };
    const Contenders contenders = {
        [&] { return rendererSecondsFor(renderer, [&] {
                  surface->draw({x, y}, source, 255);
              }); },
        [&] { return secondsFor([&] { sdlBlit(keyed.surface); }); },
        [&] { return secondsFor([&] { sdlBlit(runLength.surface); }); },
    };
    const std::array<double, 3> seconds = timeInTurns(state, contenders);
    const double oursSeconds = seconds[0];
    const double keyedSeconds = seconds[1];
    const double runLengthSeconds = seconds[2];
    const double blits = static_cast<double>(state.iterations()) * batch;
    state.counters["ours_ns"] = oursSeconds / blits * 1e9;
    state.counters["sdl_key_ns"] = keyedSeconds / blits * 1e9;
    state.counters["sdl_rle_ns"] = runLengthSeconds / blits * 1e9;
    // Above 1: ours is faster than SDL's best.
    state.counters["sdl_best_over_ours"] = std::min(keyedSeconds, runLengthSeconds) / oursSeconds;
}

// One write of the frame's floor: a drawing's opaque pixels copied as one piece to its place.
struct Write {
    std::size_t offset;
    std::vector<std::uint32_t> pixels;
};

std::vector<std::uint32_t> opaquePixels(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    std::copy_if(picture.pixels.begin(), picture.pixels.end(), std::back_inserter(pixels),
                 [](std::uint32_t p) { return p != key; });
    return pixels;
}

// The clear, the background, a 15 x 15 board of tiles, 60 glyphs of text and the cursor: drawn
// whole (as after a screen change), drawn again unchanged (an idle frame: only what changed is
// written, here nothing), and the floor: the clear as one memset and every drawing's bytes as
// one memcpy each, into a buffer of the back buffer's size.
void fullFrame(benchmark::State& state) {
    NoDisplay display;
    DDRenderer2D renderer(display);
    const Picture backgroundPicture = background();
    const Picture tilePicture = tile();
    const Picture cursorPicture = sprite();
    const std::unique_ptr<Surface> backgroundSurface = ours(renderer, backgroundPicture);
    const std::unique_ptr<Surface> tileSurface = ours(renderer, tilePicture);
    const std::unique_ptr<Surface> cursor = ours(renderer, cursorPicture);
    std::vector<Picture> glyphPictures;
    std::vector<std::unique_ptr<Surface>> glyphs;
    for (int i = 0; i < 6; ++i) {
        glyphPictures.push_back(glyph(i));
        glyphs.push_back(ours(renderer, glyphPictures.back()));
    }
    const auto at = [](int x, int y) {
        return static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
    };
    std::vector<Write> writes{{0, backgroundPicture.pixels}};
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 15; ++column) {
            writes.push_back({at(80 + 32 * column, 32 * row), opaquePixels(tilePicture)});
        }
    }
    for (int i = 0; i < 60; ++i) {
        writes.push_back({at(10 + (i % 30) * 10, 440 + (i / 30) * 16),
                          opaquePixels(glyphPictures[static_cast<std::size_t>(i % 6)])});
    }
    writes.push_back({at(300, 200), opaquePixels(cursorPicture)});
    std::size_t written = backgroundPicture.pixels.size() * 4;
    for (const Write& write : writes) {
        written += write.pixels.size() * 4;
    }
    const auto drawFrame = [&] {
        renderer.clear();
        backgroundSurface->draw({0, 0}, {0, 0, 640, 480}, 255);
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 15; ++column) {
                renderer.shiftOrigin(80 + 32 * column, 32 * row);
                tileSurface->draw({0, 0}, {0, 0, 32, 32}, 255);
                renderer.restoreOrigin();
            }
        }
        for (int i = 0; i < 60; ++i) {
            Surface& g = *glyphs[static_cast<std::size_t>(i % 6)];
            g.draw({10 + (i % 30) * 10, 440 + (i / 30) * 16}, {0, 0, g.width(), g.height()}, 255);
        }
        cursor->draw({300, 200}, {0, 0, 64, 64}, 255);
    };
    std::vector<std::uint32_t> floorBuffer(640 * 480);
    const auto writeFloor = [&] {
        std::memset(floorBuffer.data(), 0, floorBuffer.size() * 4);
        for (const Write& write : writes) {
            std::memcpy(floorBuffer.data() + write.offset, write.pixels.data(), write.pixels.size() * 4);
        }
        benchmark::DoNotOptimize(floorBuffer.data());
    };
    const Contenders contenders = {
        // Each frame written whole; the present outside the time leaves it as the one shown, so
        // an idle frame right after it finds nothing changed.
        [&] {
            const double seconds = secondsFor([&] {
                drawFrame();
                benchmark::DoNotOptimize(renderer.backBuffer());
            });
            renderer.present();
            return seconds;
        },
        [&] {
            return secondsFor([&] {
                drawFrame();
                renderer.present();
            });
        },
        [&] { return secondsFor(writeFloor); },
    };
    const std::array<double, 3> seconds = timeInTurns(state, contenders);
    const double frames = static_cast<double>(state.iterations()) * batch;
    state.counters["frame_us"] = seconds[0] / frames * 1e6;
    state.counters["idle_frame_us"] = seconds[1] / frames * 1e6;
    state.counters["floor_us"] = seconds[2] / frames * 1e6;
    state.counters["bytes_written"] = static_cast<double>(written);
    // At most 2 is the goal.
    state.counters["frame_over_floor"] = seconds[0] / seconds[2];
}
} // namespace

BENCHMARK_CAPTURE(blit, tile_32x32_cut_corners, tile, 100, 100)->UseManualTime();
BENCHMARK_CAPTURE(blit, sprite_64x64_half_transparent, sprite, 200, 150)->UseManualTime();
BENCHMARK_CAPTURE(blit, picture_640x480_opaque, background, 0, 0)->UseManualTime();
BENCHMARK(fullFrame)->UseManualTime();
