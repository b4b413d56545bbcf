#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The turns the player made on a level, in order, and those undone that may be made again. Turns
// of different tiles do not depend on each other, so an undo or redo may pass over the turns of a
// tile that cannot be turned now (a locked one): they stay where they are, to be walked later.
class TurnHistory {
public:
    struct Turn {
        std::int32_t column = 0;
        std::int32_t row = 0;
        // True raises the orientation, as a clockwise turn does.
        bool clockwise = false;
        bool operator==(const Turn&) const = default;
    };
    // Which turns may be walked now.
    using Walkable = std::function<bool(const Turn&)>;

    // No level keeps more turns than this; the oldest go first.
    static constexpr std::size_t longest = 10000;

    // A new turn: what was undone can no longer be redone.
    void record(const Turn& turn);
    // The latest turn made that may be walked, moved to the undone ones when it is ready (its
    // tile can take the turn now); the caller turns it back. None when it is not ready.
    std::optional<Turn> undo(const Walkable& walkable, const Walkable& ready);
    // The latest turn undone that may be walked, moved back to the turns made when it is ready;
    // the caller makes it again.
    std::optional<Turn> redo(const Walkable& walkable, const Walkable& ready);
    void clear();

    // Oldest first.
    const std::vector<Turn>& made() const { return made_; }
    // The next to redo last.
    const std::vector<Turn>& undone() const { return undone_; }
    // As a kept level gives them back; more than the longest keep only the latest.
    void restore(std::vector<Turn> made, std::vector<Turn> undone);
    bool operator==(const TurnHistory&) const = default;

private:
    std::vector<Turn> made_;
    std::vector<Turn> undone_;
};
