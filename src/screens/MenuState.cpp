/*
 * Builds the menu screen from MenuState.xml and turns its buttons into changes of screen. The
 * reader calls back into the object under construction: an attribute starts the music, and child
 * elements add animations and buttons. Each frame, update advances the clock and the animations,
 * and draw derives the brightness from that clock. Mouse and key input goes to the layout, and
 * onAction maps an action word to the next step.
 */
#include "screens/MenuState.h"
#include "2d/Renderer.h"
#include "application/GameApp.h"
#include "audio/SoundDevice.h"
#include "game/GameState.h"
#include "gui/TextButton.h"
#include "io/XmlReader.h"
#include "platform/Desktop.h"
#include "screens/HiScoreState.h"
#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<const char*, Mode>, 4> modeActions = {
    {{"easy", Mode::Easy}, {"normal", Mode::Normal}, {"hard", Mode::Hard}, {"expert", Mode::Expert}}};
} // namespace

MenuState::MenuState(GameApp& game) : State(game), layout_(std::make_unique<Layout>(*this, "menustate")) {
    // The layout has to exist before this call, because readChild creates the buttons in it while
    // the file is being read.
    XmlReader::load("MenuState.xml", *this);
}

MenuState::~MenuState() {
    backgroundAnimations_.clear();
    // A menu left during its fade must not leave the next screen dark.
    Renderer::instance().setBrightness(Renderer::fullBrightness);
}

void MenuState::setAttribute(const std::string& name, const std::string& value) {
    if (name == "music") {
        game().playMusic(value);
    }
}

int MenuState::readChild(XmlReader& reader, const std::string& name) {
    // The root element is read into this same object, so its attributes and children come back
    // through setAttribute and readChild.
    if (name == "MenuState") {
        return reader.readElement(*this);
    }
    if (name == "BackGroundAnimation") {
        backgroundAnimations_.push_back(std::make_unique<BackGroundAnimation>());
        return reader.readElement(*backgroundAnimations_.back());
    }
    if (name == "TextButton") {
        return reader.readElement(layout_->create<TextButton>(Rect{}));
    }
    return Serializable::readChild(reader, name);
}

void MenuState::update(float dt) {
    for (const auto& animation : backgroundAnimations_) {
        animation->update(dt);
    }
    shownTime_ += dt;
}

void MenuState::draw() {
    background_.draw();
    Renderer::instance().setBrightness(Renderer::fadeInBrightness(shownTime_));
    for (const auto& animation : backgroundAnimations_) {
        animation->draw();
    }
    layout_->draw();
}

void MenuState::mouseMoved(Point point) {
    layout_->mouseMoved(point);
}
void MenuState::mousePressed(Point point, const std::string& button) {
    layout_->mousePressed(point, button);
}
void MenuState::mouseReleased(Point point, const std::string& button) {
    layout_->mouseReleased(point, button);
}

void MenuState::keyPressed(const std::string& key) {
    layout_->keyPressed(key);
}

void MenuState::onAction(const std::string& action) {
    for (const auto& [word, mode] : modeActions) {
        if (action == word) {
            game().setState(std::make_unique<GameState>(game(), mode));
            return;
        }
    }
    if (action == "hiscore") {
        game().setState(HiScoreState::fromMenu(game()));
    } else if (action == "exit") {
        game().quit();
    } else if (!action.empty()) {
        // Any other non-empty word is handed to the desktop as a document to open, so a mistyped
        // action word in the XML would end up here too.
        if (SoundDevice* device = SoundDevice::instance()) {
            device->setVolume(0);
        }
        game().desktop().openDocument(action);
        game().quit();
    }
}
