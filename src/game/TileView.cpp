/*
 * Keeps the animations that picture one tile and moves them as the tile reports changes. The tile
 * calls in when it takes a kind, is reoriented, rests or turns, and these calls set or advance
 * players in the set that playersKind_ selects; draw then reads the tile's state afresh to pick
 * the one to show. A reshape has to come before the other calls for a new kind, because players()
 * goes by playersKind_ and not by the tile.
 */
#include "game/TileView.h"
#include "puzzle/Tile.h"
#include <string_view>

namespace {

constexpr std::int32_t sideCount = 4;

std::string_view prefixOf(TileKind kind) {
    switch (kind) {
    case TileKind::cross:
        return "cross";
    case TileKind::triway:
        return "triway";
    case TileKind::straight:
        return "straight";
    case TileKind::bent:
        return "bent";
    case TileKind::end:
        return "end";
    case TileKind::none:
        break;
    }
    return "";
}

// Indexed by Picture, so the order must stay that of the enum: entry 5 is normalUpLive and reads
// "_normal_up_live".
constexpr std::array<std::string_view, TileView::pictureCount> suffixes = {
    "_normal_left", "_normal_left_live", "_normal_right", "_normal_right_live",
    "_normal_up",   "_normal_up_live",   "_normal_down",  "_normal_down_live",
    "_turn",        "_turn_live",        "_blossom"};

// The resting picture not live for each orientation; the live one follows it.
constexpr std::array<TileView::Picture, sideCount> restingPictures = {
    TileView::normalLeft, TileView::normalUp, TileView::normalRight, TileView::normalDown};

// The kinds that get names. Their enum values index a name table with as many rows as this list,
// so they must stay below 5.
constexpr std::array<TileKind, 5> placedKinds = {TileKind::cross, TileKind::triway, TileKind::straight,
                                                 TileKind::bent, TileKind::end};

// A whole revolution of the tile, four quarter turns.
constexpr float revolutionSeconds = sideCount * Tile::quarterTurnSeconds;

} // namespace

// The order of the two calls matters: tileReshaped selects the kind's players, and tileReoriented
// then moves the turn pictures among them.
TileView::TileView(Tile& tile) : tile_(tile), playersOfKind_(std::make_unique<std::array<Players, 6>>()) {
    tile_.setListener(this);
    if (tile_.kind() != TileKind::none) {
        tileReshaped();
        tileReoriented();
    }
}

// Uses the tile, which is why it has to outlive the view.
TileView::~TileView() {
    tile_.setListener(nullptr);
}

void TileView::draw(bool source) const {
    if (tile_.kind() == TileKind::none) {
        return;
    }
    players()[tile_.turning() ? turnPicture() : currentPicture()].draw();
    if (source) {
        std::optional<AnimationPlayer>& mark = sourceMarks_[tile_.live() ? 1 : 0];
        if (!mark) {
            mark.emplace(tile_.live() ? "source_mark_live" : "source_mark");
        }
        mark->draw();
    }
    if (tile_.locked()) {
        // Taken when the tile is first drawn locked: most tiles never are.
        if (!lockMarker_) {
            lockMarker_.emplace("tile_lock");
        }
        lockMarker_->draw();
    }
}

void TileView::tileReshaped() {
    // Set before players() is called, which uses it as the index.
    playersKind_ = tile_.kind();
    Players& shown = players();
    for (std::int32_t picture = 0; picture < pictureCount; ++picture) {
        // A kind the tile had before still has its players, so they are just rewound.
        if (shown[picture].empty()) {
            shown[picture] = animationName(playersKind_, static_cast<Picture>(picture));
        }
        shown[picture].rewind();
    }
}

void TileView::tileReoriented() {
    for (Picture picture : {turn, turnLive}) {
        AnimationPlayer& player = players()[picture];
        // With a picture of 2 seconds, orientation 3 gives 2 * 0.25 * 3 = 1.5 seconds. Both turn
        // pictures are placed, so a turn starts from the right quarter whichever the live flag
        // selects.
        player.setTime(player.length() * 0.25f * static_cast<float>(tile_.orientation()));
    }
}

void TileView::tileRested(float dt) {
    // The other resting pictures stand still, so one that is shown again later resumes at the time
    // it had reached.
    players()[currentPicture()].advance(dt);
}

void TileView::tileTurned(float step) {
    // A picture twice as long as the tile's revolution is advanced by twice the step, so a quarter
    // turn still covers a quarter of it.
    AnimationPlayer& player = players()[turnPicture()];
    // The generated revolutions last exactly as long as the tile's four quarter turns, so there
    // the step is played as it is.
    player.advance(step * (player.length() / revolutionSeconds));
}

const std::string& TileView::currentAnimationName() const {
    return animationName(playersKind_, currentPicture());
}

const AnimationPlayer& TileView::currentPlayer() const {
    return players()[currentPicture()];
}

const AnimationPlayer& TileView::turnPlayer() const {
    return players()[turnPicture()];
}

const std::string& TileView::animationName(TileKind kind, Picture picture) {
    // Built once: a new level asks for thousands of these names.
    static const std::array<std::array<std::string, pictureCount>, placedKinds.size()> names = [] {
        std::array<std::array<std::string, pictureCount>, placedKinds.size()> table;
        for (TileKind placed : placedKinds) {
            for (std::int32_t each = 0; each < pictureCount; ++each) {
                table[static_cast<std::size_t>(placed)][each] = std::string(prefixOf(placed)) +=
                    suffixes[each];
            }
        }
        return table;
    }();
    static const std::string noName;
    // The table has no row for none, so that kind is sorted out before the lookup. Both results
    // are statics, so the reference stays good after the call.
    return kind == TileKind::none ? noName : names[static_cast<std::size_t>(kind)][picture];
}

TileView::Picture TileView::currentPicture() const {
    // Orientations 0 to 3 are left, up, right and down. Orientation 1 on a live tile gives
    // normalUp, 4, plus 1, which is normalUpLive.
    return static_cast<Picture>(restingPictures[tile_.orientation()] + (tile_.live() ? 1 : 0));
}

TileView::Picture TileView::turnPicture() const {
    return tile_.live() ? turnLive : turn;
}
