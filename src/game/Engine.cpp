/*
 * Runs one game in a given mode: a board with its tile views, the background animations and a
 * stack of screens. Input and updates go to the one screen top() returns, while drawing goes
 * through the whole stack from the bottom up. Screens alter the stack with push, replaceTop and
 * pop; while a screen's handler runs these only queue, so no screen is destroyed inside its own
 * call. A level outlives the engine through SavedLevel: the constructor continues a stored one or
 * generates another, the destructor stores the one in play, and solving, giving up or starting
 * anew discards it.
 */
#include "game/Engine.h"
#include "2d/Renderer.h"
#include "application/GameApp.h"
#include "base/Random.h"
#include "game/EngineBlossom.h"
#include "game/EngineConfirmation.h"
#include "game/EngineGiveup.h"
#include "game/EngineHelp.h"
#include "game/EnginePause.h"
#include "game/EnginePlaying.h"
#include "game/EngineScreen.h"
#include "game/TileView.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "platform/Clock.h"
#include "puzzle/SavedLevel.h"
#include "puzzle/Tile.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

Engine::Engine(GameApp& game, Mode mode) : game_(game), mode_(mode) {
    // The backgrounds are the player's, kept from his last game.
    showBackground_ = game.preferences().backgroundAnimations;
    // Fills this object through setAttribute and readChild.
    XmlReader::load("Engine.xml", *this);
    // The board is created only on the next line, so the constructor of EnginePlaying must not use
    // it.
    push(std::make_unique<EnginePlaying>(*this));
    board_ = std::make_unique<Board>(*this, mode, Random::process());
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            // Stored row by row; drawGrid finds a view by row * Board::size + column and relies on
            // this order.
            tileViews_.push_back(std::make_unique<TileView>(board_->tile(column, row)));
        }
    }
    Random::process().seedWithTime(game.clock().secondsNow());
    // Tells a level that was never stored from one that is there but does not load. Both lead to a
    // generated level, but only the second is reported to the player.
    const bool kept = SavedLevel::isKept(mode);
    if (const std::optional<SavedLevel> saved = SavedLevel::load(mode)) {
        board_->restore(*saved);
        game.showMessage("LEVEL CONTINUED");
    } else {
        board_->generate();
        if (kept) {
            game.showMessage("SAVED LEVEL COULD NOT BE READ");
        }
    }
}

Engine::~Engine() {
    // Asks the bottom screen, not the top one, so a pause or confirmation lying over the game does
    // not keep its level from being saved.
    if (!screens_.empty() && screens_.front()->levelInPlay()) {
        board_->saved().save();
    }
    game_.preferences().backgroundAnimations = showBackground_;
    // The views were made from the board's tiles, so they go before the board does.
    tileViews_.clear();
    board_.reset();
    for (std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
        background.reset();
    }
    // Destroys the screens in a fixed order, bottom first, while the engine they were given is
    // still there. The board is already gone, so a screen's destructor must not call anything that
    // uses it.
    for (std::unique_ptr<EngineScreen>& screen : screens_) {
        screen.reset();
    }
}

void Engine::setAttribute(const std::string& name, const std::string& value) {
    if (name == "score.rect") {
        values::toRect(value, scoreRect_);
    } else if (name == "score.font") {
        scoreFont_ = value;
    } else if (name == "time.rect") {
        values::toRect(value, timeRect_);
    } else if (name == "time.font") {
        timeFont_ = value;
    } else if (name == "joined.rect") {
        values::toRect(value, joinedRect_);
    } else if (name == "joined.font") {
        joinedFont_ = value;
    } else if (name == "mode.rect") {
        values::toRect(value, modeRect_);
    } else if (name == "mode.font") {
        modeFont_ = value;
    } else if (name == "music") {
        musicName_ = value;
    }
}

int Engine::readChild(XmlReader& reader, const std::string& name) {
    // The root element is read into this same object, not into a child.
    if (name == "Engine") {
        return reader.readElement(*this);
    }
    if (name == "BackGroundAnimation") {
        auto background = std::make_unique<BackGroundAnimation>();
        const bool read = reader.readElement(*background);
        // The animation joins the list whatever the read reported; the result is only passed on to
        // the caller.
        backgrounds_.push_back(std::move(background));
        return read;
    }
    // Passed through on purpose: the element's attributes land on the engine, and its end ends
    // the engine's current element.
    return 0;
}

void Engine::focusLost() {
    handle([](EngineScreen& screen) { screen.focusLost(); });
}

