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
    if (easyButton_) {
        easyButton_->setPressed(mode == 0);
    }
    if (normalButton_) {
        normalButton_->setPressed(mode == 1);
    }
    if (hardButton_) {
        hardButton_->setPressed(mode != 0 && mode != 1);
    }
    if (localButton_) {
        localButton_->setPressed(true);
    }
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
            const std::string& action = button.action();
            LockButton** slot = action == "easy"     ? &easyButton_
                                : action == "normal" ? &normalButton_
                                : action == "hard"   ? &hardButton_
                                : action == "local"  ? &localButton_
                                : action == "global" ? &globalButton_
                                                     : nullptr;
            if (slot) {
                *slot = &button;
            }
            return read;
        }
    }
    return Serializable::readChild(reader, name);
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

void HiScoreState::drawRows() {
    const HiScoreSync& sync = *HiScoreSync::instance();
    const HiScoreTable& table = localView_ ? sync.localTable() : sync.globalTable();
    const HiScoreTable::List& entries = table.entries(static_cast<std::uint32_t>(modeShown_));
    for (std::size_t i = 0; i < entries.size() && static_cast<std::int64_t>(i) <= listLength_; ++i) {
        const HiScoreRecord& entry = *entries[i];
        const std::int32_t y = listLeftUp_.y + static_cast<std::int32_t>(i) * listStep_;
        const bool selected = highlighted(i) || (!localView_ && entry.your && entry.score > 0);
        const FontHandle& rowFont = selected ? selectedFont_ : listFont_;
        const std::int32_t place = localView_ ? static_cast<std::int32_t>(i) + 1 : entry.guid;
        rowFont.drawText(listLeftUp_.x, y, rowText(place, entry.name));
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
    LockButton* buttons[] = {easyButton_, normalButton_, hardButton_};
    for (std::int32_t other = 0; other < tableModes; ++other) {
        if (other != mode && buttons[other]) {
            buttons[other]->setPressed(false);
        }
    }
}

void HiScoreState::showView(bool local) {
    localView_ = local;
    LockButton* other = local ? globalButton_ : localButton_;
    if (other) {
        other->setPressed(false);
    }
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
