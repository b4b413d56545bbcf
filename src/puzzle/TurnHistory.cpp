/*
 * Keeps two lists with the latest entry at the back, so undo and redo are the same move in
 * opposite directions. Recording a new turn empties the undone list.
 */
#include "puzzle/TurnHistory.h"
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

void keepLatest(std::vector<TurnHistory::Turn>& turns) {
    if (turns.size() > TurnHistory::longest) {
        turns.erase(turns.begin(), turns.end() - static_cast<std::ptrdiff_t>(TurnHistory::longest));
    }
}

// Moves the latest walkable turn of one list to the end of the other, if it is ready.
std::optional<TurnHistory::Turn> move(std::vector<TurnHistory::Turn>& from,
                                      std::vector<TurnHistory::Turn>& to,
                                      const TurnHistory::Walkable& walkable,
                                      const TurnHistory::Walkable& ready) {
    const auto found = std::find_if(from.rbegin(), from.rend(), walkable);
    // Only the latest walkable turn is considered: if it is not ready nothing moves, and older
    // turns are not tried.
    if (found == from.rend() || !ready(*found)) {
        return std::nullopt;
    }
    const TurnHistory::Turn turn = *found;
    // A reverse iterator's base lies one element after it, hence the step: for the last of three
    // turns, next(found).base() points to index 2, that turn itself.
    from.erase(std::next(found).base());
    to.push_back(turn);
    return turn;
}

} // namespace

void TurnHistory::record(const Turn& turn) {
    made_.push_back(turn);
    keepLatest(made_);
    undone_.clear();
}

std::optional<TurnHistory::Turn> TurnHistory::undo(const Walkable& walkable, const Walkable& ready) {
    return move(made_, undone_, walkable, ready);
}

std::optional<TurnHistory::Turn> TurnHistory::redo(const Walkable& walkable, const Walkable& ready) {
    return move(undone_, made_, walkable, ready);
}

void TurnHistory::clear() {
    made_.clear();
    undone_.clear();
}

void TurnHistory::restore(std::vector<Turn> made, std::vector<Turn> undone) {
    made_ = std::move(made);
    undone_ = std::move(undone);
    keepLatest(made_);
    keepLatest(undone_);
}