void Engine::keyPressed(const std::string& key) {
    handle([&](EngineScreen& screen) { screen.keyPressed(key); });
}
void Engine::charTyped(char character) {
    handle([character](EngineScreen& screen) { screen.charTyped(character); });
}
void Engine::mouseMoved(Point point) {
    handle([point](EngineScreen& screen) { screen.mouseMoved(point); });
}
void Engine::mousePressed(Point point, const std::string& button) {
    handle([&](EngineScreen& screen) { screen.mousePressed(point, button); });
}
void Engine::mouseReleased(Point point, const std::string& button) {
    handle([&](EngineScreen& screen) { screen.mouseReleased(point, button); });
}

void Engine::update(float dt) {
    handle([dt](EngineScreen& screen) { screen.update(dt); });
    // The animations advance even when they are hidden or another screen lies over the game, so
    // they have moved on when shown again. This runs after handle, and so after any screen change
    // the update asked for.
    for (std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
        background->update(dt);
    }
}

void Engine::draw() {
    if (showBackground_) {
        for (const std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
            background->draw();
        }
    }
    // Covered screens are drawn too, each under the ones pushed after it.
    for (std::unique_ptr<EngineScreen>& screen : screens_) {
        screen->draw();
    }
}

void Engine::drawGrid() {
    Renderer& renderer = Renderer::instance();
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            // The offset is counted from the grid's corner, not from the previous tile, so each
            // shift has to be undone before the next.
            renderer.shiftOrigin(TileView::pixels * column, TileView::pixels * row);
            const bool source = column == board_->sourceColumn() && row == board_->sourceRow();
            tileViews_[static_cast<std::size_t>(row * Board::size + column)]->draw(source);
            renderer.restoreOrigin();
        }
    }
}

void Engine::drawHud() {
    joinedFont_.drawText(joinedRect_, joinedText(board_->liveCount(), board_->tileCount()), joinedFlags);
    scoreFont_.drawText(scoreRect_, scoreText(board_->layoutBonus()), scoreFlags);
    timeFont_.drawText(timeRect_, timeText(board_->elapsed()), timeFlags);
    modeFont_.drawText(modeRect_, modeText(mode_), modeFlags);
}

void Engine::push(std::unique_ptr<EngineScreen> screen) {
    request({StackChange::Kind::push, std::move(screen)});
}

void Engine::replaceTop(std::unique_ptr<EngineScreen> screen) {
    request({StackChange::Kind::replaceTop, std::move(screen)});
}

void Engine::pop() {
    request({StackChange::Kind::pop, nullptr});
}

void Engine::request(StackChange change) {
    // A nonzero handling_ means that a screen's code is still on the call stack. The change then
    // waits for handle to finish; otherwise it is applied before this returns.
    changes_.push_back(std::move(change));
    if (handling_ == 0) {
        applyChanges();
    }
}

template <typename Handle> void Engine::handle(Handle handle) {
    // A count rather than a flag: when one handler leads to another, only the outermost applies
    // the changes, after the last screen call has returned.
    ++handling_;
    handle(top());
    --handling_;
    if (handling_ == 0) {
        applyChanges();
    }
}

void Engine::applyChanges() {
    // The list is moved out first, because applying a change runs screen code that may request
    // another. That request then works on its own list and leaves this loop's intact. Changes
    // apply in the order requested: with a confirmation over the game, pop and then replaceTop
    // replaces the game's screen.
    std::vector<StackChange> changes = std::move(changes_);
    changes_.clear();
    for (StackChange& change : changes) {
        apply(std::move(change));
    }
}

void Engine::apply(StackChange change) {
    // Keeps the removed screen alive until the function returns, so its destructor runs when the
    // stack is already in its new shape.
    std::unique_ptr<EngineScreen> old;
    switch (change.kind) {
    case StackChange::Kind::push:
        // Only a push notifies the screen beneath; replaceTop and pop call nothing on the screens
        // that stay.
        if (!screens_.empty()) {
            screens_.back()->covered();
        }
        screens_.push_back(std::move(change.screen));
        break;
    case StackChange::Kind::replaceTop:
        // On an empty stack this acts as a push, without a call to covered.
        if (screens_.empty()) {
            screens_.push_back(std::move(change.screen));
        } else {
            old = std::exchange(screens_.back(), std::move(change.screen));
        }
        break;
    case StackChange::Kind::pop:
        // The last screen cannot be popped, so the stack never becomes empty this way; replaceTop
        // is the way to exchange it.
        if (screens_.size() > 1) {
            old = std::move(screens_.back());
            screens_.pop_back();
        }
        break;
    }
}

