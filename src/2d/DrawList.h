#pragma once
#include "base/Rect.h"
#include <cstdint>
#include <string>
#include <vector>

class DDSurface;

// One frame's drawing kept as a list rather than done at once. Held against the list of the
// frame before, it tells which parts of the picture can differ: a pixel that only operations
// found in both lists, in the same order, draw on is the same in both frames. So only those
// parts are drawn again and shown, and an idle screen costs a comparison of two short lists.
//
// This holds because every operation writes what it writes whatever is under it (no blending).
class DrawList {
public:
    struct Op {
        enum class Kind : std::uint8_t { Clear, Blit, Fill, Line, Text };
        Kind kind = Kind::Clear;
        // Every pixel the operation can write lies in here (and on the screen).
        Rect bounds;
        // Blit: the surface (and its serial, as a freed surface's address may come back), the
        // part of it drawn and where that part lands, both already cut to the clip.
        const DDSurface* surface = nullptr;
        std::uint64_t serial = 0;
        Rect source;
        // Blit: the destination of the source part's top-left; Text: the first glyph's.
        std::int64_t x = 0;
        std::int64_t y = 0;
        // Line: the end point, with the start in x, y.
        std::int64_t toX = 0;
        std::int64_t toY = 0;
        std::int32_t penStyle = 0;
        std::uint32_t colour = 0;
        std::string text;
        bool operator==(const Op&) const = default;

        static Op clear(const Rect& screen);
        static Op blit(const DDSurface& surface, std::uint64_t serial, const Rect& source,
                       const Rect& destination);
        static Op fill(const Rect& rect, std::uint32_t colour);
        static Op line(const Rect& bounds, std::int64_t fromX, std::int64_t fromY, std::int64_t toX,
                       std::int64_t toY, std::int32_t penStyle, std::uint32_t colour);
        static Op systemText(const Rect& bounds, std::int64_t x, std::int64_t y, std::string text);
    };

    // More operations than any screen draws; a caller that never shows its frames is drawn for
    // at this length instead of keeping more.
    static constexpr std::size_t longest = 1 << 16;
    // Changes drawn apart; beyond this many, one rectangle around them all.
    static constexpr std::size_t mostChanges = 16;

    void add(Op op) { ops_.push_back(std::move(op)); }
    void reset() { ops_.clear(); }
    const std::vector<Op>& ops() const { return ops_; }
    std::size_t size() const { return ops_.size(); }
    // Begins with a clear of the whole screen, so its picture depends on nothing drawn before.
    bool startsAfresh() const { return !ops_.empty() && ops_.front().kind == Op::Kind::Clear; }
    // The parts of the picture that may differ between this list's picture and the one
    // before's: at most mostChanges rectangles, none overlapping; none when both draw alike.
    std::vector<Rect> changesSince(const DrawList& before) const;

private:
    // The bounds of the operations found in only one of the lists, empty ones left out.
    std::vector<Rect> unmatchedBounds(const DrawList& before) const;

    std::vector<Op> ops_;
};
