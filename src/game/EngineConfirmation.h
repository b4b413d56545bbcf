#pragma once
#include "game/EngineOverlay.h"
#include <string>

class GameApp;

// Asks before the game is left for the menu ("menu"), the program is ended ("exit") or the level
// starts over ("restart"). The configured yes key or the action "yes" confirms; the no key or any
// other action pops the question and the game beneath goes on unchanged. Other keys work the
// buttons (arrows, Return, Space).
class EngineConfirmation : public EngineOverlay {
public:
    // Reads "EngineConfirmationMenu.xml", "EngineConfirmationExit.xml" or
    // "EngineConfirmationRestart.xml" by the text, and the layout of the same base name.
    EngineConfirmation(Engine& engine, GameApp& game, std::string text);

    void setAttribute(const std::string& name, const std::string& value) override;
    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;

    // "EngineConfirmationMenu" for "menu", "EngineConfirmationExit" for "exit",
    // "EngineConfirmationRestart" for "restart", else empty.
    static std::string baseName(const std::string& text);

    const std::string& yesKey() const { return yesKey_; }
    const std::string& noKey() const { return noKey_; }
    const std::string& text() const { return text_; }

private:
    // Ends the game or the program, or starts the level over and goes back to it.
    void confirm();

    std::string yesKey_;
    std::string noKey_;
    GameApp& game_;
    std::string text_;
};
