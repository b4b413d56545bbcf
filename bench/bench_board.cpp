// Level generation per mode and the per-frame flood, the two pieces of puzzle work that run
// while the player waits. Goals: a hard level in under 1 ms, a reflood in under 5 us.
#include "base/Mode.h"
#include "base/Random.h"
#include "game/TileView.h"
#include "io/FileSystem.h"
#include "media/AnimationPlayer.h"
#include "puzzle/Board.h"
#include "puzzle/BoardOwner.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class SilentOwner : public BoardOwner {
public:
    void playSound(std::string_view) override {}
    void playMusic() override {}
};

// Every tile animation loaded and held for the whole run, as the game's preload list does, so
// the views' players share loaded animations. The animations are written for the run: four
// 32 x 32 frames of a small picture each, in a temporary folder, loaded by the software renderer
// over an in-memory display.
class TileAnimations {
public:
    TileAnimations() : scratch_("gridbloom-bench-board"), folder_(scratch_.path()) {
        FileSystem::instance().addSearchDirectory(folder_.string() + "/");
        writePicture();
        for (TileKind kind :
             {TileKind::cross, TileKind::triway, TileKind::straight, TileKind::bent, TileKind::end}) {
            for (std::int32_t picture = 0; picture < TileView::pictureCount; ++picture) {
                const std::string& name =
                    TileView::animationName(kind, static_cast<TileView::Picture>(picture));
                writeAnimation(name);
                players_.emplace_back(name);
                loaded_ += players_.back().currentSurface() != nullptr ? 1 : 0;
            }
        }
    }
    ~TileAnimations() { players_.clear(); }
    // How many of the 55 tile animations show a picture.
    int loaded() const { return loaded_; }

private:
    void writeAnimation(const std::string& name) const {
        std::ofstream file(folder_ / (name + ".anm"));
        file << "<AnimationData image=\"tiles.bmp\" delay=\"0.05\" dims=\"32 32\">\n";
        for (int frame = 0; frame < 4; ++frame) {
            file << "<Frame p=\"" << 32 * frame << " 0\"/>\n";
        }
        file << "</AnimationData>\n";
    }
    // A 128 x 32 picture, 24 bits per pixel, grey.
    void writePicture() const {
        constexpr std::uint32_t width = 128, height = 32, pixelBytes = width * 3 * height;
        std::vector<char> bytes{'B', 'M'};
        const auto put = [&bytes](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
            }
        };
        put(54 + pixelBytes, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(width, 4);
        put(height, 4);
        put(1, 2);
        put(24, 2);
        put(0, 4);
        put(pixelBytes, 4);
        put(0, 16);
        bytes.resize(bytes.size() + pixelBytes, static_cast<char>(0x80));
        std::ofstream file(folder_ / "tiles.bmp", std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    HeadlessServices services_;
    ScratchFolder scratch_;
    std::filesystem::path folder_;
    std::vector<AnimationPlayer> players_;
    int loaded_ = 0;
};

const TileAnimations& tileAnimations() {
    static const TileAnimations animations;
    return animations;
}

// A board with a view on every tile, as the game draws it: a placed tile's view takes the
// pictures of its kind.
class ViewedBoard {
public:
    ViewedBoard(BoardOwner& owner, Mode mode, Random& random) : board_(owner, mode, random) {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                views_.push_back(std::make_unique<TileView>(board_.tile(column, row)));
            }
        }
    }
    ~ViewedBoard() { views_.clear(); }
    Board& board() { return board_; }

private:
    Board board_;
    std::vector<std::unique_ptr<TileView>> views_;
};

Mode modeOf(const benchmark::State& state) {
    return static_cast<Mode>(state.range(0));
}

// The puzzle alone: no tile is shown.
void BM_GenerateWithoutViews(benchmark::State& state) {
    SilentOwner owner;
    Random random(1);
    Board board(owner, modeOf(state), random);
    std::int64_t tiles = 0;
    for (auto _ : state) {
        board.generate();
        tiles += board.tileCount();
    }
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateWithoutViews)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_Generate(benchmark::State& state) {
    const int loaded = tileAnimations().loaded();
    SilentOwner owner;
    Random random(1);
    ViewedBoard viewed(owner, modeOf(state), random);
    std::int64_t tiles = 0;
    for (auto _ : state) {
        viewed.board().generate();
        tiles += viewed.board().tileCount();
    }
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
    state.counters["animations_loaded"] = loaded;
}
BENCHMARK(BM_Generate)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The first level of a game: the grid and its views are built and every placed tile's view
// creates its players.
void BM_FirstLevel(benchmark::State& state) {
    const int loaded = tileAnimations().loaded();
    SilentOwner owner;
    Random random(1);
    for (auto _ : state) {
        ViewedBoard viewed(owner, modeOf(state), random);
        viewed.board().generate();
        benchmark::DoNotOptimize(viewed.board().tileCount());
    }
    state.counters["animations_loaded"] = loaded;
}
BENCHMARK(BM_FirstLevel)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A hard level, scrambled (as on its first frame) or solved (every tile reached: the longest
// flood). Cold: before each reflood a frame's worth of pixels is written, as the renderer does
// between two floods in the game, so the tiles come from further out than the first-level cache.
// Only the reflood is timed, by the clock around it (the benchmark library's pause and resume
// cost more than a reflood); the clock's own cost is measured beside it and reported.
void BM_RefloodHardLevel(benchmark::State& state) {
    tileAnimations();
    SilentOwner owner;
    Random random(1);
    ViewedBoard viewed(owner, Mode::Hard, random);
    Board& board = viewed.board();
    board.generate();
    const bool solved = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    if (solved) {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                Tile& tile = board.tile(column, row);
                tile.setOrientation(tile.solutionOrientation());
            }
        }
    }
    using Clock = std::chrono::steady_clock;
    std::vector<std::uint32_t> frame(640 * 480);
    double clockSeconds = 0;
    for (auto _ : state) {
        if (cold) {
            std::fill(frame.begin(), frame.end(), static_cast<std::uint32_t>(state.iterations()));
            benchmark::ClobberMemory();
        }
        const auto start = Clock::now();
        board.reflood();
        benchmark::DoNotOptimize(board.liveCount());
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        clockSeconds += std::chrono::duration<double>(Clock::now() - end).count();
    }
    state.counters["tiles"] = board.tileCount();
    state.counters["live"] = board.liveCount();
    state.counters["clock_ns"] = clockSeconds / static_cast<double>(state.iterations()) * 1e9;
}
BENCHMARK(BM_RefloodHardLevel)
    ->ArgNames({"solved", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

} // namespace
