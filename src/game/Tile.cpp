#include "game/Tile.h"
#include "game/TileIdle.h"
#include <string_view>

float Tile::rotationSpeed = 1.0f;

namespace {

constexpr std::int32_t sideCount = 4;

constexpr std::int32_t wrapOrientation(std::int32_t orientation) {
    return ((orientation % sideCount) + sideCount) % sideCount;
}

// Open sides at orientation 0, in the order left, up, right, down.
constexpr std::array<bool, sideCount> baseSidesOf(TileKind kind) {
    switch (kind) {
    case TileKind::cross:
        return {true, true, true, true};
    case TileKind::triway:
        return {true, false, true, true};
    case TileKind::straight:
        return {true, false, true, false};
    case TileKind::bent:
        return {true, false, false, true};
    case TileKind::end:
        return {false, false, false, true};
    case TileKind::none:
        break;
    }
    return {false, false, false, false};
}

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

constexpr std::array<std::string_view, Tile::pictureCount> suffixes = {
    "_normal_left", "_normal_left_live", "_normal_right", "_normal_right_live",
    "_normal_up",   "_normal_up_live",   "_normal_down",  "_normal_down_live",
    "_turn",        "_turn_live",        "_blossom"};

// The resting picture not live for each orientation; the live one follows it.
constexpr std::array<Tile::Picture, sideCount> restingPictures = {Tile::normalLeft, Tile::normalUp,
                                                                  Tile::normalRight, Tile::normalDown};

constexpr std::array<TileKind, 5> placedKinds = {TileKind::cross, TileKind::triway, TileKind::straight,
                                                 TileKind::bent, TileKind::end};

struct Shape {
    TileKind kind = TileKind::none;
    std::int32_t orientation = 0;
};

// Bit s of a side mask is side s.
constexpr std::int32_t maskOf(TileKind kind, std::int32_t orientation) {
    const std::array<bool, sideCount> base = baseSidesOf(kind);
    std::int32_t mask = 0;
    for (std::int32_t side = 0; side < sideCount; ++side) {
        mask |= base[wrapOrientation(side - orientation)] ? 1 << side : 0;
    }
    return mask;
}

// For each set of open sides, the first kind and orientation that open exactly these sides; for
// the symmetric straight and cross that is the lower orientation.
constexpr std::array<Shape, 16> shapes = [] {
    std::array<Shape, 16> table{};
    for (TileKind kind : placedKinds) {
        for (std::int32_t orientation = sideCount - 1; orientation >= 0; --orientation) {
            table[maskOf(kind, orientation)] = {kind, orientation};
        }
    }
    return table;
}();

} // namespace

Tile::Tile(BoardOwner& owner, std::int32_t column, std::int32_t row)
    : owner_(owner), playersOfKind_(std::make_unique<std::array<Players, 6>>()), column_(column), row_(row) {}

Tile::~Tile() = default;

void Tile::setSides(bool openLeft, bool openRight, bool openUp, bool openDown) {
    const std::int32_t mask = (openLeft ? 1 << left : 0) | (openUp ? 1 << up : 0) |
                              (openRight ? 1 << right : 0) | (openDown ? 1 << down : 0);
    const Shape shape = shapes[mask];
    kind_ = shape.kind;
    if (kind_ != TileKind::none) {
        orientation_ = shape.orientation;
    }
    refreshOpenSides();
    if (kind_ == TileKind::none) {
        state_.reset();
    } else {
        if (!state_) {
            state_ = std::make_unique<TileIdle>(*this);
        }
        loadPictures();
    }
    pickCurrent();
    positionTurnPlayers();
}

void Tile::setKind(TileKind kind) {
    kind_ = kind;
    // An empty cell is never open, whatever it held before.
    refreshOpenSides();
    if (kind_ == TileKind::none) {
        state_.reset();
    } else {
        if (!state_) {
            state_ = std::make_unique<TileIdle>(*this);
        }
        loadPictures();
    }
    pickCurrent();
}

void Tile::setOrientation(std::int32_t orientation) {
    orientation_ = wrapOrientation(orientation);
    refreshOpenSides();
    pickCurrent();
    positionTurnPlayers();
}

void Tile::draw() {
    if (state_) {
        state_->draw();
    }
}

void Tile::update(float dt) {
    if (state_) {
        state_->update(dt);
    }
}

void Tile::rotate(bool direction) {
    if (state_) {
        state_->rotate(direction);
    }
}

const std::string& Tile::currentAnimationName() const {
    return animationName(playersKind_, current_);
}

void Tile::replaceState(std::unique_ptr<TileState> state) {
    state_ = std::move(state);
}

void Tile::finishTurn(bool direction) {
    orientation_ = wrapOrientation(orientation_ + (direction ? 1 : -1));
    refreshOpenSides();
    positionTurnPlayers();
    pickCurrent();
    // Destroys the turning state that called this; it does nothing afterwards.
    replaceState(std::make_unique<TileIdle>(*this));
}

const std::string& Tile::animationName(TileKind kind, Picture picture) {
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
    return kind == TileKind::none ? noName : names[static_cast<std::size_t>(kind)][picture];
}

void Tile::loadPictures() {
    // A tile keeps the players of every kind it has had, so a new level asks the registry for
    // nothing it has asked before; rewound, they are as good as new.
    playersKind_ = kind_;
    Players& shown = players();
    for (std::int32_t picture = 0; picture < pictureCount; ++picture) {
        if (shown[picture].empty()) {
            shown[picture] = animationName(kind_, static_cast<Picture>(picture));
        }
        shown[picture].rewind();
    }
}

void Tile::pickCurrent() {
    current_ = static_cast<Picture>(restingPictures[orientation_] + (live_ ? 1 : 0));
}

void Tile::refreshOpenSides() {
    openSides_ = static_cast<std::uint32_t>(maskOf(kind_, orientation_));
}

void Tile::positionTurnPlayers() {
    for (Picture picture : {turn, turnLive}) {
        AnimationPlayer& player = players()[picture];
        player.setTime(player.length() * 0.25f * static_cast<float>(orientation_));
    }
}
