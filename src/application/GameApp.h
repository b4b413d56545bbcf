#pragma once
#include "application/Preferences.h"
#include "audio/Sample.h"
#include "base/Point.h"
#include "base/ServiceSlot.h"
#include "input/KeyListener.h"
#include "input/MouseListener.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include "media/ResourceHandle.h"
#include <memory>
#include <string>

class Application;
class Clock;
class Desktop;
class FrontEnd;
class HiScoreSync;
class Services;
class SoundChannel;
class SoundPlayer;
class State;
struct Platform;

// The game as its screens see it: the current screen, music, sound effects, the one-line message
// and the game's own pointer. Hears every key and mouse event and passes them to the screen.
class GameApp : public MouseListener, public KeyListener {
public:
    // Starts with the front end's first screen.
    GameApp(Application& application, Platform& platform, Services& services, FrontEnd& frontEnd);
    ~GameApp() override;

    // Makes the given screen current and destroys the old one. Asked for while an event or a
    // frame is being handled, the change takes effect once that handling has returned (the last
    // screen asked for wins); asked for at any other time, at once.
    void setState(std::unique_ptr<State> state);
    // Starts the named music looping, unless it is already the music asked for.
    void playMusic(const std::string& name);
    // Plays the named effect once at the current volume, centred.
    void playSound(const std::string& name);
    // Shows the text at the top of the screen for one second.
    void showMessage(const std::string& text);
    // Ends the game at once: the loop stops after the current event or frame, without drawing.
    void quit();
    // The desktop, for the menu's web-address buttons.
    Desktop& desktop();
    // The time, for seeding levels.
    Clock& clock();
    // The hiscores, made at their first use.
    HiScoreSync& hiscores();
    // The screens outside a game.
    FrontEnd& frontEnd() { return frontEnd_; }

    bool mayClose();
    void update(float dt);
    void draw();
    void mouseLeft();
    // Another window took the keyboard focus: the screen hears it (a game pauses).
    void focusLost();
    // While the window is minimised the player is away: a game's clock stands still.
    void setWindowMinimised(bool minimised) { windowMinimised_ = minimised; }
    bool windowMinimised() const { return windowMinimised_; }

    void mouseMoved(Point point) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    void keyPressed(const std::string& key) override;
    void charTyped(char character) override;

    int volume() const { return preferences_.volume; }
    // What the player keeps from one game to the next; saved when the game ends.
    Preferences& preferences() { return preferences_; }
    State& state() { return *state_; }
    const std::string& musicName() const { return musicName_; }
    bool musicPlaying() const { return music_ != nullptr; }
    const SoundChannel* music() const { return music_.get(); }
    const std::string& message() const { return message_; }
    bool messageShown() const { return messageAge_ < messageSeconds; }
    bool cursorShown() const { return cursorShown_; }
    // Where the game's pointer picture is drawn: the pointer less the hot spot.
    Point cursorPosition() const { return cursorPosition_; }

    static constexpr float messageSeconds = 1.0f;
    static constexpr int cursorHotSpot = 32;
    static constexpr Point messagePosition{270, 0};

private:
    // Hands an event or a frame to the current screen, then makes a screen asked for current.
    template <typename Handle> void handle(Handle handle);
    void changeState();
    // The system's text input is on while the screen takes text, and only then.
    void followTextInput();
    void applyVolume();

    Application& application_;
    Platform& platform_;
    Services& services_;
    FrontEnd& frontEnd_;
    bool cursorShown_ = true;
    bool windowMinimised_ = false;
    ResourceHandle<Sample> turnLeft_;
    ResourceHandle<Sample> turnRight_;
    std::string message_;
    float messageAge_ = 0.0f;
    FontHandle messageFont_{"comic_small"};
    Preferences preferences_;
    Point cursorPosition_;
    AnimationPlayer cursor_{"cursor"};
    std::unique_ptr<State> state_;
    std::unique_ptr<State> nextState_;
    int handling_ = 0;
    bool textInput_ = false;
    std::string musicName_;
    // The player the buttons find through SoundPlayer::instance().
    ServiceSlot<SoundPlayer> soundPlayer_;
    std::unique_ptr<SoundChannel> music_;
};
