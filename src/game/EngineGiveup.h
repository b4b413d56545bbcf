#pragma once
#include "game/EngineScreen.h"
#include "puzzle/Board.h"
#include <array>
#include <cstdint>
#include <vector>

// Giving up: the board turns into its solution tile by tile, a depth-first walk from the source
// over the solution's links, two steps whenever more than 0.01 s has gathered; then it offers
// the commands of the end-of-level screen.
class EngineGiveup : public EngineScreen {
public:
    // The source takes its solution orientation at once.
    explicit EngineGiveup(Engine& engine);

    void draw() override;
    void update(float dt) override;
    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;

    static constexpr float stepInterval = 0.01f;
    static constexpr std::int32_t stepsPerInterval = 2;

    bool walkFinished() const { return walk_.empty(); }

private:
    // The direction after down: every side of the entry's tile has been looked at.
    static constexpr std::int32_t done = 4;

    struct Entry {
        std::int32_t column;
        std::int32_t row;
        std::int32_t direction;
    };

    // Looks at one side of the tile on top of the walk.
    void walkStep();
    void solve(Board::Cell cell);
    bool& visited(Board::Cell cell) {
        return visited_[static_cast<std::size_t>(cell.row * Board::size + cell.column)];
    }

    float stepTimer_ = 0.0f;
    std::vector<Entry> walk_;
    std::array<bool, Board::size * Board::size> visited_{};
};
