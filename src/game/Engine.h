#pragma once
#include "base/Point.h"
#include "base/Rect.h"
#include "game/BackGroundAnimation.h"
#include "io/Serializable.h"
#include "media/FontHandle.h"
#include "puzzle/Board.h"
#include "puzzle/BoardOwner.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EngineScreen;
class GameApp;
class TileView;

// One game: the board, the heads-up display, the decorative background animations, the game's
// music and the stack of in-game screens. Only the top screen gets input and updates; every
// screen is drawn, from the bottom up. Its look comes from "Engine.xml".
class Engine : public Serializable, public BoardOwner {
public:
    // Reads "Engine.xml", pushes the playing screen, then builds the first level (which starts
    // the game's music): the level of this mode the player left unsolved, said with the message
    // "LEVEL CONTINUED", or a new one (with "SAVED LEVEL COULD NOT BE READ" when a kept level
    // could not be continued).
    Engine(GameApp& game, Mode mode);
    // Keeps a level still being played for the next game of its mode; then the tiles, the
    // background animations, the screens bottom to top, the fonts.
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setAttribute(const std::string& name, const std::string& value) override;
    // "Engine" is read into the engine and "BackGroundAnimation" appended; any other element is
    // passed through, so its attributes land on the engine.
    int readChild(XmlReader& reader, const std::string& name) override;

    // Forwards to the top screen.
    void focusLost();
    virtual void keyPressed(const std::string& key);
    virtual void charTyped(char character);
    virtual void mouseMoved(Point point);
    virtual void mousePressed(Point point, const std::string& button);
    virtual void mouseReleased(Point point, const std::string& button);

    // The top screen updates, then every background animation advances (shown or not).
    void update(float dt);
    void draw();
    // Each tile's view at its 32 x 32 cell, row by row, the source's with its mark.
    void drawGrid();
    // The connected count, the score, the play time and the mode.
    void drawHud();

    // The stack operations. Asked for while the top screen handles an event or a frame, they take
    // effect in the order asked once that handling has returned, so a screen is never destroyed
    // inside its own handler; asked for at any other time, at once. pop never removes the last
    // screen.
    void push(std::unique_ptr<EngineScreen> screen);
    void replaceTop(std::unique_ptr<EngineScreen> screen);
    void pop();

    // The commands the in-game screens share, by the action text their buttons deliver:
    // "again" a new level on a new playing screen, "menu" and "exit" ask first, "hint" the help
    // page, "giveup" the reveal. False for any other text.
    bool perform(const std::string& action);
    // The action of a command key: "Space" again, "Escape" or "M" menu, "Q" exit, "F1" hint,
    // "G" giveup; none for other keys.
    static std::optional<std::string> commandForKey(const std::string& key);

    // Hides the level under the pause panel, its clock standing, until a key or a click.
    void pause();
    // The level is solved: it is no longer kept, and the end-of-level screen takes over.
    void levelSolved();
    // Asks before leaving for the menu ("menu") or quitting the game ("exit").
    void askToLeave(const std::string& where);
    // Asks before the level starts over.
    void askToRestart();
    void openHelp();
    // The top screen gives way to the reveal of the solution.
    void giveUp();
    // A new level, played on a new top screen.
    void playNewLevel();

    // A new level in place; a level kept to be continued is dropped.
    void generate();
    void reflood() { board_->reflood(); }

    void playSound(std::string_view name) override;
    void playMusic() override;

    Board& board() { return *board_; }
    const Board& board() const { return *board_; }
    GameApp& game() { return game_; }
    Mode mode() const { return mode_; }
    bool showBackground() const { return showBackground_; }
    void toggleBackground() { showBackground_ = !showBackground_; }
    const std::string& musicName() const { return musicName_; }
    std::size_t screenCount() const { return screens_.size(); }
    EngineScreen& top() { return *screens_.back(); }
    const EngineScreen& top() const { return *screens_.back(); }
    EngineScreen& screen(std::size_t index) { return *screens_[index]; }
    const std::vector<std::unique_ptr<BackGroundAnimation>>& backgrounds() const { return backgrounds_; }
    const Rect& scoreRect() const { return scoreRect_; }
    const Rect& timeRect() const { return timeRect_; }
    const Rect& joinedRect() const { return joinedRect_; }
    const Rect& modeRect() const { return modeRect_; }

    // "lll/ttt": each count as hundreds, tens and units (a count of 1000 or more prints its
    // hundreds as several digits).
    static std::string joinedText(std::int32_t live, std::int32_t tiles);
    // "MM:SS" of the whole seconds played; minutes grow beyond two digits.
    static std::string timeText(float elapsed);
    static std::string scoreText(std::int32_t layoutBonus);
    // The mode's name as the menu gives it: "EASY", "NORMAL", "HARD", "EXPERT".
    static std::string modeText(Mode mode);

    // Alignment of the HUD texts.
    static constexpr std::int32_t joinedFlags = FontHandle::leftMiddle;
    static constexpr std::int32_t scoreFlags = FontHandle::centred;
    static constexpr std::int32_t timeFlags = FontHandle::leftMiddle;
    static constexpr std::int32_t modeFlags = FontHandle::centred;

private:
    struct StackChange {
        enum class Kind { push, replaceTop, pop } kind;
        std::unique_ptr<EngineScreen> screen;
    };

    void request(StackChange change);
    // Hands an event or a frame to the top screen, then applies the stack changes it asked for.
    template <typename Handle> void handle(Handle handle);
    void applyChanges();
    void apply(StackChange change);

    bool showBackground_ = true;
    GameApp& game_;
    std::vector<std::unique_ptr<BackGroundAnimation>> backgrounds_;
    std::string musicName_;
    std::vector<std::unique_ptr<EngineScreen>> screens_;
    std::vector<StackChange> changes_;
    int handling_ = 0;
    Mode mode_;
    std::unique_ptr<Board> board_;
    // What each tile of the board looks like, row by row.
    std::vector<std::unique_ptr<TileView>> tileViews_;
    FontHandle joinedFont_;
    FontHandle timeFont_;
    FontHandle scoreFont_;
    FontHandle modeFont_;
    Rect scoreRect_;
    Rect timeRect_;
    Rect joinedRect_;
    Rect modeRect_;
};
