/*
 * Puts a yes or no question over the game and carries out the answer. One text, given at
 * construction, selects both the files that describe the question and what confirm does. Keys and
 * button actions lead either to confirm or to a pop.
 */
#include "game/EngineConfirmation.h"
#include "application/FrontEnd.h"
#include "application/GameApp.h"
#include "application/State.h"
#include "game/Engine.h"
#include "io/XmlReader.h"

// The base class is initialised first, so it reads the text before it is moved into text_; the
// body must use text_, as the parameter has been moved from by then.
EngineConfirmation::EngineConfirmation(Engine& engine, GameApp& game, std::string text)
    : EngineOverlay(engine, baseName(text), "EngineConfirmation"), game_(game), text_(std::move(text)) {
    XmlReader::load(baseName(text_) + ".xml", *this);
}

std::string EngineConfirmation::baseName(const std::string& text) {
    if (text == "menu") {
        return "EngineConfirmationMenu";
    }
    if (text == "exit") {
        return "EngineConfirmationExit";
    }
    if (text == "restart") {
        return "EngineConfirmationRestart";
    }
    return "";
}

void EngineConfirmation::setAttribute(const std::string& name, const std::string& value) {
    if (name == "yes.key") {
        yesKey_ = value;
    } else if (name == "no.key") {
        noKey_ = value;
    } else {
        EngineOverlay::setAttribute(name, value);
    }
}

void EngineConfirmation::keyPressed(const std::string& key) {
    if (key == yesKey_) {
        confirm();
    } else if (key == noKey_) {
        engine().pop();
    } else {
        layout().keyPressed(key);
    }
}

void EngineConfirmation::onAction(const std::string& action) {
    if (action == "yes") {
        confirm();
    } else {
        engine().pop();
    }
}

void EngineConfirmation::confirm() {
    if (text_ == "menu") {
        game_.setState(game_.frontEnd().menu(game_));
    } else if (text_ == "exit") {
        game_.quit();
    } else if (text_ == "restart") {
        // The board starts over before the pop uncovers it.
        engine().board().restart();
        engine().pop();
    }
}