// True means that the action's name is known, not that its screen is already showing: inside a
// handler the change still waits in the queue.
bool Engine::perform(const std::string& action) {
    if (action == "again") {
        playNewLevel();
    } else if (action == "menu" || action == "exit") {
        askToLeave(action);
    } else if (action == "hint") {
        openHelp();
    } else if (action == "giveup") {
        giveUp();
    } else {
        return false;
    }
    return true;
}

// Only translates the key into a name that perform accepts, and carries nothing out. The match is
// exact, including case; a key outside the table gives none.
std::optional<std::string> Engine::commandForKey(const std::string& key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> keys = {{
        {"Space", "again"},
        {"Escape", "menu"},
        {"M", "menu"},
        {"Q", "exit"},
        {"F1", "hint"},
        {"G", "giveup"},
    }};
    for (const auto& [name, action] : keys) {
        if (key == name) {
            return std::string(action);
        }
    }
    return std::nullopt;
}

void Engine::generate() {
    // The stored level belongs to the layout about to be replaced.
    SavedLevel::discard(mode_);
    board_->generate();
}

void Engine::pause() {
    push(std::make_unique<EnginePause>(*this));
}

void Engine::levelSolved() {
    // Keeps a later start from continuing a level already solved. The destructor stores it again
    // only if the bottom screen still reports a level in play.
    SavedLevel::discard(mode_);
    board_->forgetTurns();
    replaceTop(std::make_unique<EngineBlossom>(*this));
}

void Engine::askToLeave(const std::string& where) {
    push(std::make_unique<EngineConfirmation>(*this, game_, where));
}

void Engine::askToRestart() {
    push(std::make_unique<EngineConfirmation>(*this, game_, "restart"));
}

void Engine::openHelp() {
    push(std::make_unique<EngineHelp>(*this));
}

void Engine::giveUp() {
    // Ends the level as levelSolved does, so a level given up is not continued later either.
    SavedLevel::discard(mode_);
    board_->forgetTurns();
    replaceTop(std::make_unique<EngineGiveup>(*this));
}

void Engine::playNewLevel() {
    // The board changes at once, the screen perhaps only after the current handler, whose
    // remaining code therefore already sees the new level.
    generate();
    replaceTop(std::make_unique<EnginePlaying>(*this));
}

void Engine::playSound(std::string_view name) {
    game_.playSound(std::string(name));
}

void Engine::playMusic() {
    game_.playMusic(musicName_);
}

namespace {

// Hundreds, tens and units of a count, the hundreds unbounded.
std::string threeDigits(std::int32_t n) {
    // 7 gives "007" and 105 gives "105"; 1234 has 12 hundreds and gives "1234", so nothing is cut
    // off.
    const std::int32_t hundreds = n < 100 ? 0 : n / 100;
    const std::int32_t tens = n % 100 > 9 ? n % 100 / 10 : 0;
    const std::int32_t units = n % 10;
    // Three 32-bit numbers need at most 33 characters and the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%d%d%d", hundreds, tens, units);
    return text;
}

// Pads only below ten: 5 gives "05", while 125 stays "125".
std::string twoDigits(std::int32_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

std::string Engine::joinedText(std::int32_t live, std::int32_t tiles) {
    return threeDigits(live) + "/" + threeDigits(tiles);
}

// Minutes and seconds with the fraction dropped: 75.9 gives "01:15". There are no hours, so 6000
// seconds give "100:00". The clamp works in double because a float cannot hold 2147483647 exactly.
std::string Engine::timeText(float elapsed) {
    // Clamped so that no play time, however long, overflows the conversion.
    const double clamped = std::clamp(static_cast<double>(elapsed), 0.0, 2147483647.0);
    const std::int32_t seconds = static_cast<std::int32_t>(clamped);
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

std::string Engine::scoreText(std::int32_t layoutBonus) {
    return std::to_string(layoutBonus);
}

std::string Engine::modeText(Mode mode) {
    switch (mode) {
    case Mode::Easy:
        return "EASY";
    case Mode::Normal:
        return "NORMAL";
    case Mode::Hard:
        return "HARD";
    case Mode::Expert:
        return "EXPERT";
    }
    // Reached only by a value outside the four modes, which gives an empty text.
    return {};
}
