/*
 * Builds the hiscore screen from its settings and layout files, brings the tables up to date and
 * draws the list picked by mode and view. Widgets read from the layout report their actions to
 * onAction, which changes only modeShown_ and localView_ for the list; drawing then asks shownList
 * afresh, so no copy of the rows has to be kept in step. The tables themselves belong to
 * HiScoreSync, which is also polled on each update for an answer from the server.
 */
#include "screens/HiScoreState.h"
#include "2d/Renderer.h"
#include "application/GameApp.h"
#include "game/GameState.h"
#include "gui/Button.h"
#include "gui/LockButton.h"
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreSync.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "screens/MenuState.h"
#include <algorithm>
#include <sstream>

namespace {

constexpr std::int32_t scoreBoxWidth = 100;
constexpr std::int32_t scoreBoxHeight = 20;

} // namespace

std::unique_ptr<HiScoreState> HiScoreState::fromMenu(GameApp& game) {
    return std::make_unique<HiScoreState>(game, std::nullopt, ConstructionKey());
}

std::unique_ptr<HiScoreState> HiScoreState::afterGame(GameApp& game, NewResult result) {
    if (result.name.empty()) {
        // An empty name would be drawn as hyphens by rowText, like a place without a name.
        result.name = "UNNAMED";
    }
    return std::make_unique<HiScoreState>(game, std::move(result), ConstructionKey());
}

// The order matters. hasNew_ is set before any reading because it picks the layout group, and the
// layout is read before the latches are set because setLatch skips buttons not yet remembered.
// modeShown_ copies newMode_, so newMode_ must stay declared before it.
HiScoreState::HiScoreState(GameApp& game, std::optional<NewResult> result, ConstructionKey)
    : State(game), background_("hiscore"), hasNew_(result.has_value()),
      newMode_(result ? result->mode : Mode::Easy), modeShown_(newMode_) {
    HiScoreSync& sync = game.hiscores();
    XmlReader::load("HiScoreState.xml", *this);
    readLayout();
    latchModeButtons(newMode_);
    // After a game the end of its level has just loaded the tables: they are not read again.
    if (result) {
        sync.tablesForResult();
    } else {
        sync.loadTables();
    }
    // Stands for no row until the insertion yields a position: indices below the table's maximum
    // length never equal it, so nothing is highlighted for a result that found no place.
    newRow_ = sync.localTable().maxLength();
    if (result) {
        insertNewResult(sync, *result);
    }
    // Both saves come after the insertion, so that a new result is already in its table when they
    // run.
    sync.saveLocalIfChanged();
    sync.saveExpertIfChanged();
    shownTime_ = 0.0f;
}

HiScoreState::~HiScoreState() {
    Renderer::instance().setBrightness(Renderer::fullBrightness);
}

// The layout object must exist before the file is loaded, since readChild creates the widgets in
// it. reading_ is switched only for this load and tells readChild which elements to accept.
void HiScoreState::readLayout() {
    layout_ = std::make_unique<Layout>(*this, "");
    reading_ = Reading::layout;
    XmlReader::load("hiscore.lay", *this);
    reading_ = Reading::settings;
}

// Relies on a mode's number being the index of its latch, from easy at 0 to expert at 3. The local
// latch is pressed too, matching the initial value of localView_.
void HiScoreState::latchModeButtons(Mode mode) {
    for (std::size_t latch = 0; latch < modeLatches; ++latch) {
        setLatch(latch, latch == static_cast<std::size_t>(modes::number(mode)));
    }
    setLatch(localLatch, true);
}

void HiScoreState::insertNewResult(HiScoreSync& sync, const NewResult& result) {
    auto record = std::make_unique<HiScoreRecord>(modes::number(result.mode), 0);
    record->your = false;
    record->score = result.score;
    record->name = result.name;
    record->email = result.email;
    record->country = result.country;
    newPosition_ = sync.insertResult(result.mode, std::move(record));
    // Without a position the result found no place, and newRow_ keeps the value the constructor
    // gave it.
    if (newPosition_) {
        newRow_ = *newPosition_;
    }
}

void HiScoreState::setAttribute(const std::string& name, const std::string& value) {
    if (name == "list.length") {
        listLength_ = values::toInt(value);
    } else if (name == "list.step") {
        listStep_ = values::toInt(value);
    } else if (name == "list.font") {
        listFont_ = value;
    } else if (name == "list.font.selected") {
        selectedFont_ = value;
    } else if (name == "list.font.emailcountry") {
        emailCountryFont_ = value;
    } else if (name == "list.font.emailcountry.gray") {
        grayFont_ = value;
    } else if (name == "list.leftup") {
        values::toPoint(value, listLeftUp_);
    } else if (name == "list.score.displacement") {
        scoreDisplacement_ = values::toInt(value);
    } else if (name == "list.name.width") {
        nameWidth_ = values::toInt(value);
    } else if (name == "list.country.width") {
        countryWidth_ = values::toInt(value);
    } else if (name == "list.emailcountry.width") {
        secondLineWidth_ = values::toInt(value);
    } else if (name == "music") {
        // Takes effect as soon as it is read, while the screen is still being built.
        game().playMusic(value);
    }
}

// Containers are read into this same object, so their children come back through this method and
// nesting needs no handling of its own. The group meant for the other way of opening the screen
// matches nothing here and goes to the base class.
int HiScoreState::readChild(XmlReader& reader, const std::string& name) {
    if (name == "HiScoreState") {
        return reader.readElement(*this);
    }
    if (reading_ == Reading::settings && name == "BackGroundAnimation") {
        auto background = std::make_unique<BackGroundAnimation>();
        const bool read = reader.readElement(*background);
        backgrounds_.push_back(std::move(background));
        return read;
    }
    if (reading_ == Reading::layout) {
        if (name == "Window" || name == shownGroup()) {
            return reader.readElement(*this);
        }
        if (name == "Button") {
            return reader.readElement(layout_->create<Button>(Rect{}));
        }
        if (name == "LockButton") {
            LockButton& button = layout_->create<LockButton>(Rect{});
            const bool read = reader.readElement(button);
            // Must follow the reading of the element, because the button is remembered by its
            // action.
            remember(button);
            return read;
        }
    }
    return Serializable::readChild(reader, name);
}

const char* HiScoreState::shownGroup() const {
    return hasNew_ ? afterGameGroup : fromMenuGroup;
}

std::optional<std::size_t> HiScoreState::latchIndex(const std::string& action) {
    for (std::size_t index = 0; index < latchCount; ++index) {
        if (action == latchActions[index]) {
            return index;
        }
    }
    return std::nullopt;
}

void HiScoreState::setLatch(std::size_t index, bool pressed) {
    // A layout may leave out a latching button; its pointer then stays null and there is nothing
    // to set.
    if (latches_[index]) {
        latches_[index]->setPressed(pressed);
    }
}

// A button with an action outside latchActions still works in the layout but is not tracked here.
// If two share an action, the later one read is kept.
void HiScoreState::remember(LockButton& button) {
    if (const std::optional<std::size_t> index = latchIndex(button.action())) {
        latches_[*index] = &button;
    }
}

void HiScoreState::update(float dt) {
    for (std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
        background->update(dt);
    }
    shownTime_ += dt;
    layout_->update(dt);
    HiScoreSync::instance()->applyAnswer();
}

void HiScoreState::draw() {
    background_.draw();
    Renderer::instance().setBrightness(Renderer::fadeInBrightness(shownTime_));
    for (const std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
        background->draw();
    }
    layout_->draw();
    // Rows and note start at the same point but never overlap: a note exists only in the case
    // where shownList returns its empty list, which gives no rows.
    drawRows();
    drawNote();
    emailCountryFont_.drawText(statusPosition.x, statusPosition.y, HiScoreSync::instance()->status());
}

// Mode and view are part of the test because the same row number exists in each list; switching
// away and back brings the highlight back.
bool HiScoreState::highlighted(std::size_t row) const {
    return hasNew_ && localView_ && modeShown_ == newMode_ && row == newRow_;
}

std::string HiScoreState::rowText(std::int32_t place, const std::string& name) {
    return std::to_string(place) + ". " + (name.empty() ? std::string("------------") : name);
}

// With an e-mail but no country the line starts with a space, as the separator belongs to the
// e-mail part.
std::string HiScoreState::secondLine(const std::string& country, const std::string& email) {
    std::string line;
    if (!country.empty()) {
        line += "Country: " + country + ".";
    }
    if (!email.empty()) {
        line += " Email: " + email;
    }
    return line;
}

// Modes that are not exchanged live in the expert table, indexed by mode number; the others are
// indexed by modes::table in the local or global one. The static empty list lets the method return
// a reference even where there is no list.
const HiScoreTable::List& HiScoreState::shownList() const {
    static const HiScoreTable::List none;
    const HiScoreSync& sync = *HiScoreSync::instance();
    if (!modes::exchanged(modeShown_)) {
        return localView_ ? sync.expertTable().entries(static_cast<std::uint32_t>(modes::number(modeShown_)))
                          : none;
    }
    const HiScoreTable& table = localView_ ? sync.localTable() : sync.globalTable();
    return table.entries(modes::table(modeShown_));
}

std::string HiScoreState::tableNote() const {
    return !localView_ && !modes::exchanged(modeShown_) ? expertGlobalNote : "";
}

// Fills each line greedily, measuring it with the font that draws it. A single word wider than the
// column still gets a line of its own, and an empty note gives no lines.
std::vector<std::string> HiScoreState::noteLines() const {
    const std::int32_t width = nameWidth_.value_or(scoreDisplacement_);
    std::vector<std::string> lines;
    std::istringstream words(tableNote());
    for (std::string word; words >> word;) {
        if (!lines.empty() && listFont_.measure(lines.back() + " " + word) <= width) {
            lines.back() += " " + word;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

void HiScoreState::drawNote() {
    const std::vector<std::string> lines = noteLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        listFont_.drawText(listLeftUp_.x, listLeftUp_.y + static_cast<std::int32_t>(i) * listStep_, lines[i]);
    }
}

// list.length is the last row's index, not a count: 9 allows ten rows, and a list of four entries
// gives four. Negative values are caught first because a cast to size_t would turn -5 into a huge
// limit.
std::size_t HiScoreState::rowCount() const {
    if (listLength_ < 0) {
        return 0;
    }
    return std::min(shownList().size(), static_cast<std::size_t>(listLength_) + 1);
}

// In the global view the row must exist in the shown list, as the index is not checked.
std::int32_t HiScoreState::place(std::size_t row) const {
    return localView_ ? static_cast<std::int32_t>(row) + 1 : shownList()[row]->guid;
}

LockButton* HiScoreState::lockButton(const std::string& action) const {
    const std::optional<std::size_t> index = latchIndex(action);
    return index ? latches_[*index] : nullptr;
}

bool HiScoreState::drawnSelected(std::size_t row) const {
    if (highlighted(row)) {
        return true;
    }
    const HiScoreTable::List& entries = shownList();
    // The bounds check comes before the entry is read, so a row beyond the list may be asked about
    // and is simply not selected.
    return !localView_ && row < entries.size() && entries[row]->your && entries[row]->score > 0;
}

const FontHandle& HiScoreState::rowFont(std::size_t row) const {
    return drawnSelected(row) ? selectedFont_ : listFont_;
}

// Differs from rowFont on purpose of the test used: the player's own global entries get the
// selected font for the row text, but their second line stays gray.
const FontHandle& HiScoreState::secondLineFont(std::size_t row) const {
    return highlighted(row) ? emailCountryFont_ : grayFont_;
}

std::string HiScoreState::drawnRowText(std::size_t row) const {
    return rowFont(row).fitted(rowText(place(row), shownList()[row]->name),
                               nameWidth_.value_or(scoreDisplacement_));
}

// Cuts twice with the same font: first the country alone, then the whole line. The "Country: "
// label does not count towards the country's width but does count towards the line's.
std::string HiScoreState::drawnSecondLine(std::size_t row) const {
    const HiScoreRecord& entry = *shownList()[row];
    const FontHandle& font = secondLineFont(row);
    // The e-mail ends the line, so cutting the line cuts the e-mail.
    return font.fitted(secondLine(font.fitted(entry.country, countryWidth_), entry.email), secondLineWidth_);
}

void HiScoreState::drawRows() {
    const std::size_t rows = rowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        // With a top of 100 and a step of 40, row 2 is drawn at y 180 and its second line at 209.
        const std::int32_t y = listLeftUp_.y + static_cast<std::int32_t>(i) * listStep_;
        rowFont(i).drawText(listLeftUp_.x, y, drawnRowText(i));
        secondLineFont(i).drawText(listLeftUp_.x + secondLineIndent, y + secondLineDrop, drawnSecondLine(i));
        rowFont(i).drawText(Rect{listLeftUp_.x + scoreDisplacement_, y, scoreBoxWidth, scoreBoxHeight},
                            std::to_string(shownList()[i]->score), FontHandle::topLeft);
    }
}

void HiScoreState::mouseMoved(Point point) {
    layout_->mouseMoved(point);
}
void HiScoreState::mousePressed(Point point, const std::string& button) {
    layout_->mousePressed(point, button);
}
void HiScoreState::mouseReleased(Point point, const std::string& button) {
    layout_->mouseReleased(point, button);
}

void HiScoreState::keyPressed(const std::string& key) {
    layout_->keyPressed(key);
}

// Releases the other three mode latches and leaves the chosen one as it is. The rows follow by
// themselves, since the next draw looks up the list from modeShown_.
void HiScoreState::showMode(Mode mode) {
    modeShown_ = mode;
    for (std::size_t latch = 0; latch < modeLatches; ++latch) {
        if (latch != static_cast<std::size_t>(modes::number(mode))) {
            setLatch(latch, false);
        }
    }
}

void HiScoreState::showView(bool local) {
    localView_ = local;
    // The two views exclude each other, so choosing one releases the latch of the other.
    setLatch(local ? globalLatch : localLatch, false);
}

void HiScoreState::onAction(const std::string& action) {
    if (action == "menu") {
        GameApp& game = this->game();
        if (hasNew_) {
            // newMode_ is read while the next state is being built, before setState receives it;
            // nothing of this screen is used after that call.
            game.setState(std::make_unique<GameState>(game, newMode_));
        } else {
            game.setState(std::make_unique<MenuState>(game));
        }
    } else if (action == "easy") {
        showMode(Mode::Easy);
    } else if (action == "normal") {
        showMode(Mode::Normal);
    } else if (action == "hard") {
        showMode(Mode::Hard);
    } else if (action == "expert") {
        showMode(Mode::Expert);
    } else if (action == "local") {
        showView(true);
    } else if (action == "global") {
        showView(false);
    } else if (action == "synchronize") {
        HiScoreSync::instance()->startSync();
    }
}
