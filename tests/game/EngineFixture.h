#pragma once
#include "application/GameApp.h"
#include "application/MainApplication.h"
#include "game/Engine.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "hiscores/HiScoreSync.h"
#include "platform/headless/HeadlessPlatform.h"
#include "puzzle/Tile.h"
#include "screens/FrontEndScreens.h"
#include "support/ScratchFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

// The game application on the headless platform in a fresh folder with the four search folders,
// the installed hiscore files and whatever screen files a test writes before the game starts.
// No animation files: the tiles draw nothing but turn in their own time, so boards can be played
// by clicks alone. The fake clock's fixed time seeds the same level on every run.
class EngineFixture : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        scratch_ = std::make_unique<ScratchFolder>("gridbloom-engine");
        folder_ = scratch_->path();
        for (const char* sub : {"config", "data", "sound", "images"}) {
            std::filesystem::create_directories(folder_ / sub);
        }
        std::filesystem::current_path(folder_);
        HiScoreSync::writeInstalledFiles("config");
        // An empty preload list marks the folder as the game's data.
        writeFile("config/cache.xml", "<cache/>\n");
        savedSpeed_ = Tile::rotationSpeed;
    }

    void TearDown() override {
        application_.reset();
        Tile::rotationSpeed = savedSpeed_;
        std::filesystem::current_path(previous_);
        scratch_.reset();
    }

    GameApp& game() {
        if (!application_) {
            application_ =
                std::make_unique<MainApplication>(headless_.platform, std::make_unique<FrontEndScreens>());
        }
        return *application_->game();
    }

    MainApplication& application() {
        game();
        return *application_;
    }

    // Ends the game as closing its window does; the next use starts it again, a run of its own.
    void endGame() { application_.reset(); }

    Engine& startGame(Mode mode) {
        game().setState(std::make_unique<GameState>(game(), mode));
        return engine();
    }

    Engine& engine() { return dynamic_cast<GameState&>(game().state()).engine(); }
    Board& board() { return engine().board(); }
    template <typename Screen> Screen* top() { return dynamic_cast<Screen*>(&engine().top()); }
    template <typename Screen> Screen* state() { return dynamic_cast<Screen*>(&game().state()); }

    void update(float dt = 0.02f) { game().update(dt); }
    // A frame long enough for a turn started before it to end, at speed 1.
    static constexpr float turnFrame = 0.25f;
    static_assert(turnFrame > Tile::quarterTurnSeconds);
    void key(const std::string& name) { game().keyPressed(name); }
    void type(const std::string& text) {
        for (char character : text) {
            game().charTyped(character);
        }
    }
    void click(Point at, const std::string& button = "Left") {
        game().mousePressed(at, button);
        game().mouseReleased(at, button);
    }
    static Point centreOf(std::int32_t column, std::int32_t row) {
        return Point{column * TileView::pixels + TileView::pixels / 2,
                     row * TileView::pixels + TileView::pixels / 2};
    }

    // Clicks every tile at rest that is not yet in its solution orientation, frame after frame,
    // until the playing screen hands over: one click for each quarter turn.
    void solveByClicks() {
        for (int frame = 0; frame < 2000 && top<EnginePlaying>() != nullptr; ++frame) {
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    const Tile& tile = board().tile(column, row);
                    if (tile.kind() != TileKind::none && !tile.turning() &&
                        tile.orientation() != tile.solutionOrientation()) {
                        click(centreOf(column, row));
                    }
                }
            }
            update();
        }
    }

    void writeFile(const std::string& path, const std::string& content) {
        std::ofstream file(folder_ / path, std::ios::binary | std::ios::trunc);
        file << content;
    }
    std::string readFile(const std::string& path) const {
        std::ifstream file(folder_ / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // A font whose glyph "a" is 30 pixels wide, "b" 10 and each of the others 5; no picture, so
    // it only measures.
    void writeMeasuringFont(const std::string& name, const std::string& others = "") {
        std::string fnt = "<FontData font.height=\"10\" font.image=\"none.bmp\">\n"
                          "<Symbol c=\"a\" w=\"30\"/>\n<Symbol c=\"b\" w=\"10\"/>\n";
        for (char c : others) {
            fnt += "<Symbol c=\"" + std::string(1, c) + "\" w=\"5\"/>\n";
        }
        writeFile("data/" + name + ".fnt", fnt + "</FontData>\n");
    }

    HeadlessPlatform headless_;
    std::filesystem::path folder_;

private:
    std::unique_ptr<ScratchFolder> scratch_;
    std::unique_ptr<MainApplication> application_;
    std::filesystem::path previous_;
    float savedSpeed_ = 1.0f;
};
