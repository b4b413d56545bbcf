#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "platform/headless/FakeClock.h"
#include "screens/MenuState.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr Point easyEntry{343, 192};
constexpr int lockKey = 'L';
constexpr int spaceKey = ' ';
constexpr int escapeKey = 27;
constexpr int quitKey = 'Q';
constexpr int yesKey = 'Y';

// What a continued level must bring back: every tile at rest, the counters, the time played.
struct LeftLevel {
    struct Cell {
        TileKind kind;
        std::int32_t orientation;
        std::int32_t solution;
        bool locked;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells;
    std::int32_t rotationsMade;
    float elapsed;
    bool operator==(const LeftLevel&) const = default;

    static LeftLevel of(const Board& board) {
        LeftLevel level{{}, board.rotationsMade(), board.elapsed()};
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                const Tile& tile = board.tile(column, row);
                level.cells.push_back(tile.kind() == TileKind::none
                                          ? Cell{TileKind::none, 0, 0, false}
                                          : Cell{tile.kind(), tile.orientationAtRest(),
                                                 tile.solutionOrientation(), tile.locked()});
            }
        }
        return level;
    }
};

// A player who leaves easy levels at random moments (right after they start, in a turn, with
// locked tiles, after many turns, after "again") and starts the game again to continue: each
// game checks the level the last one left, then leaves one of its own. GRIDBLOOM_CONTINUES sets
// how many continues are tried.
class ContinueLater : public testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        root_ = fs::temp_directory_path() /
                ("gridbloom-continue-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(root_ / "data");
        fs::copy(GRIDBLOOM_GAME_DIR, root_ / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    static int tries() {
        const char* count = std::getenv("GRIDBLOOM_CONTINUES");
        return count ? std::atoi(count) : 8;
    }

    GameDriver::Installed player() const { return {root_ / "data", root_ / "home"}; }

    // Starts the game and chooses the easy level; the message it shows then.
    static std::string chooseEasy(GameDriver& driver) {
        for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
            driver.step();
        }
        driver.click(easyEntry);
        for (int frame = 0; frame < 100 && !driver.screen<GameState>(); ++frame) {
            driver.step();
        }
        return driver.screen<GameState>() ? driver.game().message() : "no game";
    }

    // Plays a random while: clicks and locks on random cells, frames of odd lengths, sometimes a
    // new level first; the last click may leave a tile in its turn.
    void play(GameDriver& driver) {
        if (pick(4) == 0) {
            driver.key(spaceKey);
            driver.step();
        }
        const int actions = pick(3) == 0 ? 0 : 1 + pick(pick(2) == 0 ? 8 : 120);
        for (int action = 0; action < actions; ++action) {
            const Point cell{(4 + pick(8)) * TileView::pixels + TileView::pixels / 2,
                             (4 + pick(8)) * TileView::pixels + TileView::pixels / 2};
            if (pick(10) == 0) {
                driver.mouse(MouseEventKind::Move, cell);
                driver.key(lockKey);
            } else {
                driver.click(cell, pick(2) == 0);
            }
            driver.step(static_cast<double>(1 + pick(400)) / 1000.0);
        }
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    fs::path root_;
    std::mt19937 random_{std::random_device()()};
};

} // namespace

TEST_F(ContinueLater, EveryLevelLeftContinuesAsItWasLeft) {
    const int count = tries();
    int continued = 0;
    LeftLevel left{};
    for (int game = 0; game <= count; ++game) {
        GameDriver driver(player());
        // The level generator is seeded with the time: each game starts at another second.
        driver.headless().clock->setSecondsNow(1'799'000'000 + pick(10'000'000));
        const std::string message = chooseEasy(driver);
        ASSERT_NE(message, "no game");
        if (game > 0) {
            LeftLevel now = LeftLevel::of(driver.screen<GameState>()->engine().board());
            // The frame that opened the game has already played on.
            const bool oneFrameOn =
                now.elapsed >= left.elapsed && now.elapsed - left.elapsed < 1.5 * GameDriver::defaultStep;
            now.elapsed = left.elapsed;
            const bool same = oneFrameOn && now == left;
            const bool works = message == "LEVEL CONTINUED" && same;
            continued += works ? 1 : 0;
            EXPECT_TRUE(works) << "continue " << game << ": \"" << message << "\", "
                               << (same ? "the same level" : "another level");
        }
        if (game == count) {
            break;
        }
        play(driver);
        left = LeftLevel::of(driver.screen<GameState>()->engine().board());
        // Leaving: by the window's close button, for the menu, or by the exit question.
        switch (pick(3)) {
        case 0:
            driver.close();
            break;
        case 1:
            driver.key(escapeKey);
            driver.step();
            driver.key(yesKey);
            break;
        default:
            driver.key(quitKey);
            driver.step();
            driver.key(yesKey);
            break;
        }
        driver.steps(3);
        driver.shutdown();
    }
    std::cout << "continues that worked: " << continued << " of " << count << "\n";
}
