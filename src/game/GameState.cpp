/*
 * Owns the engine of one game, passes the application's events on to it and draws the background
 * before it.
 */
#include "game/GameState.h"
#include "game/Engine.h"
#include "game/EngineScreen.h"

GameState::GameState(GameApp& game, Mode mode) : State(game) {
    back_ = "back";
    engine_ = std::make_unique<Engine>(game, mode);
}

// Defined here because the unique_ptr needs the complete Engine to delete it, and the header only
// forward-declares that class.
GameState::~GameState() = default;

void GameState::update(float dt) {
    engine_->update(dt);
}

void GameState::draw() {
    back_.draw();
    engine_->draw();
}

void GameState::mouseMoved(Point point) {
    engine_->mouseMoved(point);
}
void GameState::mousePressed(Point point, const std::string& button) {
    engine_->mousePressed(point, button);
}
void GameState::mouseReleased(Point point, const std::string& button) {
    engine_->mouseReleased(point, button);
}
void GameState::keyPressed(const std::string& key) {
    engine_->keyPressed(key);
}
void GameState::charTyped(char character) {
    engine_->charTyped(character);
}
bool GameState::takesText() const {
    // The answer comes from the engine's top screen, so it can change whenever a screen is pushed
    // or popped.
    return engine_->top().takesText();
}
void GameState::focusLost() {
    engine_->focusLost();
}
