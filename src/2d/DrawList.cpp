/*
 * Builds the operations of a frame and works out which rectangles may differ between the pictures
 * of two lists. Operations are paired off first, and the bounds of those left without a partner,
 * from either list, are the raw changes. Overlapping ones are then joined until all are disjoint,
 * with a single box around everything when there are too many.
 */
#include "2d/DrawList.h"
#include <algorithm>

namespace {
// Rectangles that only share an edge do not overlap: x 0 with width 10 and x 10 fail at 10 < 10.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect around(const Rect& a, const Rect& b) {
    const std::int32_t left = std::min(a.x, b.x);
    const std::int32_t top = std::min(a.y, b.y);
    const std::int32_t right = std::max(a.x + a.width, b.x + b.width);
    const std::int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Needs at least one rectangle, as it starts from the first.
Rect boundingBox(const std::vector<Rect>& rects) {
    Rect all = rects.front();
    for (const Rect& rect : rects) {
        all = around(all, rect);
    }
    return all;
}

// Adds a rectangle to a set of disjoint ones, joining it with every one it overlaps.
void addChange(std::vector<Rect>& changes, Rect rect) {
    // A grown rectangle may reach ones already passed over, so the search starts again after every
    // join. The break is needed because erase invalidates the iterator. Each join removes one
    // entry, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (overlap(*it, rect)) {
                rect = around(*it, rect);
                changes.erase(it);
                joined = true;
                break;
            }
        }
    }
    changes.push_back(rect);
}
} // namespace

DrawList::Op DrawList::Op::clear(const Rect& screen) {
    // Fields a kind does not set keep their defaults, here and in the functions below, so the
    // member-wise comparison finds two operations built from the same values equal.
    Op op;
    op.kind = Kind::Clear;
    op.bounds = screen;
    return op;
}

DrawList::Op DrawList::Op::blit(const DDSurface& surface, std::uint64_t serial, const Rect& source,
                                const Rect& destination) {
    Op op;
    op.kind = Kind::Blit;
    op.bounds = destination;
    op.surface = &surface;
    op.serial = serial;
    op.source = source;
    return op;
}

DrawList::Op DrawList::Op::fill(const Rect& rect, std::uint32_t colour) {
    Op op;
    op.kind = Kind::Fill;
    op.bounds = rect;
    op.colour = colour;
    return op;
}

DrawList::Op DrawList::Op::line(const Rect& bounds, std::int64_t fromX, std::int64_t fromY, std::int64_t toX,
                                std::int64_t toY, std::int32_t penStyle, std::uint32_t colour) {
    Op op;
    op.kind = Kind::Line;
    op.bounds = bounds;
    op.x = fromX;
    op.y = fromY;
    op.toX = toX;
    op.toY = toY;
    op.penStyle = penStyle;
    op.colour = colour;
    return op;
}

DrawList::Op DrawList::Op::systemText(const Rect& bounds, std::int64_t x, std::int64_t y, std::string text) {
    Op op;
    op.kind = Kind::Text;
    op.bounds = bounds;
    op.x = x;
    op.y = y;
    op.text = std::move(text);
    return op;
}

std::vector<Rect> DrawList::changesSince(const DrawList& before) const {
    const std::vector<Rect> unmatched = unmatchedBounds(before);
    // Joining is quadratic: a list that changed throughout goes as one rectangle at once.
    if (unmatched.size() > 16 * mostChanges) {
        return {boundingBox(unmatched)};
    }
    std::vector<Rect> changes;
    for (const Rect& rect : unmatched) {
        addChange(changes, rect);
    }
    // Checked again after joining, since up to 256 rectangles get this far and may stay apart.
    if (changes.size() > mostChanges) {
        return {boundingBox(changes)};
    }
    return changes;
}

std::vector<Rect> DrawList::unmatchedBounds(const DrawList& before) const {
    const std::vector<Op>& now = ops_;
    const std::vector<Op>& then = before.ops_;
    // Operations alike at the start and at the end are matched first; in between, when both
    // lists have as many left, operation by operation.
    std::size_t head = 0;
    // Then C, A, B and now C, A, X, B give a head of 2 and a tail of 1, which leaves only X.
    while (head < now.size() && head < then.size() && now[head] == then[head]) {
        ++head;
    }
    std::size_t tail = 0;
    // Taking off head keeps an operation from being matched twice: with C, C against C, the head
    // takes the only C and the tail stays 0.
    while (tail < now.size() - head && tail < then.size() - head &&
           now[now.size() - 1 - tail] == then[then.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t nowEnd = now.size() - tail;
    const std::size_t thenEnd = then.size() - tail;
    std::vector<Rect> unmatched;
    // Both middles begin at head, so equal lengths let the same index stand for a pair.
    const bool sideBySide = nowEnd - head == thenEnd - head;
    for (std::size_t i = head; i < nowEnd; ++i) {
        if (!sideBySide || !(now[i] == then[i])) {
            unmatched.push_back(now[i].bounds);
        }
    }
    // The old bounds count as well: where an operation has moved away, the picture under it has to
    // be drawn again.
    for (std::size_t i = head; i < thenEnd; ++i) {
        if (!sideBySide || !(now[i] == then[i])) {
            unmatched.push_back(then[i].bounds);
        }
    }
    // Empty bounds hold no pixel, yet would stretch a box joined around them. If nothing else is
    // left, the result is empty and changesSince returns no rectangles.
    std::erase_if(unmatched, [](const Rect& rect) { return rect.width <= 0 || rect.height <= 0; });
    return unmatched;
}
