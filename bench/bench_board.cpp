// Level generation per mode and the per-frame flood, the two pieces of puzzle work that run
// while the player waits. Goals: a hard level in under 1 ms, a reflood in under 5 us.
#include "game/Board.h"
#include "game/BoardOwner.h"
#include "game/Random.h"
#include "io/FileSystem.h"
#include "media/AnimationPlayer.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

class SilentOwner : public BoardOwner {
public:
    void playSound(std::string_view) override {}
    void playMusic() override {}
};

// Every tile animation held loaded for the whole run, as the game's preload list does, so the
// board's players share loaded animations instead of reading files.
class TileAnimations {
public:
    TileAnimations() {
        for (const char* folder : {"/config/", "/data/", "/sound/", "/images/"}) {
            FileSystem::instance().addSearchDirectory(std::string(GRIDBLOOM_GAME_DIR) + folder);
        }
        for (TileKind kind :
             {TileKind::cross, TileKind::triway, TileKind::straight, TileKind::bent, TileKind::end}) {
            for (std::int32_t picture = 0; picture < Tile::pictureCount; ++picture) {
                players_.emplace_back(Tile::animationName(kind, static_cast<Tile::Picture>(picture)));
                loaded_ += players_.back().length() > 0.0f ? 1 : 0;
            }
        }
    }
    // How many of the 55 tile animations have frames (0 when the game data is not built).
    int loaded() const { return loaded_; }

private:
    std::vector<AnimationPlayer> players_;
    int loaded_ = 0;
};

const TileAnimations& tileAnimations() {
    static const TileAnimations animations;
    return animations;
}

void BM_Generate(benchmark::State& state) {
    const int loaded = tileAnimations().loaded();
    SilentOwner owner;
    Random random(1);
    Board board(owner, static_cast<std::int32_t>(state.range(0)), random);
    std::int64_t tiles = 0;
    for (auto _ : state) {
        board.generate();
        tiles += board.tileCount();
    }
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
    state.counters["animations_loaded"] = loaded;
}
BENCHMARK(BM_Generate)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A hard level, scrambled (as on its first frame) or solved (every tile reached: the longest
// flood).
void BM_RefloodHardLevel(benchmark::State& state) {
    tileAnimations();
    SilentOwner owner;
    Random random(1);
    Board board(owner, Board::hard, random);
    board.generate();
    const bool solved = state.range(0) != 0;
    if (solved) {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                Tile& tile = board.tile(column, row);
                tile.setOrientation(tile.solutionOrientation());
            }
        }
    }
    for (auto _ : state) {
        board.reflood();
        benchmark::DoNotOptimize(board.liveCount());
    }
    state.counters["tiles"] = board.tileCount();
    state.counters["live"] = board.liveCount();
}
BENCHMARK(BM_RefloodHardLevel)->ArgName("solved")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace
