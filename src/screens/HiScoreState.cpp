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

namespace {

constexpr const char* localFile = "hiscore.xml";
constexpr const char* globalFile = "hiscore_global.xml";
constexpr std::int32_t topLeftFlags = 4;
constexpr std::int32_t scoreBoxWidth = 100;
constexpr std::int32_t scoreBoxHeight = 20;
constexpr float fadeSeconds = 3.0f;
constexpr float brightnessPerSecond = 85.0f;
constexpr std::int32_t fullBrightness = 255;

// The mode whose table is shown for a mode argument: one without a table shows the hard one.
std::int32_t tableMode(std::int32_t mode) {
    return mode >= 0 && mode < HiScoreState::tableModes ? mode : 2;
}

} // namespace

HiScoreState::HiScoreState(GameApp& game, std::string name, std::string email, std::string country,
                           std::int32_t score, std::int32_t mode, bool checkOnly)
    : State(game), checkOnly_(checkOnly), background_("hiscore"), newMode_(mode),
      modeShown_(tableMode(mode)) {
    HiScoreSync::create(game.http(), game.clock());
    hasNew_ = score != noScore;
    if (name.empty()) {
        name = "UNNAMED";
    }
    XmlReader::load("HiScoreState.xml", *this);
    readLayout();
    latchModeButtons(mode);
    HiScoreSync& sync = loadTables(game);
    newRow_ = sync.localTable().maxLength();
    if (hasNew_ && mode >= 0 && mode < tableModes) {
        insertNewResult(sync, name, email, country, score);
    }
    if (!checkOnly_) {
        sync.saveLocal(localFile);
    }
    shownTime_ = 0.0f;
}

HiScoreState::~HiScoreState() {
    Renderer::instance().setBrightness(fullBrightness);
}

HiScoreSync& HiScoreState::loadTables(GameApp& game) {
    HiScoreSync& sync = HiScoreSync::create(game.http(), game.clock());
    sync.loadLocal(localFile);
    sync.loadGlobal(globalFile);
    return sync;
}

void HiScoreState::readLayout() {
    layout_ = std::make_unique<Layout>(*this, "");
    reading_ = Reading::layout;
    XmlReader::load("hiscore.lay", *this);
    reading_ = Reading::settings;
}

void HiScoreState::latchModeButtons(std::int32_t mode) {
    setLatch(0, mode == 0);
    setLatch(1, mode == 1);
    setLatch(2, mode != 0 && mode != 1);
    setLatch(localLatch, true);
}

void HiScoreState::insertNewResult(HiScoreSync& sync, const std::string& name, const std::string& email,
                                   const std::string& country, std::int32_t score) {
    auto record = std::make_unique<HiScoreRecord>(newMode_, 0);
    record->your = false;
    record->score = score;
    record->name = name;
    record->email = email;
    record->country = country;
    newPosition_ = sync.insertLocal(static_cast<std::uint32_t>(newMode_), std::move(record));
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
    } else if (name == "music" && !checkOnly_) {
        game().playMusic(value);
    }
}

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
        if (name == "Window") {
            return reader.readElement(*this);
        }
        if (name == "Button") {
            return reader.readElement(layout_->create<Button>(Rect{}));
        }
        if (name == "LockButton") {
            LockButton& button = layout_->create<LockButton>(Rect{});
            const bool read = reader.readElement(button);
            remember(button);
            return read;
        }
    }
    return Serializable::readChild(reader, name);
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
    if (latches_[index]) {
        latches_[index]->setPressed(pressed);
    }
}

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

std::int32_t HiScoreState::brightnessAt(float shownTime) {
    if (shownTime > fadeSeconds) {
        return fullBrightness;
    }
    return static_cast<std::int32_t>(shownTime * brightnessPerSecond);
}

void HiScoreState::draw() {
    background_.draw();
    Renderer::instance().setBrightness(brightnessAt(shownTime_));
    for (const std::unique_ptr<BackGroundAnimation>& background : backgrounds_) {
        background->draw();
    }
    layout_->draw();
    drawRows();
    emailCountryFont_.drawText(statusPosition.x, statusPosition.y, HiScoreSync::instance()->status());
}

bool HiScoreState::highlighted(std::size_t row) const {
    return hasNew_ && localView_ && modeShown_ == newMode_ && row == newRow_;
}

std::string HiScoreState::rowText(std::int32_t place, const std::string& name) {
    return std::to_string(place) + ". " + (name.empty() ? std::string("------------") : name);
}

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

const HiScoreTable::List& HiScoreState::shownList() const {
    const HiScoreSync& sync = *HiScoreSync::instance();
    const HiScoreTable& table = localView_ ? sync.localTable() : sync.globalTable();
    return table.entries(static_cast<std::uint32_t>(modeShown_));
}

std::size_t HiScoreState::rowCount() const {
    if (listLength_ < 0) {
        return 0;
    }
    return std::min(shownList().size(), static_cast<std::size_t>(listLength_) + 1);
}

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
    return !localView_ && row < entries.size() && entries[row]->your && entries[row]->score > 0;
}

void HiScoreState::drawRows() {
    const HiScoreTable::List& entries = shownList();
    const std::size_t rows = rowCount();
    for (std::size_t i = 0; i < rows; ++i) {
        const HiScoreRecord& entry = *entries[i];
        const std::int32_t y = listLeftUp_.y + static_cast<std::int32_t>(i) * listStep_;
        const FontHandle& rowFont = drawnSelected(i) ? selectedFont_ : listFont_;
        rowFont.drawText(listLeftUp_.x, y, rowText(place(i), entry.name));
        const FontHandle& lineFont = highlighted(i) ? emailCountryFont_ : grayFont_;
        lineFont.drawText(listLeftUp_.x + secondLineIndent, y + secondLineDrop,
                          secondLine(entry.country, entry.email));
        rowFont.drawText(Rect{listLeftUp_.x + scoreDisplacement_, y, scoreBoxWidth, scoreBoxHeight},
                         std::to_string(entry.score), topLeftFlags);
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

void HiScoreState::showMode(std::int32_t mode) {
    modeShown_ = mode;
    for (std::int32_t other = 0; other < tableModes; ++other) {
        if (other != mode) {
            setLatch(static_cast<std::size_t>(other), false);
        }
    }
}

void HiScoreState::showView(bool local) {
    localView_ = local;
    setLatch(local ? globalLatch : localLatch, false);
}

void HiScoreState::onAction(const std::string& action) {
    if (action == "menu") {
        GameApp& game = this->game();
        if (hasNew_) {
            game.setState(std::make_unique<GameState>(game, newMode_));
        } else {
            game.setState(std::make_unique<MenuState>(game));
        }
    } else if (action == "easy") {
        showMode(0);
    } else if (action == "normal") {
        showMode(1);
    } else if (action == "hard") {
        showMode(2);
    } else if (action == "local") {
        showView(true);
    } else if (action == "global") {
        showView(false);
    } else if (action == "synchronize") {
        HiScoreSync::instance()->startSync();
    }
}
